// Filling DataManager's tables from the parsed game-data files.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>

#include "data/DataManager.h"
#include "data/JsonValue.h"
#include "engine/base/Log.h"

namespace {

// True for an array root; logs one line otherwise.
bool isRootArray(const cJSON* root, const char* file) {
    if (cJSON_IsArray(root)) return true;
    bw::log(bw::LogLevel::Error, "%s.json: the file is not a JSON array; nothing loaded", file);
    return false;
}

// True while `row` fits a table of `capacity` rows; logs one line otherwise.
bool fitsCapacity(int row, int capacity, const char* file) {
    if (row < capacity) return true;
    bw::log(bw::LogLevel::Error, "%s.json row %d: beyond the table's %d rows; row skipped", file,
            row, capacity);
    return false;
}

struct FloatSetting {
    const char* key;
    float DataManager::*member;
};
struct IntSetting {
    const char* key;
    int DataManager::*member;
};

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

const std::array<const char*, 9>& DataManager::dataFileNames() {
    static const std::array<const char*, 9> names = {
        "common", "charani", "aniset", "chapter", "level", "member", "member_a", "member_b",
        "pattern"};
    return names;
}

bool DataManager::parseDataFile(const std::string& name, const cJSON* root) {
    storedRows_ = 0;
    if (name == "common") return parseCommon(root);
    if (name == "charani") return parseCharAni(root);
    if (name == "aniset") return parseAniSet(root);
    if (name == "level") return parseLevel(root);
    if (name == "pattern") return parsePattern(root);
    if (name == "member") return parseMember(root);
    if (name == "chapter") return parseChapter(root);
    if (name == "member_a") return parseMemberA(root);
    if (name == "member_b") return parseMemberB(root);
    bw::log(bw::LogLevel::Error, "data file \"%s\" is not one of the nine game-data files",
            name.c_str());
    return false;
}

bool DataManager::parseCommon(const cJSON* root) {
    static const FloatSetting floats[] = {
        {"time_startnotice", &DataManager::timeStartNotice},
        {"time_continue", &DataManager::timeContinue},
        {"time_nothanks_continue", &DataManager::timeNoThanksContinue},
        {"time_nothanks_complete", &DataManager::timeNoThanksComplete},
        {"adbonus_ingame", &DataManager::adBonusInGame},
        {"time_nothanks_fever", &DataManager::timeNoThanksFever},
        {"time_nothanks_spin", &DataManager::timeNoThanksSpin},
        {"time_coinfever", &DataManager::timeCoinFever},
        {"adbonus_fever", &DataManager::adBonusFever},
        {"clearcoin_rate", &DataManager::clearCoinRate},
        {"clearcoin_rateadd", &DataManager::clearCoinRateAdd},
    };
    static const IntSetting ints[] = {
        {"coin_share", &DataManager::coinShare},
        {"basic_hint", &DataManager::basicHint},
        {"time_hintalarm", &DataManager::timeHintAlarm},
        {"playable_lv", &DataManager::playableLevel},
        {"playable_bg", &DataManager::playableBg},
        {"costumecoin", &DataManager::costumeCoin},
        {"costumecoin_add", &DataManager::costumeCoinAdd},
    };
    if (!isRootArray(root, "common")) return false;
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        RowReader reader("common", row, element);
        std::string idx = reader.getText("idx");
        const cJSON* value = cJSON_IsObject(element) ? cJSON_GetObjectItem(element, "value") : nullptr;
        if (!reader.ok()) continue;
        if (!value) {
            reader.getInt("value");  // logs the missing key
            continue;
        }
        bool known = false;
        for (const auto& s : floats) {
            if (idx == s.key) {
                this->*s.member = jsonvalue::toFloat(value);
                known = true;
                ++storedRows_;
            }
        }
        for (const auto& s : ints) {
            if (idx == s.key) {
                this->*s.member = jsonvalue::toInt(value);
                known = true;
                ++storedRows_;
            }
        }
        char barbell[24];
        for (int i = 0; i < 5 && !known; ++i) {
            std::snprintf(barbell, sizeof barbell, "needtap_barbell%d", i + 1);
            if (idx == barbell) {
                needTapBarbell[i] = jsonvalue::toInt(value);
                known = true;
                ++storedRows_;
            }
        }
        if (!known) {
            bw::log(bw::LogLevel::Debug, "common.json row %d: setting \"%s\" is not used", row,
                    idx.c_str());
        }
    }
    return true;
}

