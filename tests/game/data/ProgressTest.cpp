// Saved progress and the level/chapter arithmetic over the tables.
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using datatest::DataTest;
using datatest::levelFile;
using datatest::parseText;

// Fetched anew on every call, so the tests can plant or read raw entries without holding a
// reference across a reset.
bw::KeyValueStore& store() { return *bw::KeyValueStore::getInstance(); }

class Progress : public DataTest {};

TEST_F(Progress, AFreshInstallationStartsAtTheBeginning) {
    // No hint count is saved yet, so getHint() can only fall back on this value: 3 here, 3 below.
    data().basicHint = 3;
    EXPECT_EQ(data().getGold(), 0);
    EXPECT_EQ(data().getHint(), 3);
    EXPECT_EQ(data().getLevel(), 1);
    EXPECT_EQ(data().getOriginalLevel(), 1);
    EXPECT_EQ(data().getCurrentChapter(), 1);
    EXPECT_EQ(data().getMuscleGrade(0, true), 0);
    EXPECT_EQ(data().getOutgameBGNum(), 1);
    EXPECT_EQ(data().getCurrentBGNum(), 1);
    EXPECT_FALSE(data().getOpenGymGroup(1));
    EXPECT_FALSE(store().hasKey("SAVE_LEVEL"));  // reads write nothing
}

TEST_F(Progress, HintsFollowTheBasicCountUntilSavedAndMayGoNegative) {
    data().basicHint = 0;
    data().addHint(-2);
    // With nothing saved the addition starts from basicHint: 0 - 2 = -2. The default of 99 would
    // come back if addHint() had not written an entry.
    EXPECT_EQ(store().getIntegerForKey("SAVE_HINT", 99), -2);
    data().addGold(30);
    data().addGold(-45);
    EXPECT_EQ(data().getGold(), -15);
}

TEST_F(Progress, AddLevelMovesTheFurthestLevelOnlyWhenPlayingAtIt) {
    struct Case { int level, furthest, wantLevel, wantFurthest; };
    // Playing level 5 with 9 reached moves only the played level, to 6. Playing level 9 of 9 moves
    // both to 10.
    for (Case c : {Case{5, 9, 6, 9}, Case{9, 9, 10, 10}, Case{1, 1, 2, 2}}) {
        data().setLevel(c.level);
        // Planted after setLevel(), so the case's own value stands whatever setLevel() does to
        // this entry.
        store().setIntegerForKey("SAVE_ORIGINAL_LEVEL", c.furthest);
        data().addLevel();
        EXPECT_EQ(data().getLevel(), c.wantLevel);
        EXPECT_EQ(data().getOriginalLevel(), c.wantFurthest);
    }
}

TEST_F(Progress, GlobalLevelNumbersWalkTheChapters) {
    // Chapters of 10, 12 and 8 levels cover the global numbers 1-10, 11-22 and 23-30, so level 2
    // of chapter 3 is 10 + 12 + 2 = 24.
    ASSERT_TRUE(parseText("level", levelFile({10, 12, 8})));
    EXPECT_EQ(data().getTotalLevel(1, 5), 5);
    EXPECT_EQ(data().getTotalLevel(3, 2), 24);
    EXPECT_EQ(data().getTotalLevelToClapter(11), 2);
    EXPECT_EQ(data().getTotalLevelToLevel(11), 1);
    // The border belongs to the chapter it closes: 10 is still in chapter 1, while 11 is level 1
    // of chapter 2.
    EXPECT_EQ(data().getTotalLevelToClapter(10), 1);
    EXPECT_TRUE(data().getChapterLastLevel(10));
    EXPECT_TRUE(data().getChapterLastLevel(22));
    EXPECT_FALSE(data().getChapterLastLevel(12));
    // Beyond all sixteen chapters: chapter 17 and what remains after every count.
    EXPECT_EQ(data().getTotalLevelToClapter(33), 17);
    // 33 - (10 + 12 + 8) = 3; the chapters without levels subtract nothing.
    EXPECT_EQ(data().getTotalLevelToLevel(33), 3);
    EXPECT_FALSE(data().getChapterLastLevel(30 + 1));
    EXPECT_TRUE(data().getChapterLastLevel(30));
    EXPECT_EQ(data().getTotalLevel(40, 1), 31);  // chapters past 16 add nothing more

    bw::resetWorld();
    ASSERT_TRUE(parseText("level", levelFile({10, 3})));
    // Chapter 2's own count is also 3, so comparing the global number with a single count instead
    // of the running sums 10 and 13 would wrongly answer yes.
    EXPECT_FALSE(data().getChapterLastLevel(3));  // level 3 lies inside chapter 1
}

