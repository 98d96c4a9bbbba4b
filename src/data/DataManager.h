#pragma once
// The game's data tables (filled from the nine game-data files), the display metrics and
// every saved-progress operation. Saved values are read from and written to the engine's
// key-value store at once; nothing is cached here.
#include "engine/base/Singleton.h"
#include <array>
#include <string>
#include <vector>

struct cJSON;
struct DataFileRows;
struct JsonNode;

namespace bw {
class Node;
}

// One animation set: for note button n the indices into charAniFiles of its go and back moves.
struct AniSetRow {
    int goBtn1 = 0, backBtn1 = 0;
    int goBtn2 = 0, backBtn2 = 0;
    int goBtn3 = 0, backBtn3 = 0;
    int goBtn4 = 0, backBtn4 = 0;
};

// One level; the field order is the order getLevelData(i) counts in.
struct LevelRow {
    int chapter = 0;
    int muscleType = 0;
    int muscleUp = 0;
    int coin = 0;
    int coinFever = 0;
    int adFail = 0;
    int adComplete = 0;
    int bgChange = 0;
    int setNum = 0;
    int patternQuan = 0;
    int pattern1 = 0;
    int pattern2 = 0;
    int pattern3 = 0;

    static constexpr int kFieldCount = 13;
    // Field i (0 to 12) in declaration order; 0 for any other i.
    int field(int i) const;
};

class DataManager : public bw::Singleton<DataManager> {
public:
    static constexpr int kCharAniCapacity = 88;
    static constexpr int kAniSetCapacity = 34;
    static constexpr int kLevelCapacity = 230;
    static constexpr int kPatternCapacity = 585;
    static constexpr int kPatternLength = 6;
    static constexpr int kMemberCapacity = 16;
    static constexpr int kMemberTextCount = 7;
    static constexpr int kChapterCount = 16;
    static constexpr int kCandidateChapters = 8;
    static constexpr int kMuscleCount = 5;
    static constexpr int kMaxGrade = 7;
    static constexpr int kGymGroupCount = 8;
    // Body types 1 to 3: one skin of the member skeleton each.
    static constexpr int kBodyTypeCount = 3;


    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // ---- Filling the tables (one call per downloaded file; data/DataParse.h reads the
    // parsed root and data/DataRows.h each row). An unusable file (a root that is not an
    // array; in the files addressed by position, one unusable row) changes nothing and
    // returns false, with log lines naming the file and the row.
    // Reads and stores by file name ("common", "charani", ..., "pattern"); false for an
    // unknown name.
    bool parseDataFile(const std::string& name, const JsonNode* root);
    bool parseDataFile(const std::string& name, const cJSON* root);
    // Stores rows readDataFile made (on any thread): writes their log lines, then, when
    // they are usable, fills the tables. Returns whether they were usable.
    bool storeDataFile(DataFileRows& rows);
    // Rows (or common settings) the last parseDataFile stored; 0 for a file with nothing usable.
    int getStoredRowCount() const { return storedRows_; }

    // Multiplies the node's y by screenRatio, for nodes that follow the usable height.
    void setAdjustPosY(bw::Node* node) const;

    // ---- Coins, hints, levels.
    // Adds n coins (n may be negative).
    void addGold(int n);
    // Coins owned.
    int getGold() const;
    // Adds n hints (no bound).
    void addHint(int n);
    // Hints owned; basicHint until something is saved.
    int getHint() const;
    // Advances the level being played, and the furthest level when playing at it.
    void addLevel();
    // The global number of the level being played.
    int getLevel() const;
    // The global number of the furthest level not yet cleared.
    int getOriginalLevel() const;
    // Sets the level being played (the furthest level is untouched).
    void setLevel(int n);
    // Field i (0 to 12) of the level being played.
    int getLevelData(int i) const;
    // The trivia text key of the level being played.
    std::string getLevelTrivia() const;
    // Coins paid by the level being played.
    int getLevelGetCoin() const;

    // ---- Global level numbers and chapters.
    // Global number of the level-th level of a chapter.
    int getTotalLevel(int chapter, int level) const;
    // Level number inside its chapter of a global level number.
    int getTotalLevelToLevel(int total) const;
    // Chapter (1 to 16) of a global level number; 17 beyond the last chapter.
    int getTotalLevelToClapter(int total) const;
    // True when the global level is the last of its chapter.
    bool getChapterLastLevel(int total) const;
    // Level count of a chapter (0 = the current chapter).
    int getChapterTotalLevel(int chapter) const;
    // Muscle-growing level count of a chapter (0 = the current chapter).
    int getChapterTotalMuscleUp(int chapter) const;

    // ---- Chapter progress.
    // Whether the chapter's member has joined (always true for chapter 1).
    bool getOpenNemMember(int chapter) const;
    // Saves whether the chapter's member has joined.
    void setOpenNewMember(int chapter, bool open);
    // The saved chapter once its member has joined, else the one before.
    int getCurrentChapter() const;
    // Saves the chapter after the current one as the latest reached.
    void addCurrentChapter();
    // Levels cleared in the current chapter: add one, read, clear.
    void addChaperLevel();
    int getChapterLevel() const;
    void resetChaperLevel();
    // Muscle-growing levels cleared in the current chapter: add one, read, clear.
    void addMuscleUp();
    int getMuscleUp() const;
    void resetMuscleUp();