bool DataManager::parseCharAni(const cJSON* root) {
    if (!isRootArray(root, "charani")) return false;
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kCharAniCapacity, "charani")) continue;
        RowReader reader("charani", row, element);
        std::string name = reader.getText("filename");
        if (!reader.ok()) continue;
        charAniFiles[row] = std::move(name);
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseAniSet(const cJSON* root) {
    static const char* const keys[8] = {"go_btn1", "back_btn1", "go_btn2", "back_btn2",
                                        "go_btn3", "back_btn3", "go_btn4", "back_btn4"};
    if (!isRootArray(root, "aniset")) return false;
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kAniSetCapacity, "aniset")) continue;
        RowReader reader("aniset", row, element);
        int v[8];
        for (int k = 0; k < 8; ++k) {
            v[k] = reader.getInt(keys[k]);
            if (reader.ok()) reader.checkRange(keys[k], v[k], 0, kCharAniCapacity - 1);
        }
        if (!reader.ok()) continue;
        aniSets[row] = AniSetRow{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseLevel(const cJSON* root) {
    if (!isRootArray(root, "level")) return false;
    chapterLevelCount.fill(0);
    chapterMuscleUpCount.fill(0);
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kLevelCapacity, "level")) continue;
        RowReader r("level", row, element);
        LevelRow level;
        level.chapter = r.getInt("chapter");
        level.muscleType = r.getInt("muscletype");
        level.muscleUp = r.getInt("muscleup");
        level.coin = r.getInt("coin");
        level.coinFever = r.getInt("coinfever");
        level.adFail = r.getInt("ad_fail");
        level.adComplete = r.getInt("ad_complete");
        level.bgChange = r.getInt("bgchange");
        level.setNum = r.getInt("setnum");
        level.patternQuan = r.getInt("patternquan");
        level.pattern1 = r.getInt("pattern1");
        level.pattern2 = r.getInt("pattern2");
        level.pattern3 = r.getInt("pattern3");
        std::string trivia = r.getText("triviatext");
        if (!r.ok()) continue;
        r.checkRange("chapter", level.chapter, 1, kChapterCount);
        if (level.muscleUp > 0) r.checkRange("muscletype", level.muscleType, 1, kMuscleCount);
        r.checkRange("setnum", level.setNum, 0, kAniSetCapacity - 1);
        r.checkRange("patternquan", level.patternQuan, 1, 3);
        const int patterns[3] = {level.pattern1, level.pattern2, level.pattern3};
        static const char* const patternKeys[3] = {"pattern1", "pattern2", "pattern3"};
        for (int p = 0; p < level.patternQuan && p < 3; ++p) {
            r.checkRange(patternKeys[p], patterns[p], 0, kPatternCapacity - 1);
        }
        if (!r.ok()) continue;
        levels[row] = level;
        levelTrivia[row] = std::move(trivia);
        chapterLevelCount[level.chapter - 1] += 1;
        if (level.muscleUp > 0) chapterMuscleUpCount[level.chapter - 1] += 1;
        ++storedRows_;
    }
    return true;
}

