#pragma once
// One reader per table: how one row of a game-data file is read and checked. The parser
// stores what these return; the validator runs the same readers over the same rows, so a
// row the game would refuse is always a problem the validator names. A check a table
// needs (a range, an index into another table) goes into its reader here.
#include <array>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/JsonValue.h"

// common.json: one setting. `value` is the row's "value" item (owned by the parsed file).
struct CommonRow {
    std::string idx;
    const JsonNode* value = nullptr;
};

struct LevelData {
    LevelRow level;
    std::string trivia;
};

struct PatternRow {
    int noteNum = 0;
    std::array<int, DataManager::kPatternLength> answer{};
    std::array<int, DataManager::kPatternLength> hide{};
};

struct MemberRow {
    std::array<std::string, DataManager::kMemberTextCount> texts;
    int posing = 0;
    int faceType = 0;
    int bodyType = 0;
};

struct ChapterRow {
    std::array<std::string, 2> texts;
    int photo = 0;
    int gymGroup = 0;
    float rateA = 0;
    float rateB = 0;
    std::array<int, DataManager::kMuscleCount> basicTier{};
    std::array<int, DataManager::kMuscleCount> goalTier{};
};

// member_a.json, member_b.json: one candidate, appended to list chapter - 1.
struct CandidateRow {
    int chapter = 0;
    int member = 0;
};

// Each returns the row, or nullopt when the reader has recorded why it is unusable.
std::optional<CommonRow> readCommonRow(RowReader& r);
std::optional<std::string> readCharAniRow(RowReader& r);
std::optional<AniSetRow> readAniSetRow(RowReader& r);
std::optional<LevelData> readLevelRow(RowReader& r);
std::optional<PatternRow> readPatternRow(RowReader& r);
std::optional<MemberRow> readMemberRow(RowReader& r);
std::optional<ChapterRow> readChapterRow(RowReader& r);
std::optional<CandidateRow> readCandidateRow(RowReader& r);

// The common.json settings the game keeps, by "idx".
struct FloatSetting {
    const char* key;
    float DataManager::*member;
};
struct IntSetting {
    const char* key;
    int DataManager::*member;
};
const std::array<FloatSetting, 11>& floatSettings();
const std::array<IntSetting, 7>& intSettings();
// The slot (0 to 4) of "needtap_barbell1" to "needtap_barbell5", or -1 for other keys.
int barbellSetting(const std::string& idx);
