/*
 * Turns one row of a game-data table into a typed struct, or refuses it. Each reader fetches its
 * fields through the RowReader, which gives 0 or empty text for a missing field and remembers the
 * failure, so ok() is asked before a row is returned. Range checks fail the same reader and end in
 * the same nullopt. Keys should be looked up in one fixed order, because RowReader can guess a
 * key's place in the row from the lookup's number in an earlier row.
 */
#include "data/DataRows.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

std::string numbered(const char* format, int n) {
    char key[32];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

bool isIntSetting(const std::string& idx) {
    for (const auto& s : intSettings()) {
        if (idx == s.key) return true;
    }
    // A prefix test, wider than barbellSetting's five exact keys: "needtap_barbell6" must fit an
    // int as well, although barbellSetting gives -1 for it.
    return idx.rfind("needtap_barbell", 0) == 0;
}

}  // namespace

const std::array<FloatSetting, 11>& floatSettings() {
    static const std::array<FloatSetting, 11> settings = {{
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
    }};
    return settings;
}

// The count is part of the type and is repeated in the header. A count larger than the list would
// leave entries with a null key, which isIntSetting would then compare with a string.
const std::array<IntSetting, 7>& intSettings() {
    static const std::array<IntSetting, 7> settings = {{
        {"coin_share", &DataManager::coinShare},
        {"basic_hint", &DataManager::basicHint},
        {"time_hintalarm", &DataManager::timeHintAlarm},
        {"playable_lv", &DataManager::playableLevel},
        {"playable_bg", &DataManager::playableBg},
        {"costumecoin", &DataManager::costumeCoin},
        {"costumecoin_add", &DataManager::costumeCoinAdd},
    }};
    return settings;
}

int barbellSetting(const std::string& idx) {
    static const char* const keys[5] = {"needtap_barbell1", "needtap_barbell2", "needtap_barbell3",
                                        "needtap_barbell4", "needtap_barbell5"};
    for (int i = 0; i < 5; ++i) {
        if (idx == keys[i]) return i;
    }
    return -1;
}

std::optional<CommonRow> readCommonRow(RowReader& r) {
    CommonRow row;
    row.idx = r.getText("idx");
    // Past this point the row is known to be a JSON object, since getText fails on anything else;
    // object() can be used directly below.
    if (!r.ok()) return std::nullopt;
    row.value = r.object()->member("value");
    if (!row.value) {
        r.fail("value", "missing");
        return std::nullopt;
    }
    // Called for its failure alone, as the row hands on the raw node: 3000000000 is refused for
    // coin_share but passes for time_continue.
    if (isIntSetting(row.idx)) r.getInt("value");  // an integer setting must fit an int
    if (!r.ok()) return std::nullopt;
    return row;
}

std::optional<std::string> readCharAniRow(RowReader& r) {
    std::string name = r.getText("filename");
    if (!r.ok()) return std::nullopt;
    return name;
}

