#pragma once
// The nine game-data files: one table that the launch, the download, the parser and the
// validator all walk, in the order the launch requests them.
#include <array>
#include <string_view>

struct DataFileRows;
struct JsonNode;
class RowReader;

struct DataFile {
    const char* name;  // "level": served as <base>/brawnly/level.json
    // Rows are addressed by their position (level n is row n - 1), so one unusable row
    // would shift or hole every later one: such a file is usable only as a whole.
    bool positional;
    // May hold no rows at all (the candidate lists).
    bool mayBeEmpty;
    // Reads the file's rows from its parsed root (any thread; nothing is stored yet).
    DataFileRows (*read)(const JsonNode* root);
    // Reads one row as the parser does, reporting every problem through the reader; the
    // validator runs the same check, so the game and the validator never disagree on a row.
    bool (*checkRow)(RowReader& row);
};

inline constexpr int kDataFileCount = 9;

// The nine files in launch order: common, charani, aniset, chapter, level, member,
// member_a, member_b, pattern.
const std::array<DataFile, kDataFileCount>& dataFiles();
// The file of that name, or nullptr.
const DataFile* findDataFile(std::string_view name);
