// Reading the parsed game-data files into rows, and storing rows into DataManager's tables.
#include "data/DataParse.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/DataRows.h"
#include "data/JsonValue.h"
#include "engine/base/Log.h"

namespace {

// True for an array root; records one line otherwise.
bool isRootArray(const JsonNode* root, const char* file, DataLog& log) {
    // A null root fails here the same way as a wrong kind, because the null test runs before is()
    // is called. An empty array passes.
    if (root && root->is(JsonKind::Array)) return true;
    log.add(bw::LogLevel::Error, "%s.json: the file is not a JSON array; nothing loaded", file);
    return false;
}

// Reads every row of a file whose rows are addressed by position. One unusable row (or one
// beyond the table) would leave a hole that shifts what later rows mean, so the file is
// usable only as a whole: `rows` is filled only when every row reads.
template <typename Row, typename Read>
bool readPositional(const JsonNode* root, const char* file, int capacity, Read read, std::vector<Row>& rows,
                    DataLog& log) {
    // Has to come before the reserve below, which reads root->children and so needs a root that is
    // not null.
    if (!isRootArray(root, file, log)) return false;
    // One allocation: growing row by row reallocates (and grows a fresh thread's heap) a
    // dozen times for the pattern file.
    rows.reserve(std::min<std::size_t>(root->children, static_cast<std::size_t>(capacity)));
    RowReader::KeyPositions positions;
    int row = 0;
    // An empty array never enters this loop and counts as a file where every row read, so storing
    // it clears the tables and fills in nothing.
    for (const JsonNode* element = root->begin(); element != root->end(); element = element->next(), ++row) {
        // Tested before the row is read, so row numbers 0 to capacity - 1 are accepted. With the
        // 88 entries of charani, row 87 is the last one stored and a row 88 refuses the file.
        if (row >= capacity) {
            log.add(bw::LogLevel::Error, "%s.json row %d: beyond the table's %d rows; the file is refused as a whole",
                    file, row, capacity);
            return false;
        }
        RowReader reader(file, row, element, log, &positions);
        std::optional<Row> value = read(reader);
        if (!value) {
            // Added after the reader has run, so anything the reader put in the log about this row
            // comes before this summary line.
            log.add(bw::LogLevel::Error,
                    "%s.json row %d is unusable; rows are read by position, so the file is refused as a whole", file,
                    row);
            return false;
        }
        rows.push_back(std::move(*value));
    }
    return true;
}

// A positional file's rows, stored by `fill` (which first clears the tables it fills).
template <typename Row, typename Read, typename Fill>
DataFileRows positionalFile(const JsonNode* root, const char* file, int capacity, Read read, Fill fill) {
    DataFileRows out;
    // The rows are held by a shared_ptr because std::function needs a callable it can copy. A copy
    // of the callable then shares the same rows instead of duplicating every string and array. It
    // also lets `fill` move texts out, since the captured pointer is const but the vector it
    // points to is not.
    auto rows = std::make_shared<std::vector<Row>>();
    // On a refusal `usable` stays false, `rowCount` stays 0 and `store` stays empty. Rows read
    // before the bad one are dropped with the vector, and only the log lines travel on.
    if (!readPositional(root, file, capacity, read, *rows, out.log)) return out;
    out.usable = true;
    out.rowCount = static_cast<int>(rows->size());
    out.store = [rows, fill](DataManager& data) { fill(data, *rows); };
    return out;
}

// Reads one candidate file into a list of member numbers per chapter. `lists` is a pointer to a
// DataManager member, so the same code serves both candidate tables, and the table is touched only
// when `store` runs. Within a chapter the members keep the order of the file, and a member listed
// twice is kept twice.
DataFileRows candidatesFile(const JsonNode* root, const char* file,
                            std::array<std::vector<int>, DataManager::kCandidateChapters> DataManager::*lists) {
    DataFileRows out;
    if (!isRootArray(root, file, out.log)) return out;
    auto read = std::make_shared<std::array<std::vector<int>, DataManager::kCandidateChapters>>();
    RowReader::KeyPositions positions;
    int rowIndex = 0;
    for (const JsonNode* element = root->begin(); element != root->end(); element = element->next(), ++rowIndex) {
        // Rows say which list they join, so an unusable one is skipped without shifting others.
        RowReader reader(file, rowIndex, element, out.log, &positions);
        std::optional<CandidateRow> row = readCandidateRow(reader);
        // A skipped row adds nothing to rowCount, but rowIndex still advances, so later log lines
        // name the true position in the file. For a kept row, chapter 1 to 8 becomes list 0 to 7,
        // so a row for chapter 3 joins list 2. The array index is unchecked, so the row reader has
        // to hold to that range.
        if (!row) continue;
        (*read)[static_cast<size_t>(row->chapter - 1)].push_back(row->member);
        ++out.rowCount;
    }
    // Set even when every row was skipped. Storing then leaves all eight lists empty.
    out.usable = true;
    // Replaces the eight lists together, so a chapter without rows in this file ends up empty and
    // does not keep its former members. The lists are moved out, so `store` can deliver them only
    // once.
    out.store = [read, lists](DataManager& data) { data.*lists = std::move(*read); };
    return out;
}

}  // namespace

