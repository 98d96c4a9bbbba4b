#pragma once
// Reading the game-data files into rows (any thread) and storing them into DataManager's
// tables (main thread). Reading changes nothing and logs nothing itself: its lines travel
// with the rows and are written when the rows are stored, so they come out in the same
// order wherever the reading ran.
#include <functional>

#include "data/DataLog.h"
#include "data/JsonTree.h"

class DataManager;
struct DataFile;

struct DataFileRows {
    bool usable = false;  // false: storing leaves every table as it is
    int rowCount = 0;     // the rows (or common settings) storing fills in
    DataLog log;          // the lines the reading produced, in order
    std::function<void(DataManager&)> store;
};

// Reads `root` as `file`. A root that is not an array is unusable. In the files whose rows
// are addressed by position one unusable row (a missing key, an integer beyond the int
// range, an index outside its table, a row beyond the capacity) refuses the whole file; in
// common, member_a and member_b such a row is skipped. Either way with a line naming the
// file and the row.
DataFileRows readDataFile(const DataFile& file, const JsonNode* root);

// The readers of the nine files, as dataFiles() lists them.
DataFileRows readCommonFile(const JsonNode* root);
DataFileRows readCharAniFile(const JsonNode* root);
DataFileRows readAniSetFile(const JsonNode* root);
DataFileRows readLevelFile(const JsonNode* root);
DataFileRows readPatternFile(const JsonNode* root);
DataFileRows readMemberFile(const JsonNode* root);
DataFileRows readChapterFile(const JsonNode* root);
DataFileRows readMemberAFile(const JsonNode* root);
DataFileRows readMemberBFile(const JsonNode* root);