TEST_F(Progress, ChapterCountsDefaultToTheCurrentChapter) {
    ASSERT_TRUE(parseText("level", levelFile({4, 6})));
    store().setIntegerForKey("SAVE_CHAPTER", 2);
    // Both entries are needed: a saved chapter 2 is current only once member 2 has joined, and the
    // argument 0 below stands for the current chapter.
    data().setOpenNewMember(2, true);
    EXPECT_EQ(data().getChapterTotalLevel(0), 6);
    EXPECT_EQ(data().getChapterTotalLevel(1), 4);
    EXPECT_EQ(data().getChapterTotalMuscleUp(0), 1);
    bw::LogCapture log;
    EXPECT_EQ(data().getChapterTotalLevel(17), 0);
    EXPECT_TRUE(log.contains("chapter 17 does not exist"));
}

TEST_F(Progress, TheNewestChapterCountsOnceItsMemberJoined) {
    store().setIntegerForKey("SAVE_CHAPTER", 3);
    // Chapter 3 is saved but its member has not joined, so the chapter before it is still the
    // current one.
    EXPECT_EQ(data().getCurrentChapter(), 2);
    data().addCurrentChapter();
    // The entry stays at 3 instead of going on to 4 while chapter 3 waits for its member.
    EXPECT_EQ(store().getIntegerForKey("SAVE_CHAPTER"), 3);
    data().setOpenNewMember(3, true);
    EXPECT_EQ(data().getCurrentChapter(), 3);
    EXPECT_TRUE(data().getOpenNemMember(1));
}

TEST_F(Progress, ChapterAndMuscleUpCountersCountAndReset) {
    data().addChaperLevel();
    data().addChaperLevel();
    data().addMuscleUp();
    EXPECT_EQ(data().getChapterLevel(), 2);
    EXPECT_EQ(data().getMuscleUp(), 1);
    data().resetChaperLevel();
    data().resetMuscleUp();
    EXPECT_EQ(data().getChapterLevel(), 0);
    EXPECT_EQ(data().getMuscleUp(), 0);
}

TEST_F(Progress, GrowingAMuscleStopsAtGradeSeven) {
    data().resetMuscleGrade(2, 6, true);
    // 6 + 3 would be 9 and is cut to 7; the second call starts at the limit and stays there.
    data().addMuscleGrade(2, 3);
    EXPECT_EQ(data().getMuscleGrade(2, true), 7);
    data().addMuscleGrade(2, 3);
    EXPECT_EQ(data().getMuscleGrade(2, true), 7);
    // The shown-at-goal grade is its own entry, written as it is.
    data().resetMuscleGrade(2, 9, false);
    EXPECT_EQ(data().getMuscleGrade(2, false), 9);
    EXPECT_EQ(store().getIntegerForKey("SAVE_GRADE_2"), 9);
    EXPECT_EQ(store().getIntegerForKey("SAVE_ORIGINAL_GRADE_2"), 7);
}

TEST_F(Progress, LevelQueriesReadTheRowBeingPlayed) {
    ASSERT_TRUE(parseText("level", levelFile({3})));
    data().setLevel(3);
    EXPECT_EQ(data().getLevelData(0), 1);
    EXPECT_EQ(data().getLevelData(2), 1);  // the chapter's last level grows a muscle
    EXPECT_EQ(data().getLevelGetCoin(), 10);
    EXPECT_EQ(data().getLevelTrivia(), "str_trivia_1");
    bw::LogCapture log;
    EXPECT_EQ(data().getLevelData(13), 0);
    // Only three rows are loaded, so level 231 has none: the number query gives 0, the text query
    // an empty string, and the log names the level.
    data().setLevel(231);
    EXPECT_EQ(data().getLevelData(0), 0);
    EXPECT_EQ(data().getLevelTrivia(), "");
    EXPECT_TRUE(log.contains("level 231 does not exist"));
}

TEST_F(Progress, SavedProgressSurvivesARestart) {
    data().addGold(120);
    data().setLevel(7);
    data().setOpenGymGroup(4, true);
    data().setOpenNewMember(2, true);
    data().addMuscleGrade(1, 2);
    data().setCurrentBGNum(2);
    // The test does not choose this index itself, so it is noted before the restart and compared
    // after it.
    const int member = data().getChapterMemberIndex(2);
    const std::string dir = bw::settings().saveDir;

    bw::resetWorld(1234);  // a new process on the same save directory
    // With another directory the checks below would read a different store, so the test stops
    // here.
    ASSERT_EQ(bw::settings().saveDir, dir);
    EXPECT_EQ(data().getGold(), 120);
    EXPECT_EQ(data().getLevel(), 7);
    EXPECT_TRUE(data().getOpenGymGroup(4));
    EXPECT_TRUE(data().getOpenNemMember(2));
    EXPECT_EQ(data().getMuscleGrade(1, true), 2);
    EXPECT_EQ(data().getCurrentBGNum(), 2);
    EXPECT_EQ(data().getChapterMemberIndex(2), member);
}

TEST_F(Progress, AdjustPosYFollowsTheUsableHeight) {
    data().screenRatio = 1.1145833f;
    bw::Node node;
    node.setPositionY(590);
    data().setAdjustPosY(&node);
    EXPECT_FLOAT_EQ(node.getPositionY(), 590 * 1.1145833f);
    // No expectation follows: the call only has to return when given no node.
    data().setAdjustPosY(nullptr);
}

}  // namespace