// The numbers are tied to this switch and not to the memory layout. A new field needs a case here
// as well as a higher kFieldCount, otherwise asking for it gives 0.
int LevelRow::field(int i) const {
    switch (i) {
        case 0: return chapter;
        case 1: return muscleType;
        case 2: return muscleUp;
        case 3: return coin;
        case 4: return coinFever;
        case 5: return adFail;
        case 6: return adComplete;
        case 7: return bgChange;
        case 8: return setNum;
        case 9: return patternQuan;
        case 10: return pattern1;
        case 11: return pattern2;
        case 12: return pattern3;
        default: return 0;
    }
}

DataFileRows readDataFile(const DataFile& file, const JsonNode* root) { return file.read(root); }

// Turns each recognised setting into a pending assignment that `store` replays later. Unlike the
// table files, storing clears nothing first, so a setting the file does not mention keeps the
// value it had.
DataFileRows readCommonFile(const JsonNode* root) {
    DataFileRows out;
    if (!isRootArray(root, "common", out.log)) return out;
    // The settings in row order, a later row overriding an earlier one as it always has.
    struct Assignment {
        // Each entry made below sets just one of the three targets. The unused pointers stay null,
        // and an unused barbell is -1 because 0 is a valid index.
        float DataManager::*floatMember = nullptr;
        int DataManager::*intMember = nullptr;
        int barbell = -1;
        float floatValue = 0;
        int intValue = 0;
    };
    auto assignments = std::make_shared<std::vector<Assignment>>();
    RowReader::KeyPositions positions;
    int rowIndex = 0;
    for (const JsonNode* element = root->begin(); element != root->end(); element = element->next(), ++rowIndex) {
        // Settings are found by name, so an unusable row is skipped and the rest still count.
        RowReader reader("common", rowIndex, element, out.log, &positions);
        std::optional<CommonRow> row = readCommonRow(reader);
        if (!row) continue;
        bool known = false;
        for (const auto& s : floatSettings()) {
            if (row->idx == s.key) {
                // The number is converted while reading, so the stored entry needs nothing from
                // the JSON root once this function has returned.
                assignments->push_back({s.member, nullptr, -1, jsonvalue::toFloat(row->value), 0});
                known = true;
            }
        }
        for (const auto& s : intSettings()) {
            if (row->idx == s.key) {
                assignments->push_back({nullptr, s.member, -1, 0, jsonvalue::toInt(row->value)});
                known = true;
            }
        }
        // A negative result means the key is not a barbell setting. Any other result is used
        // unchecked as an index into needTapBarbell, so it must be 0 to 4.
        if (int barbell = barbellSetting(row->idx); barbell >= 0) {
            assignments->push_back({nullptr, nullptr, barbell, 0, jsonvalue::toInt(row->value)});
            known = true;
        }
        // Counts rows, not distinct settings. Two rows for one key with values 3 and 5 add 2 to
        // rowCount, and replaying them in order leaves 5.
        if (known) {
            ++out.rowCount;
        } else {
            out.log.add(bw::LogLevel::Debug, "common.json row %d: setting \"%s\" is not used", rowIndex,
                        row->idx.c_str());
        }
    }
    out.usable = true;
    out.store = [assignments](DataManager& data) {
        for (const Assignment& a : *assignments) {
            if (a.floatMember) data.*a.floatMember = a.floatValue;
            if (a.intMember) data.*a.intMember = a.intValue;
            if (a.barbell >= 0) data.needTapBarbell[static_cast<size_t>(a.barbell)] = a.intValue;
        }
    };
    return out;
}

