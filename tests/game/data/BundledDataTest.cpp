// The bundled game data loads cleanly and plays as designed.
#include <gtest/gtest.h>

#include <set>

#include "data/DataFiles.h"
#include "DataTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// Loads the data files listed by dataFiles() into the DataManager before each test. An unreadable
// or refused file is a fatal failure in SetUp, so the test body does not run. The tests then walk
// the filled tables by chapter or by row and check them against what play needs.
class BundledData : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        bw::LogCapture log;
        for (const DataFile& file : dataFiles()) {
            const char* name = file.name;
            auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json");
            ASSERT_TRUE(text) << name;
            ASSERT_TRUE(datatest::parseText(name, *text)) << name;
        }
        // Even a skipped row that leaves its file accepted fails here through its log line.
        // front() is evaluated only on failure, when a line exists.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
};

TEST_F(BundledData, EveryLevelIsPlayableAndEveryChapterEndsInGrowth) {
    int total = 0;
    for (int c = 1; c <= 16; ++c) {
        ASSERT_GT(data().getChapterTotalLevel(c), 0) << c;
        total += data().getChapterTotalLevel(c);
        int last = data().getTotalLevel(c, data().getChapterTotalLevel(c));
        EXPECT_TRUE(data().getChapterLastLevel(last));
        // last counts from 1 across all chapters, so its row is last - 1.
        EXPECT_GE(data().levels[last - 1].muscleUp, 1) << "chapter " << c;
    }
    EXPECT_EQ(data().playableLevel, total);
    EXPECT_EQ(data().playableBg, 2);
}

TEST_F(BundledData, TheFirstLevelIsOneShortPattern) {
    const LevelRow& first = data().levels[0];
    EXPECT_EQ(first.patternQuan, 1);
    EXPECT_LE(data().patternNoteNum[first.pattern1], 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data().patternHide[first.pattern1][i], 0);
}

TEST_F(BundledData, EachMemberReachesTheGoalTiersAtGraduation) {
    int row = 0;
    for (int c = 1; c <= 16; ++c) {
        int grade[5];
        for (int m = 0; m < 5; ++m) grade[m] = data().getChapterBasicTier(m, c);
        // row is not reset per chapter, so this relies on levels being stored in chapter order.
        for (int i = 0; i < data().getChapterTotalLevel(c); ++i, ++row) {
            const LevelRow& level = data().levels[row];
            // muscleType starts at 1 and grade at 0.
            if (level.muscleUp > 0) grade[level.muscleType - 1] += level.muscleUp;
        }
        for (int m = 0; m < 5; ++m) EXPECT_EQ(grade[m], data().getChapterGoalTier(m, c)) << c << "/" << m;
    }
}

TEST_F(BundledData, SixteenChaptersMeetSixteenDifferentMembers) {
    std::set<int> members;
    for (int c = 1; c <= 16; ++c) members.insert(data().getChapterMemberIndex(c));
    // The set drops duplicates, so a repeated member makes it smaller than 16.
    EXPECT_EQ(members.size(), 16u);
    for (int i : {4, 5, 6}) EXPECT_EQ(data().charAniFiles[i].rfind("idle_", 0), 0u) << i;
    for (int i : {10, 11, 12}) EXPECT_EQ(data().charAniFiles[i].rfind("celebrate_", 0), 0u) << i;
}

}  // namespace