std::optional<AniSetRow> readAniSetRow(RowReader& r) {
    static const char* const keys[8] = {"go_btn1", "back_btn1", "go_btn2", "back_btn2",
                                        "go_btn3", "back_btn3", "go_btn4", "back_btn4"};
    int v[8];
    for (int k = 0; k < 8; ++k) {
        v[k] = r.getInt(keys[k]);
        if (r.ok()) r.checkRange(keys[k], v[k], 0, DataManager::kCharAniCapacity - 1);
    }
    if (!r.ok()) return std::nullopt;
    return AniSetRow{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

std::optional<LevelData> readLevelRow(RowReader& r) {
    LevelData data;
    LevelRow& level = data.level;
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
    data.trivia = r.getText("triviatext");
    // Leaves before the range checks, or a missing chapter, read as 0, would be reported a second
    // time as out of range.
    if (!r.ok()) return std::nullopt;
    r.checkRange("chapter", level.chapter, 1, DataManager::kChapterCount);
    if (level.muscleUp > 0) r.checkRange("muscletype", level.muscleType, 1, DataManager::kMuscleCount);
    r.checkRange("setnum", level.setNum, 0, DataManager::kAniSetCapacity - 1);
    r.checkRange("patternquan", level.patternQuan, 1, 3);
    const int patterns[3] = {level.pattern1, level.pattern2, level.pattern3};
    static const char* const patternKeys[3] = {"pattern1", "pattern2", "pattern3"};
    // A bad patternquan does not stop the code above, so p < 3 keeps the index inside both arrays.
    // With patternquan 2, pattern1 and pattern2 are checked and pattern3 may hold any int.
    for (int p = 0; p < level.patternQuan && p < 3; ++p) {
        r.checkRange(patternKeys[p], patterns[p], 0, DataManager::kPatternCapacity - 1);
    }
    if (!r.ok()) return std::nullopt;
    return data;
}

std::optional<PatternRow> readPatternRow(RowReader& r) {
    // The numbered keys, spelt once: the pattern file has hundreds of rows.
    static const auto keys = [] {
        std::array<std::array<std::string, 2>, DataManager::kPatternLength> k;
        for (int i = 0; i < DataManager::kPatternLength; ++i) {
            k[static_cast<size_t>(i)] = {numbered("answer%d", i + 1), numbered("hide%d", i + 1)};
        }
        return k;
    }();
    PatternRow row;
    row.noteNum = r.getInt("notenum");
    // Both keys must be present for every position, even those past notenum; a missing one fails
    // the whole row.
    for (size_t i = 0; i < keys.size(); ++i) {
        row.answer[i] = r.getInt(keys[i][0].c_str());
        row.hide[i] = r.getInt(keys[i][1].c_str());
    }
    if (!r.ok()) return std::nullopt;
    // Only the positions the pattern uses must name a note button.
    r.checkRange("notenum", row.noteNum, 1, DataManager::kPatternLength);
    // Stops at the first bad answer. A notenum out of range has already failed the reader, so the
    // loop then does not run at all.
    for (int i = 0; i < row.noteNum && i < DataManager::kPatternLength && r.ok(); ++i) {
        r.checkRange(keys[static_cast<size_t>(i)][0].c_str(), row.answer[static_cast<size_t>(i)], 1, 4);
    }
    if (!r.ok()) return std::nullopt;
    return row;
}

std::optional<MemberRow> readMemberRow(RowReader& r) {
    // The order here fixes each text's slot in MemberRow::texts: "name" is 0 and "face_album" is
    // 6. A new key needs kMemberTextCount raised with it.
    static const char* const textKeys[DataManager::kMemberTextCount] = {
        "name", "intro", "hobby", "desc", "thanks", "face_sns", "face_album"};
    MemberRow row;
    for (int f = 0; f < DataManager::kMemberTextCount; ++f) row.texts[static_cast<size_t>(f)] = r.getText(textKeys[f]);
    row.posing = r.getInt("posing");
    row.faceType = r.getInt("face_type");
    row.bodyType = r.getInt("body_type");
    if (r.ok()) r.checkRange("posing", row.posing, 0, DataManager::kCharAniCapacity - 1);
    // The skeleton carries one skin per body type.
    if (r.ok()) r.checkRange("body_type", row.bodyType, 1, DataManager::kBodyTypeCount);
    if (!r.ok()) return std::nullopt;
    return row;
}

std::optional<ChapterRow> readChapterRow(RowReader& r) {
    ChapterRow row;
    // Items of a braced list are evaluated left to right, so "goal" is looked up before "sns" in
    // every row, as the remembered positions need.
    row.texts = {r.getText("goal"), r.getText("sns")};
    row.photo = r.getInt("photo");
    row.gymGroup = r.getInt("gymgroup_id");
    row.rateA = r.getFloat("rate_a");
    row.rateB = r.getFloat("rate_b");
    // The numbered keys, spelt once.
    static const auto tierKeys = [] {
        std::array<std::array<std::string, 2>, DataManager::kMuscleCount> k;
        for (int m = 0; m < DataManager::kMuscleCount; ++m) {
            k[static_cast<size_t>(m)] = {numbered("basictier_muscle%d", m + 1), numbered("goaltier_muscle%d", m + 1)};
        }
        return k;
    }();
    for (int m = 0; m < DataManager::kMuscleCount; ++m) {
        const std::string& basicKey = tierKeys[static_cast<size_t>(m)][0];
        const std::string& goalKey = tierKeys[static_cast<size_t>(m)][1];
        auto i = static_cast<size_t>(m);
        row.basicTier[i] = r.getInt(basicKey.c_str());
        // One tier out of range ends the range checks for the rest of the row, photo and
        // gymgroup_id included, while the remaining tiers are still fetched and reported if
        // missing.
        if (r.ok()) r.checkRange(basicKey.c_str(), row.basicTier[i], 0, DataManager::kMaxGrade);
        row.goalTier[i] = r.getInt(goalKey.c_str());
        if (r.ok()) r.checkRange(goalKey.c_str(), row.goalTier[i], 0, DataManager::kMaxGrade);
    }
    if (r.ok()) r.checkRange("photo", row.photo, 0, DataManager::kCharAniCapacity - 1);
    if (r.ok()) r.checkRange("gymgroup_id", row.gymGroup, 1, DataManager::kGymGroupCount);
    if (!r.ok()) return std::nullopt;
    return row;
}

std::optional<CandidateRow> readCandidateRow(RowReader& r) {
    CandidateRow row;
    row.chapter = r.getInt("idx");
    row.member = r.getInt("member");
    // Chapters count from 1, so the lower bound keeps the list index chapter - 1 from going
    // negative.
    if (r.ok()) r.checkRange("idx", row.chapter, 1, DataManager::kCandidateChapters);
    if (r.ok()) r.checkRange("member", row.member, 1, DataManager::kMemberCapacity);
    if (!r.ok()) return std::nullopt;
    return row;
}