DataFileRows readCharAniFile(const JsonNode* root) {
    return positionalFile<std::string>(root, "charani", DataManager::kCharAniCapacity, readCharAniRow,
                                       [](DataManager& data, std::vector<std::string>& rows) {
                                           // Clearing the whole table first matters when a new
                                           // file is shorter than the last one. With 80 rows,
                                           // entries 80 to 87 become empty strings instead of
                                           // keeping old names.
                                           data.charAniFiles.fill({});
                                           for (size_t i = 0; i < rows.size(); ++i) data.charAniFiles[i] = std::move(rows[i]);
                                       });
}

DataFileRows readAniSetFile(const JsonNode* root) {
    return positionalFile<AniSetRow>(root, "aniset", DataManager::kAniSetCapacity, readAniSetRow,
                                     [](DataManager& data, std::vector<AniSetRow>& rows) {
                                         data.aniSets.fill({});
                                         for (size_t i = 0; i < rows.size(); ++i) data.aniSets[i] = rows[i];
                                     });
}

DataFileRows readLevelFile(const JsonNode* root) {
    return positionalFile<LevelData>(root, "level", DataManager::kLevelCapacity, readLevelRow,
                                     [](DataManager& data, std::vector<LevelData>& rows) {
                                         data.levels.fill({});
                                         data.levelTrivia.fill({});
                                         // The two chapter counts are built up by += below, so
                                         // without this reset a second load of the file would add
                                         // to the totals of the first.
                                         data.chapterLevelCount.fill(0);
                                         data.chapterMuscleUpCount.fill(0);
                                         for (size_t i = 0; i < rows.size(); ++i) {
                                             const LevelRow& level = rows[i].level;
                                             data.levels[i] = level;
                                             data.levelTrivia[i] = std::move(rows[i].trivia);
                                             // Level rows carry chapters from 1 while the count
                                             // arrays start at 0. The row reader must have refused
                                             // a chapter outside 1 to 16, as the index is not
                                             // checked here.
                                             const auto chapter = static_cast<size_t>(level.chapter - 1);
                                             data.chapterLevelCount[chapter] += 1;
                                             // Counts levels, not grades. Three rows of chapter 1
                                             // with muscleUp 0, 1 and 2 give a level count of 3
                                             // and a muscle-growing count of 2.
                                             if (level.muscleUp > 0) data.chapterMuscleUpCount[chapter] += 1;
                                         }
                                     });
}

DataFileRows readPatternFile(const JsonNode* root) {
    return positionalFile<PatternRow>(root, "pattern", DataManager::kPatternCapacity, readPatternRow,
                                      [](DataManager& data, std::vector<PatternRow>& rows) {
                                          // The three pattern tables are parallel: entry i of each
                                          // comes from row i, so they are cleared and filled
                                          // together.
                                          data.patternNoteNum.fill(0);
                                          data.patternAnswer.fill({});
                                          data.patternHide.fill({});
                                          for (size_t i = 0; i < rows.size(); ++i) {
                                              data.patternNoteNum[i] = rows[i].noteNum;
                                              data.patternAnswer[i] = rows[i].answer;
                                              data.patternHide[i] = rows[i].hide;
                                          }
                                      });
}