bool DataManager::parsePattern(const cJSON* root) {
    if (!isRootArray(root, "pattern")) return false;
    char answerKey[24], hideKey[24];
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kPatternCapacity, "pattern")) continue;
        RowReader r("pattern", row, element);
        int noteNum = r.getInt("notenum");
        std::array<int, kPatternLength> answer{}, hide{};
        for (int i = 0; i < kPatternLength; ++i) {
            std::snprintf(answerKey, sizeof answerKey, "answer%d", i + 1);
            std::snprintf(hideKey, sizeof hideKey, "hide%d", i + 1);
            answer[i] = r.getInt(answerKey);
            hide[i] = r.getInt(hideKey);
        }
        if (!r.ok()) continue;
        r.checkRange("notenum", noteNum, 1, kPatternLength);
        for (int i = 0; i < noteNum && i < kPatternLength && r.ok(); ++i) {
            std::snprintf(answerKey, sizeof answerKey, "answer%d", i + 1);
            r.checkRange(answerKey, answer[i], 1, 4);
        }
        if (!r.ok()) continue;
        patternNoteNum[row] = noteNum;
        patternAnswer[row] = answer;
        patternHide[row] = hide;
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseMember(const cJSON* root) {
    static const char* const textKeys[kMemberTextCount] = {
        "name", "intro", "hobby", "desc", "thanks", "face_sns", "face_album"};
    if (!isRootArray(root, "member")) return false;
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kMemberCapacity, "member")) continue;
        RowReader r("member", row, element);
        std::array<std::string, kMemberTextCount> texts;
        for (int f = 0; f < kMemberTextCount; ++f) texts[f] = r.getText(textKeys[f]);
        int posing = r.getInt("posing");
        int faceType = r.getInt("face_type");
        int bodyType = r.getInt("body_type");
        if (r.ok()) r.checkRange("posing", posing, 0, kCharAniCapacity - 1);
        if (!r.ok()) continue;
        memberTexts[row] = std::move(texts);
        memberPosing[row] = posing;
        memberFaceType[row] = faceType;
        memberBodyType[row] = bodyType;
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseChapter(const cJSON* root) {
    if (!isRootArray(root, "chapter")) return false;
    char key[24];
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        if (!fitsCapacity(row, kChapterCount, "chapter")) continue;
        RowReader r("chapter", row, element);
        std::array<std::string, 2> texts = {r.getText("goal"), r.getText("sns")};
        int photo = r.getInt("photo");
        int gymGroup = r.getInt("gymgroup_id");
        float rateA = r.getFloat("rate_a");
        float rateB = r.getFloat("rate_b");
        std::array<int, kMuscleCount> basic{}, goal{};
        for (int m = 0; m < kMuscleCount; ++m) {
            std::snprintf(key, sizeof key, "basictier_muscle%d", m + 1);
            basic[m] = r.getInt(key);
            if (r.ok()) r.checkRange(key, basic[m], 0, kMaxGrade);
            std::snprintf(key, sizeof key, "goaltier_muscle%d", m + 1);
            goal[m] = r.getInt(key);
            if (r.ok()) r.checkRange(key, goal[m], 0, kMaxGrade);
        }
        if (r.ok()) r.checkRange("photo", photo, 0, kCharAniCapacity - 1);
        if (!r.ok()) continue;
        chapterTexts[row] = std::move(texts);
        chapterPhoto[row] = photo;
        chapterGymGroup[row] = gymGroup;
        chapterRateA[row] = rateA;
        chapterRateB[row] = rateB;
        chapterBasicTier[row] = basic;
        chapterGoalTier[row] = goal;
        ++storedRows_;
    }
    return true;
}

bool DataManager::parseCandidates(const cJSON* root, const char* file,
                                  std::array<std::vector<int>, kCandidateChapters>& lists) {
    if (!isRootArray(root, file)) return false;
    for (auto& list : lists) list.clear();
    int row = 0;
    for (const cJSON* element = root->child; element; element = element->next, ++row) {
        RowReader r(file, row, element);
        int chapter = r.getInt("idx");
        int member = r.getInt("member");
        if (r.ok()) r.checkRange("idx", chapter, 1, kCandidateChapters);
        if (r.ok()) r.checkRange("member", member, 1, kMemberCapacity);
        if (!r.ok()) continue;
        lists[chapter - 1].push_back(member);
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
