/*
 * Answers questions about progress, levels, chapters and members from two sources: saved values,
 * read from and written to the key-value store on each call, and data tables held in memory, such
 * as levels and chapterGoalTier. For member data, resolveChapter first settles and range-checks
 * the chapter, then getChapterMemberIndex turns it into a member, which indexes the member tables.
 * That lookup draws and saves a member the first time a chapter is asked for, so even a getter
 * such as getMemberBodyType can write to the store. Chapters that resolveChapter rejects are
 * logged and answered with 0 or an empty string.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"

namespace {

bw::KeyValueStore& store() { return *bw::KeyValueStore::getInstance(); }

std::string numberedKey(const char* format, int n) {
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

int readInt(const std::string& key, int defaultValue) {
    return store().getIntegerForKey(key, defaultValue);
}

void writeInt(const std::string& key, int value) { store().setIntegerForKey(key, value); }

constexpr const char* kGold = "SAVE_GOLD";
constexpr const char* kHint = "SAVE_HINT";
constexpr const char* kLevel = "SAVE_LEVEL";
constexpr const char* kOriginalLevel = "SAVE_ORIGINAL_LEVEL";
constexpr const char* kChapter = "SAVE_CHAPTER";
constexpr const char* kChapterLevel = "SAVE_CHAPTER_LEVEL";
constexpr const char* kMuscleUp = "SAVE_MUSCLEUP";
constexpr const char* kChapterMember = "SAVE_CHAPTER_MEMBER_%d";
constexpr const char* kOpenNewMember = "SAVE_OPEN_NEW_MEMBER_%d";
constexpr const char* kOriginalGrade = "SAVE_ORIGINAL_GRADE_%d";
constexpr const char* kGrade = "SAVE_GRADE_%d";
constexpr const char* kOpenGymGroup = "SAVE_OPEN_GYM_GROUP_%d";
constexpr const char* kOutgameBg = "SAVE_OUTGAME_BG_NUM";
constexpr const char* kCurrentBg = "SAVE_CURRENT_BG_NUM";

}  // namespace

void DataManager::setAdjustPosY(bw::Node* node) const {
    if (!node) return;
    // Scales the node's current y, so calling it twice on a node scales twice.
    node->setPositionY(node->getPositionY() * screenRatio);
}

bool DataManager::resolveChapter(int& chapter, int currentAlias, const char* what) const {
    // The alias is the value a caller uses for "the current chapter": -1 for member and chapter
    // data, 0 in the two chapter totals. `chapter` is replaced in place, so after true it can be
    // used as chapter - 1 in the tables.
    if (chapter == currentAlias) chapter = getCurrentChapter();
    if (chapter >= 1 && chapter <= kChapterCount) return true;
    bw::log(bw::LogLevel::Error, "%s: chapter %d does not exist", what, chapter);
    return false;
}

// ---- Coins, hints, levels.

void DataManager::addGold(int n) {
    // Gold never wraps: a sum beyond the int range is held at its end.
    const long long sum = static_cast<long long>(getGold()) + n;
    const long long held = std::clamp<long long>(sum, INT_MIN, INT_MAX);
    if (held != sum) bw::log(bw::LogLevel::Warn, "gold: %lld is beyond the limit; held at %lld", sum, held);
    writeInt(kGold, static_cast<int>(held));
}
int DataManager::getGold() const { return readInt(kGold, 0); }
void DataManager::addHint(int n) { writeInt(kHint, getHint() + n); }
// Until a hint count is saved this gives basicHint, so the first addHint(1) stores basicHint + 1.
int DataManager::getHint() const { return readInt(kHint, basicHint); }

void DataManager::addLevel() {
    int level = getLevel();
    writeInt(kLevel, level + 1);
    // The original level acts as the highest level reached: from level 8 of 8 both go to 9, but
    // after setLevel(3) only the level moves, to 4, and 8 stays.
    if (level >= getOriginalLevel()) writeInt(kOriginalLevel, level + 1);
}

int DataManager::getLevel() const { return readInt(kLevel, 1); }
int DataManager::getOriginalLevel() const { return readInt(kOriginalLevel, 1); }
void DataManager::setLevel(int n) { writeInt(kLevel, n); }

const LevelRow* DataManager::currentLevelRow(int* rowOut) const {
    int row = getLevel() - 1;
    // The row is handed out before the range check, so it is only a valid index when the result
    // isn't null.
    if (rowOut) *rowOut = row;
    if (row >= 0 && row < kLevelCapacity) return &levels[row];
    bw::log(bw::LogLevel::Error, "level %d does not exist", row + 1);
    return nullptr;
}

int DataManager::getLevelData(int i) const {
    const LevelRow* level = currentLevelRow();
    if (!level) return 0;
    if (i < 0 || i >= LevelRow::kFieldCount) {
        bw::log(bw::LogLevel::Error, "level field %d does not exist", i);
        return 0;
    }
    return level->field(i);
}

std::string DataManager::getLevelTrivia() const {
    int row = 0;
    return currentLevelRow(&row) ? levelTrivia[row] : std::string();
}

int DataManager::getLevelGetCoin() const {
    const LevelRow* level = currentLevelRow();
    return level ? level->coin : 0;
}

// ---- Global level numbers and chapters.

int DataManager::getTotalLevel(int chapter, int level) const {
    if (chapter < 2) return level;
    int last = std::min(chapter - 1, kChapterCount);
    // With 10 and 15 levels in chapters 1 and 2, level 4 of chapter 3 is 10 + 15 + 4 = 29.
    // walkChapters does the reverse.
    for (int c = 1; c <= last; ++c) level += chapterLevelCount[c - 1];
    return level;
}

// Takes off each chapter's levels until the rest fits. With 10 and 15 levels, total 12 leaves 2 in
// chapter 2, while 10 still belongs to chapter 1, because of the >=.
int DataManager::walkChapters(int total, int* remaining) const {
    for (int c = 1; c <= kChapterCount; ++c) {
        if (chapterLevelCount[c - 1] >= total) {
            *remaining = total;
            return c;
        }
        total -= chapterLevelCount[c - 1];
    }
    *remaining = total;
    // Beyond the last chapter the result is one past the valid range, so callers must check it
    // before using it as an index.
    return kChapterCount + 1;
}

int DataManager::getTotalLevelToLevel(int total) const {
    int remaining = 0;
    walkChapters(total, &remaining);
    return remaining;
}

int DataManager::getTotalLevelToClapter(int total) const {
    int remaining = 0;
    return walkChapters(total, &remaining);
}

bool DataManager::getChapterLastLevel(int total) const {
    int remaining = 0;
    int chapter = walkChapters(total, &remaining);
    // The chapter test comes first, as it keeps the table from being read past its end.
    return chapter <= kChapterCount && remaining == chapterLevelCount[chapter - 1];
}

int DataManager::getChapterTotalLevel(int chapter) const {
    if (!resolveChapter(chapter, 0, "getChapterTotalLevel")) return 0;
    return chapterLevelCount[chapter - 1];
}

int DataManager::getChapterTotalMuscleUp(int chapter) const {
    if (!resolveChapter(chapter, 0, "getChapterTotalMuscleUp")) return 0;
    return chapterMuscleUpCount[chapter - 1];
}

// ---- Chapter progress.

bool DataManager::getOpenNemMember(int chapter) const {
    // Chapter 1 is open without any saved flag, so getCurrentChapter never falls back from 1 to 0.
    if (chapter == 1) return true;
    return store().getBoolForKey(numberedKey(kOpenNewMember, chapter), false);
}

void DataManager::setOpenNewMember(int chapter, bool open) {
    store().setBoolForKey(numberedKey(kOpenNewMember, chapter), open);
}

int DataManager::getCurrentChapter() const {
    int saved = readInt(kChapter, 1);
    // A saved chapter counts only once its open flag is set: with 3 saved and not opened, the
    // current chapter is still 2. addCurrentChapter then writes 3 again, so repeating it can't
    // skip a chapter.
    return getOpenNemMember(saved) ? saved : saved - 1;
}

void DataManager::addCurrentChapter() { writeInt(kChapter, getCurrentChapter() + 1); }

void DataManager::addChaperLevel() { writeInt(kChapterLevel, getChapterLevel() + 1); }
int DataManager::getChapterLevel() const { return readInt(kChapterLevel, 0); }
void DataManager::resetChaperLevel() { writeInt(kChapterLevel, 0); }
void DataManager::addMuscleUp() { writeInt(kMuscleUp, getMuscleUp() + 1); }
int DataManager::getMuscleUp() const { return readInt(kMuscleUp, 0); }
void DataManager::resetMuscleUp() { writeInt(kMuscleUp, 0); }

// ---- Members and chapter data.

namespace {

// A candidate list's weight: rate × 100 without the fraction. Rates from a damaged file
// that would not fit an int (huge, or NaN) are held to ±1,000,000, so the sum of two
// weights cannot overflow either.
int weightOf(float rate) {
    float w = rate * 100.0f;
    // Tested first because std::clamp passes NaN through, and converting NaN to int is undefined.
    if (std::isnan(w)) return 0;
    return static_cast<int>(std::clamp(w, -1.0e6f, 1.0e6f));
}

}  // namespace

int DataManager::getChapterMemberIndex(int chapter) {
    if (!resolveChapter(chapter, -1, "getChapterMemberIndex")) return 0;
    const std::string key = numberedKey(kChapterMember, chapter);
    int saved = readInt(key, -1);
    // A member drawn earlier is kept for good; -1 means none was drawn, and other values outside
    // the range are logged and drawn anew.
    if (saved >= 0 && saved < kMemberCapacity) return saved;
    if (saved != -1) {
        bw::log(bw::LogLevel::Error, "saved %s = %d is not a member; drawing again", key.c_str(),
                saved);
    }

    // The members the earlier chapters drew, read once rather than for every candidate.
    std::vector<int> earlier;
    earlier.reserve(static_cast<size_t>(chapter - 1));
    for (int i = 1; i < chapter; ++i) earlier.push_back(readInt(numberedKey(kChapterMember, i), -1));
    auto usedBefore = [&earlier](int member) {
        return std::find(earlier.begin(), earlier.end(), member) != earlier.end();
    };

    // The chapter's weighted candidate lists, when it has usable ones.
    const std::vector<int>* list = nullptr;
    if (chapter <= kCandidateChapters) {
        int a = weightOf(chapterRateA[chapter - 1]);
        int b = weightOf(chapterRateB[chapter - 1]);
        // Weights 30 and 70 draw r from 1 to 100: up to 30 takes list A, the rest list B. A sum
        // below 1 leaves no range to draw from, so the lists are skipped.
        if (a + b >= 1) {
            int r = bw::randomInt(1, a + b);
            list = r <= a ? &memberCandidatesA[chapter - 1] : &memberCandidatesB[chapter - 1];
            // An empty list falls through to the draw from all members, not to the other list.
            if (list->empty()) list = nullptr;
        }
    }

    int member = 0;
    if (list) {
        std::vector<int> free;
        for (int id : *list) {
            // The lists count members from 1, the saved index from 0: id 4 is member 3.
            if (!usedBefore(id - 1)) free.push_back(id);
        }
        // Once earlier chapters have used up the list, repeats are allowed rather than leaving the
        // chapter without a member.
        const std::vector<int>& pool = free.empty() ? *list : free;
        member = pool[bw::randomInt(0, static_cast<int>(pool.size()) - 1)] - 1;
    } else {
        // No list to draw from: any member not met yet, or any member at all.
        std::vector<int> free;
        for (int m = 0; m < kMemberCapacity; ++m) {
            if (!usedBefore(m)) free.push_back(m);
        }
        if (free.empty()) {
            member = bw::randomInt(0, kMemberCapacity - 1);
        } else {
            member = free[bw::randomInt(0, static_cast<int>(free.size()) - 1)];
        }
    }
    writeInt(key, member);
    return member;
}

std::string DataManager::getMemberString(int chapter, int field) {
    if (field < 0 || field >= kMemberTextCount) {
        bw::log(bw::LogLevel::Error, "member text field %d does not exist", field);
        return {};
    }
    if (!resolveChapter(chapter, -1, "getMemberString")) return {};
    return memberTexts[getChapterMemberIndex(chapter)][field];
}

std::string DataManager::getMemberPosing(int chapter) {
    if (!resolveChapter(chapter, -1, "getMemberPosing")) return {};
    // Two steps: the member's entry in memberPosing is itself an index into charAniFiles.
    return charAniFiles[memberPosing[getChapterMemberIndex(chapter)]];
}

int DataManager::getMemberFaceType(int chapter) {
    if (!resolveChapter(chapter, -1, "getMemberFaceType")) return 0;
    return memberFaceType[getChapterMemberIndex(chapter)];
}

int DataManager::getMemberBodyType(int chapter) {
    if (!resolveChapter(chapter, -1, "getMemberBodyType")) return 0;
    return memberBodyType[getChapterMemberIndex(chapter)];
}

std::string DataManager::getChapterString(int field, int chapter) const {
    if (field < 0 || field > 1) {
        bw::log(bw::LogLevel::Error, "chapter text field %d does not exist", field);
        return {};
    }
    if (!resolveChapter(chapter, -1, "getChapterString")) return {};
    return chapterTexts[chapter - 1][field];
}

std::string DataManager::getChapterPhoto(int chapter) const {
    if (!resolveChapter(chapter, -1, "getChapterPhoto")) return {};
    return charAniFiles[chapterPhoto[chapter - 1]];
}

int DataManager::getChapterBasicTier(int muscle, int chapter) const {
    if (muscle < 0 || muscle >= kMuscleCount) {
        bw::log(bw::LogLevel::Error, "muscle %d does not exist", muscle);
        return 0;
    }
    if (!resolveChapter(chapter, -1, "getChapterBasicTier")) return 0;
    return chapterBasicTier[chapter - 1][muscle];
}

int DataManager::getChapterGoalTier(int muscle, int chapter) const {
    if (muscle < 0 || muscle >= kMuscleCount) {
        bw::log(bw::LogLevel::Error, "muscle %d does not exist", muscle);
        return 0;
    }
    if (!resolveChapter(chapter, -1, "getChapterGoalTier")) return 0;
    return chapterGoalTier[chapter - 1][muscle];
}

// ---- Muscle grades.

void DataManager::addMuscleGrade(int muscle, int n) {
    const std::string key = numberedKey(kOriginalGrade, muscle);
    // Only the own grade grows here, and it stops at kMaxGrade: a step that would pass it is cut
    // to it.
    writeInt(key, std::min(readInt(key, 0) + n, kMaxGrade));
}

int DataManager::getMuscleGrade(int muscle, bool own) const {
    // `own` picks between two separate sets of saved grades; setMuscle in CharacterLayer reads the
    // second one for the pelvis of a member shown at its goal.
    return readInt(numberedKey(own ? kOriginalGrade : kGrade, muscle), 0);
}

void DataManager::resetMuscleGrade(int muscle, int value, bool own) {
    writeInt(numberedKey(own ? kOriginalGrade : kGrade, muscle), value);
}

// ---- Gym room.

void DataManager::setOpenGymGroup(int group, bool open) {
    store().setBoolForKey(numberedKey(kOpenGymGroup, group), open);
}

bool DataManager::getOpenGymGroup(int group) const {
    // A group without a saved flag is closed.
    return store().getBoolForKey(numberedKey(kOpenGymGroup, group), false);
}

void DataManager::setOutgameBGNum(int n) { writeInt(kOutgameBg, n); }
// Both background numbers start at 1 when nothing is saved.
int DataManager::getOutgameBGNum() const { return readInt(kOutgameBg, 1); }
void DataManager::setCurrentBGNum(int n) { writeInt(kCurrentBg, n); }
int DataManager::getCurrentBGNum() const { return readInt(kCurrentBg, 1); }