DataFileRows readMemberFile(const JsonNode* root) {
    return positionalFile<MemberRow>(root, "member", DataManager::kMemberCapacity, readMemberRow,
                                     [](DataManager& data, std::vector<MemberRow>& rows) {
                                         data.memberTexts.fill({});
                                         data.memberPosing.fill(0);
                                         data.memberFaceType.fill(0);
                                         data.memberBodyType.fill(0);
                                         for (size_t i = 0; i < rows.size(); ++i) {
                                             data.memberTexts[i] = std::move(rows[i].texts);
                                             data.memberPosing[i] = rows[i].posing;
                                             data.memberFaceType[i] = rows[i].faceType;
                                             data.memberBodyType[i] = rows[i].bodyType;
                                         }
                                     });
}

DataFileRows readChapterFile(const JsonNode* root) {
    return positionalFile<ChapterRow>(root, "chapter", DataManager::kChapterCount, readChapterRow,
                                      [](DataManager& data, std::vector<ChapterRow>& rows) {
                                          // The chapter level counts are left alone here because
                                          // they come from the level file. The two files can
                                          // therefore be stored in either order.
                                          data.chapterTexts.fill({});
                                          data.chapterPhoto.fill(0);
                                          data.chapterGymGroup.fill(0);
                                          data.chapterRateA.fill(0);
                                          data.chapterRateB.fill(0);
                                          data.chapterBasicTier.fill({});
                                          data.chapterGoalTier.fill({});
                                          for (size_t i = 0; i < rows.size(); ++i) {
                                              data.chapterTexts[i] = std::move(rows[i].texts);
                                              data.chapterPhoto[i] = rows[i].photo;
                                              data.chapterGymGroup[i] = rows[i].gymGroup;
                                              data.chapterRateA[i] = rows[i].rateA;
                                              data.chapterRateB[i] = rows[i].rateB;
                                              data.chapterBasicTier[i] = rows[i].basicTier;
                                              data.chapterGoalTier[i] = rows[i].goalTier;
                                          }
                                      });
}

DataFileRows readMemberAFile(const JsonNode* root) {
    return candidatesFile(root, "member_a", &DataManager::memberCandidatesA);
}

DataFileRows readMemberBFile(const JsonNode* root) {
    return candidatesFile(root, "member_b", &DataManager::memberCandidatesB);
}

bool DataManager::storeDataFile(DataFileRows& rows) {
    // Written before the usable test, so a refused file still reports why.
    rows.log.write();
    // Reset before the early return, so a refused file does not leave the count of the file stored
    // before it.
    storedRows_ = 0;
    if (!rows.usable) return false;
    // Calling an empty std::function throws, hence the test. For positional and candidate files
    // this call moves data out of the rows, so each DataFileRows should be stored once.
    if (rows.store) rows.store(*this);
    storedRows_ = rows.rowCount;
    return true;
}

bool DataManager::parseDataFile(const std::string& name, const JsonNode* root) {
    const DataFile* file = findDataFile(name);
    if (!file) {
        storedRows_ = 0;
        bw::log(bw::LogLevel::Error, "data file \"%s\" is not one of the nine game-data files", name.c_str());
        return false;
    }
    // Reads and stores in one go on the calling thread, so it belongs on the thread that owns the
    // tables.
    DataFileRows rows = readDataFile(*file, root);
    return storeDataFile(rows);
}

bool DataManager::parseDataFile(const std::string& name, const cJSON* root) {
    // The converted tree is kept in a local so that it outlives both the reading and the storing
    // done by the other overload.
    JsonTree tree = JsonTree::fromCjson(root);
    return parseDataFile(name, tree.root());
}
