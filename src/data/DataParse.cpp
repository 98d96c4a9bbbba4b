// Filling DataManager's tables from the parsed game-data files.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>

#include <optional>
#include <vector>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/DataRows.h"
#include "data/JsonValue.h"
#include "engine/base/Log.h"

namespace {

// True for an array root; logs one line otherwise.
bool isRootArray(const cJSON* root, const char* file) {
    if (cJSON_IsArray(root)) return true;
    bw::log(bw::LogLevel::Error, "%s.json: the file is not a JSON array; nothing loaded", file);
    return false;
}

// Reads every row of a file whose rows are addressed by position. One unusable row (or one
// beyond the table) would leave a hole that shifts what later rows mean, so the file is
// usable only as a whole: `rows` is filled only when every row reads, and the tables are
// changed by the caller only then.
template <typename Row, typename Read>
bool readPositional(const cJSON* root, const char* file, int capacity, Read read, std::vector<Row>& rows) {
    if (!isRootArray(root, file)) return false;
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (row >= capacity) {
            bw::log(bw::LogLevel::Error, "%s.json row %d: beyond the table's %d rows; the file is refused as a whole",
                    file, row, capacity);
            return false;
        }
        RowReader reader(file, row, element);
        std::optional<Row> value = read(reader);
        if (!value) {
            bw::log(bw::LogLevel::Error,
                    "%s.json row %d is unusable; rows are read by position, so the file is refused as a whole", file,
                    row);
            return false;
        }
        rows.push_back(std::move(*value));
    }
    return true;
}

}  // namespace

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

bool DataManager::parseDataFile(const std::string& name, const cJSON* root) {
    storedRows_ = 0;
    if (const DataFile* file = findDataFile(name)) return (this->*file->parse)(root);
    bw::log(bw::LogLevel::Error, "data file \"%s\" is not one of the nine game-data files", name.c_str());
    return false;
}

bool DataManager::parseCommon(const cJSON* root) {
    if (!isRootArray(root, "common")) return false;
    int rowIndex = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++rowIndex) {
        // Settings are found by name, so an unusable row is skipped and the rest still count.
        RowReader reader("common", rowIndex, element);
        std::optional<CommonRow> row = readCommonRow(reader);
        if (!row) continue;
        bool known = false;
        for (const auto& s : floatSettings()) {
            if (row->idx == s.key) {
                this->*s.member = jsonvalue::toFloat(row->value);
                known = true;
            }
        }
        for (const auto& s : intSettings()) {
            if (row->idx == s.key) {
                this->*s.member = jsonvalue::toInt(row->value);
                known = true;
            }
        }
        if (int* barbell = barbellSetting(*this, row->idx)) {
            *barbell = jsonvalue::toInt(row->value);
            known = true;
        }
        if (known) {
            ++storedRows_;
        } else {
            bw::log(bw::LogLevel::Debug, "common.json row %d: setting \"%s\" is not used", rowIndex, row->idx.c_str());
        }
    }
    return true;
}

bool DataManager::parseCharAni(const cJSON* root) {
    std::vector<std::string> rows;
    if (!readPositional(root, "charani", kCharAniCapacity, readCharAniRow, rows)) return false;
    charAniFiles.fill({});
    for (size_t i = 0; i < rows.size(); ++i) charAniFiles[i] = std::move(rows[i]);
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parseAniSet(const cJSON* root) {
    std::vector<AniSetRow> rows;
    if (!readPositional(root, "aniset", kAniSetCapacity, readAniSetRow, rows)) return false;
    aniSets.fill({});
    for (size_t i = 0; i < rows.size(); ++i) aniSets[i] = rows[i];
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parseLevel(const cJSON* root) {
    std::vector<LevelData> rows;
    if (!readPositional(root, "level", kLevelCapacity, readLevelRow, rows)) return false;
    levels.fill({});
    levelTrivia.fill({});
    chapterLevelCount.fill(0);
    chapterMuscleUpCount.fill(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& level = rows[i].level;
        levels[i] = level;
        levelTrivia[i] = std::move(rows[i].trivia);
        chapterLevelCount[static_cast<size_t>(level.chapter - 1)] += 1;
        if (level.muscleUp > 0) chapterMuscleUpCount[static_cast<size_t>(level.chapter - 1)] += 1;
    }
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parsePattern(const cJSON* root) {
    std::vector<PatternRow> rows;
    if (!readPositional(root, "pattern", kPatternCapacity, readPatternRow, rows)) return false;
    patternNoteNum.fill(0);
    patternAnswer.fill({});
    patternHide.fill({});
    for (size_t i = 0; i < rows.size(); ++i) {
        patternNoteNum[i] = rows[i].noteNum;
        patternAnswer[i] = rows[i].answer;
        patternHide[i] = rows[i].hide;
    }
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parseMember(const cJSON* root) {
    std::vector<MemberRow> rows;
    if (!readPositional(root, "member", kMemberCapacity, readMemberRow, rows)) return false;
    memberTexts.fill({});
    memberPosing.fill(0);
    memberFaceType.fill(0);
    memberBodyType.fill(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        memberTexts[i] = std::move(rows[i].texts);
        memberPosing[i] = rows[i].posing;
        memberFaceType[i] = rows[i].faceType;
        memberBodyType[i] = rows[i].bodyType;
    }
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parseChapter(const cJSON* root) {
    std::vector<ChapterRow> rows;
    if (!readPositional(root, "chapter", kChapterCount, readChapterRow, rows)) return false;
    chapterTexts.fill({});
    chapterPhoto.fill(0);
    chapterGymGroup.fill(0);
    chapterRateA.fill(0);
    chapterRateB.fill(0);
    chapterBasicTier.fill({});
    chapterGoalTier.fill({});
    for (size_t i = 0; i < rows.size(); ++i) {
        chapterTexts[i] = std::move(rows[i].texts);
        chapterPhoto[i] = rows[i].photo;
        chapterGymGroup[i] = rows[i].gymGroup;
        chapterRateA[i] = rows[i].rateA;
        chapterRateB[i] = rows[i].rateB;
        chapterBasicTier[i] = rows[i].basicTier;
        chapterGoalTier[i] = rows[i].goalTier;
    }
    storedRows_ = static_cast<int>(rows.size());
    return true;
}

bool DataManager::parseCandidates(const cJSON* root, const char* file,
                                  std::array<std::vector<int>, kCandidateChapters>& lists) {
    if (!isRootArray(root, file)) return false;
    for (auto& list : lists) list.clear();
    int rowIndex = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++rowIndex) {
        // Rows say which list they join, so an unusable one is skipped without shifting others.
        RowReader reader(file, rowIndex, element);
        std::optional<CandidateRow> row = readCandidateRow(reader);
        if (!row) continue;
        lists[static_cast<size_t>(row->chapter - 1)].push_back(row->member);
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseMemberA(const cJSON* root) {
    return parseCandidates(root, "member_a", memberCandidatesA);
}

bool DataManager::parseMemberB(const cJSON* root) {
    return parseCandidates(root, "member_b", memberCandidatesB);
}