    // ---- Members and chapter data (chapter -1 = the current chapter where noted).
    // Member index of the chapter, drawn and saved the first time it is asked for.
    int getChapterMemberIndex(int chapter);
    // Text field (0 name ... 6 face_album) of the chapter's member.
    std::string getMemberString(int chapter, int field);
    // Name of the posing animation of the chapter's member.
    std::string getMemberPosing(int chapter);
    // Face type of the chapter's member.
    int getMemberFaceType(int chapter);
    // Body type of the chapter's member.
    int getMemberBodyType(int chapter);
    // Text field (0 goal, 1 sns) of the chapter (-1 = current).
    std::string getChapterString(int field, int chapter) const;
    // Name of the graduation photo animation of the chapter (-1 = current).
    std::string getChapterPhoto(int chapter) const;
    // Starting grade of muscle 0 to 4 for the chapter (-1 = current).
    int getChapterBasicTier(int muscle, int chapter) const;
    // Goal grade of muscle 0 to 4 for the chapter (-1 = current).
    int getChapterGoalTier(int muscle, int chapter) const;

    // ---- Muscle grades.
    // Grows the current member's muscle by n grades, capped at 7.
    void addMuscleGrade(int muscle, int n);
    // The current member's grade (own) or the shown-at-goal grade.
    int getMuscleGrade(int muscle, bool own) const;
    // Writes a grade as it is, to the own or the shown-at-goal entry.
    void resetMuscleGrade(int muscle, int value, bool own);

    // ---- Gym room.
    void setOpenGymGroup(int group, bool open);
    bool getOpenGymGroup(int group) const;
    void setOutgameBGNum(int n);
    int getOutgameBGNum() const;
    void setCurrentBGNum(int n);
    int getCurrentBGNum() const;

    // ---- Settings from common.json.
    float timeStartNotice = 0;
    float timeContinue = 0;
    float timeNoThanksContinue = 0;
    float timeNoThanksComplete = 0;
    float adBonusInGame = 0;
    int coinShare = 0;
    int basicHint = 0;
    int timeHintAlarm = 0;
    int playableLevel = 0;
    int playableBg = 0;
    // Recognised and kept; nothing in the game reads them.
    float timeNoThanksFever = 0;
    float timeNoThanksSpin = 0;
    float timeCoinFever = 0;
    float adBonusFever = 0;
    std::array<int, 5> needTapBarbell{};
    float clearCoinRate = 0;
    float clearCoinRateAdd = 0;
    int costumeCoin = 0;
    int costumeCoinAdd = 0;

    // ---- Tables.
    std::array<std::string, kCharAniCapacity> charAniFiles;
    std::array<AniSetRow, kAniSetCapacity> aniSets{};
    std::array<LevelRow, kLevelCapacity> levels{};
    std::array<std::string, kLevelCapacity> levelTrivia;
    std::array<int, kPatternCapacity> patternNoteNum{};
    std::array<std::array<int, kPatternLength>, kPatternCapacity> patternAnswer{};
    std::array<std::array<int, kPatternLength>, kPatternCapacity> patternHide{};
    std::array<std::array<std::string, kMemberTextCount>, kMemberCapacity> memberTexts;
    std::array<int, kMemberCapacity> memberPosing{};
    std::array<int, kMemberCapacity> memberFaceType{};
    std::array<int, kMemberCapacity> memberBodyType{};
    std::array<int, kChapterCount> chapterLevelCount{};
    std::array<int, kChapterCount> chapterMuscleUpCount{};
    std::array<std::array<std::string, 2>, kChapterCount> chapterTexts;
    std::array<int, kChapterCount> chapterPhoto{};
    std::array<int, kChapterCount> chapterGymGroup{};
    std::array<std::array<int, kMuscleCount>, kChapterCount> chapterBasicTier{};
    std::array<std::array<int, kMuscleCount>, kChapterCount> chapterGoalTier{};
    std::array<float, kChapterCount> chapterRateA{};
    std::array<float, kChapterCount> chapterRateB{};
    std::array<std::vector<int>, kCandidateChapters> memberCandidatesA;
    std::array<std::vector<int>, kCandidateChapters> memberCandidatesB;

    // ---- Display metrics (design units), written at launch.
    float screenWidth = 1080;
    float screenHeight = 1920;
    float screenRatio = 1;

private:
    friend bw::Singleton<DataManager>;
    int storedRows_ = 0;
    DataManager() = default;
    // Chapter -1 (or 0 where noted) replaced by the current one; false with a log line when
    // the result is outside 1 to 16.
    bool resolveChapter(int& chapter, int currentAlias, const char* what) const;
    // The row of the level being played, or nullptr (with a log line) when out of range.
    const LevelRow* currentLevelRow(int* rowOut = nullptr) const;
    // Walks the chapter counts; returns the chapter (1 to 17) and the number left inside it.
    int walkChapters(int total, int* remaining) const;
};
