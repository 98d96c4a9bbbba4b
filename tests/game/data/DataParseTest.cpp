// Filling the tables from the nine files, and what a broken row does to its file.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/DataFiles.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"

namespace {

using datatest::DataTest;
using datatest::levelFile;
using datatest::levelRow;
using datatest::parseText;

// Feeds short JSON texts through parseText and reads the DataManager's tables back. The tests
// cover how values reach their fields, and what survives when a row, a whole file or a file name
// is unusable. Several parse twice in one world to show whether old contents are replaced or kept,
// while others call bw::resetWorld between parses so that each starts from empty tables.
class DataParse : public DataTest {};

TEST_F(DataParse, CommonSettingsMatchTheirKeyExactly) {
    // Neither the unknown setting nor the quoted number makes the parse fail, because common is
    // not read by position.
    ASSERT_TRUE(parseText("common", R"([
        {"idx": "time_startnotice", "value": 1.5},
        {"idx": "basic_hint", "value": 2.9},
        {"idx": "coin_share", "value": "5"},
        {"idx": "PLAYABLE_LV", "value": 99},
        {"idx": "no_such_setting", "value": 7},
        {"IDX": "playable_bg", "VALUE": 2},
        {"idx": "needtap_barbell3", "value": 30}])"));
    EXPECT_FLOAT_EQ(data().timeStartNotice, 1.5f);
    // The fraction is cut off, not rounded: 2.9 becomes 2.
    EXPECT_EQ(data().basicHint, 2);
    // A number in quotes does not count as a number, so "5" leaves 0 here.
    EXPECT_EQ(data().coinShare, 0);
    EXPECT_EQ(data().playableLevel, 0);  // the idx text itself is compared case-sensitively
    EXPECT_EQ(data().playableBg, 2);     // while key lookup ignores case
    // The key's 3 counts from 1, the array from 0.
    EXPECT_EQ(data().needTapBarbell[2], 30);
}

TEST_F(DataParse, LevelFileCountsLevelsAndGrowthPerChapter) {
    ASSERT_TRUE(parseText("level", levelFile({10, 12})));
    EXPECT_EQ(data().chapterLevelCount[0], 10);
    EXPECT_EQ(data().chapterLevelCount[1], 12);
    EXPECT_EQ(data().chapterLevelCount[2], 0);
    // levelFile gives muscleup 1 to the last row of each chapter only, so ten rows still count as
    // one growth.
    EXPECT_EQ(data().chapterMuscleUpCount[0], 1);
    EXPECT_EQ(data().chapterMuscleUpCount[1], 1);
    // Trivia is indexed by row across chapters: 10 + 12 rows make 21 the last index.
    EXPECT_EQ(data().levelTrivia[21], "str_trivia_1");

    // A second parse starts the counts again instead of doubling them.
    ASSERT_TRUE(parseText("level", levelFile({3})));
    EXPECT_EQ(data().chapterLevelCount[0], 3);
    EXPECT_EQ(data().chapterLevelCount[1], 0);
}

TEST_F(DataParse, TriviaKeepsEscapesAsWritten) {
    std::string row = levelRow(1);
    // The 12 is the length of str_trivia_1. The JSON then holds a backslash followed by n, and the
    // table must keep those two characters instead of turning them into a line break.
    row.replace(row.find("str_trivia_1"), 12, "line\\nbreak");
    ASSERT_TRUE(parseText("level", "[" + row + "]"));
    EXPECT_EQ(data().levelTrivia[0], "line\\nbreak");
}

// Each broken row is named in one line (file, row, key). Where rows are addressed by
// position the whole file is refused and the tables keep what they held, so no later row
// shifts into a hole; in common and the candidate lists the row alone is skipped.
struct BadRow {
    // Also looked up with findDataFile, to learn whether the file is read by position.
    const char* file;
    std::string rows;  // JSON array: a good row 0, then the broken row 1
    // Part of the expected log line; some cases leave out the file and row.
    const char* logged;
};

TEST_F(DataParse, BrokenRowsAreNamedAndRefuseAPositionalFileAsAWhole) {
    std::string missingCoin = levelRow(1);
    // Cuts the ten characters of the key, its value and the comma, so the row stays valid JSON and
    // lacks only coin. The closing quote in the search keeps coinfever from matching.
    missingCoin.replace(missingCoin.find("\"coin\":10,"), 10, "");
    const std::string goodPattern =
        R"({"notenum":2,"answer1":1,"answer2":2,"answer3":0,"answer4":0,"answer5":0,"answer6":0,)"
        R"("hide1":0,"hide2":0,"hide3":0,"hide4":0,"hide5":0,"hide6":0})";
    // Returns a copy of goodPattern with the first match of from replaced. The text must occur in
    // goodPattern, since replace throws when find returns npos.
    auto pattern = [&](const std::string& from, const std::string& to) {
        std::string row = goodPattern;
        row.replace(row.find(from), from.size(), to);
        return row;
    };
    // The bad row always follows a good one, so the stored row count tells the two outcomes apart:
    // 0 when the file is refused, 1 when only the bad row is skipped. With notenum 2, answer2 is a
    // slot in use, while hide6 must be present although its slot is not.
    const BadRow cases[] = {
        {"level", "[" + levelRow(1) + "," + missingCoin + "]", "level.json row 1 \"coin\": missing"},
        {"level", "[" + levelRow(1) + "," + levelRow(17) + "]", "level.json row 1 \"chapter\": 17 is outside 1 to 16"},
        {"level", "[" + levelRow(1) + "," + levelRow(1, 0, 1, 585) + "]", "\"pattern1\": 585"},
        {"level", "[" + levelRow(1) + "," + levelRow(1, 0, 4) + "]", "\"patternquan\": 4"},
        {"level", "[" + levelRow(1) + "," + levelRow(1, 0, 1, 0, 34) + "]", "\"setnum\": 34"},
        {"pattern", "[" + goodPattern + "," + pattern("\"notenum\":2", "\"notenum\":7") + "]",
         "pattern.json row 1 \"notenum\": 7"},
        {"pattern", "[" + goodPattern + "," + pattern("\"answer2\":2", "\"answer2\":5") + "]",
         "\"answer2\": 5"},
        {"pattern", "[" + goodPattern + "," + pattern("\"hide6\":0", "\"hid6\":0") + "]",
         "\"hide6\": missing"},
        {"aniset", R"([{"go_btn1":1,"back_btn1":2,"go_btn2":3,"back_btn2":4,"go_btn3":5,"back_btn3":6,"go_btn4":7,"back_btn4":8},
                      {"go_btn1":1,"back_btn1":2,"go_btn2":3,"back_btn2":4,"go_btn3":5,"back_btn3":6,"go_btn4":7,"back_btn4":88}])",
         "aniset.json row 1 \"back_btn4\": 88"},
        {"charani", R"([{"filename":"idle"}, 5])", "charani.json row 1: the row is not a JSON object"},
        {"member_a", R"([{"idx":1,"member":1},{"idx":9,"member":1}])", "member_a.json row 1 \"idx\": 9"},
        {"member_b", R"([{"idx":1,"member":1},{"idx":1,"member":17}])", "\"member\": 17"},
        {"common", R"([{"idx":"basic_hint","value":3},{"idx":"coin_share"}])",
         "common.json row 1 \"value\": missing"},
    };
    for (const BadRow& c : cases) {
        SCOPED_TRACE(c.logged);
        // Without this, rows stored by an earlier case would add to the counts checked below.
        bw::resetWorld();
        const bool positional = findDataFile(c.file)->positional;
        bw::LogCapture log;
        // A positional file must return false for one bad row; the others return true and drop the
        // row.
        EXPECT_EQ(parseText(c.file, c.rows), !positional);
        EXPECT_TRUE(log.contains(c.logged));
        if (positional) {
            EXPECT_TRUE(log.contains(std::string(c.file) + ".json row 1 is unusable"));
            EXPECT_EQ(data().getStoredRowCount(), 0);
        } else {
            EXPECT_EQ(data().getStoredRowCount(), 1) << "the good row still counts";
        }
    }
}

TEST_F(DataParse, ARefusedLevelFileLeavesTheTablesItFound) {
    ASSERT_TRUE(parseText("level", levelFile({4})));
    bw::LogCapture log;
    std::string rows = "[";
    // The middle row has chapter 0, below the lowest chapter 1. Good rows stand on both sides of
    // it, so writing rows before all are checked would change the count of 4 found below.
    rows += levelRow(1) + "," + levelRow(0) + "," + levelRow(1) + "]";
    EXPECT_FALSE(parseText("level", rows));
    EXPECT_EQ(data().chapterLevelCount[0], 4);
    EXPECT_TRUE(log.contains("level.json row 1 is unusable"));
}

TEST_F(DataParse, UnusedPatternSlotsAreNotChecked) {
    std::string row = levelRow(1);
    // levelRow sets patternquan to 1, so only pattern1 is in use and the -1 must not refuse the
    // row.
    row.replace(row.find("\"pattern3\":0"), 12, "\"pattern3\":-1");
    ASSERT_TRUE(parseText("level", "[" + row + "]"));
    EXPECT_EQ(data().chapterLevelCount[0], 1);
    // The value is stored unchecked, so code reading the later pattern fields must look at
    // patternQuan first.
    EXPECT_EQ(data().levels[0].pattern3, -1);
}

TEST_F(DataParse, RowsBeyondATablesCapacityRefuseTheFile) {
    std::string json = "[";
    // Makes 90 rows, 0 to 89, for a table of 88; row 88 is the first without a place.
    for (int i = 0; i < DataManager::kCharAniCapacity + 2; ++i) {
        json += (i ? "," : "") + std::string("{\"filename\":\"anim_") + std::to_string(i) + "\"}";
    }
    bw::LogCapture log;
    EXPECT_FALSE(parseText("charani", json + "]"));
    // Row 0 is valid by itself, yet it must not be stored from a refused file.
    EXPECT_EQ(data().charAniFiles[0], "");
    EXPECT_TRUE(log.contains("charani.json row 88: beyond the table's 88 rows"));
}

TEST_F(DataParse, CandidateListsAreRebuiltOnEveryParse) {
    const std::string json = R"([{"idx":1,"member":3},{"idx":1,"member":5},{"idx":8,"member":16}])";
    ASSERT_TRUE(parseText("member_a", json));
    // Adding to the old lists would give 3, 5, 3, 5 for the first one.
    ASSERT_TRUE(parseText("member_a", json));
    EXPECT_EQ(data().memberCandidatesA[0], (std::vector<int>{3, 5}));
    // idx starts at 1, so 8 selects the last list, at index 7.
    EXPECT_EQ(data().memberCandidatesA[7], (std::vector<int>{16}));

    ASSERT_TRUE(parseText("member_b", json));
    // An empty array is accepted for a candidate list and clears what the earlier parse stored.
    ASSERT_TRUE(parseText("member_b", "[]"));
    for (const auto& list : data().memberCandidatesB) EXPECT_TRUE(list.empty());
}

TEST_F(DataParse, ChapterRowsFillTextsRatesAndTiers) {
    bw::LogCapture log;
    EXPECT_FALSE(parseText("chapter", R"([{"goal":"str_goal","sns":"str_sns","photo":80,
        "gymgroup_id":3,"rate_a":0.7,"rate_b":0.3,
        "basictier_muscle1":0,"basictier_muscle2":1,"basictier_muscle3":2,"basictier_muscle4":3,"basictier_muscle5":4,
        "goaltier_muscle1":7,"goaltier_muscle2":6,"goaltier_muscle3":5,"goaltier_muscle4":4,"goaltier_muscle5":8}])"));
    // The goal tier 8 is beyond the drawn grades: the file is refused.
    EXPECT_EQ(data().chapterTexts[0][0], "");
    EXPECT_TRUE(log.contains("chapter.json row 0 \"goaltier_muscle5\": 8 is outside 0 to 7"));

    // The same row follows with its last goal tier lowered from 8 to 4. One row is enough for the
    // parser, although the validator asks for 16.
    bw::resetWorld();
    ASSERT_TRUE(parseText("chapter", R"([{"goal":"str_goal","sns":"str_sns","photo":80,
        "gymgroup_id":3,"rate_a":0.7,"rate_b":0.3,
        "basictier_muscle1":0,"basictier_muscle2":1,"basictier_muscle3":2,"basictier_muscle4":3,"basictier_muscle5":4,
        "goaltier_muscle1":7,"goaltier_muscle2":6,"goaltier_muscle3":5,"goaltier_muscle4":4,"goaltier_muscle5":4}])"));
    EXPECT_EQ(data().chapterTexts[0][1], "str_sns");
    EXPECT_EQ(data().chapterPhoto[0], 80);
    EXPECT_EQ(data().chapterGymGroup[0], 3);
    EXPECT_FLOAT_EQ(data().chapterRateA[0], 0.7f);
    // Tiers are stored from 0, so basictier_muscle4 lands at index 3.
    EXPECT_EQ(data().chapterBasicTier[0][3], 3);
    EXPECT_EQ(data().chapterGoalTier[0][0], 7);
}

TEST_F(DataParse, ARootThatIsNotAnArrayChangesNothing) {
    ASSERT_TRUE(parseText("level", levelFile({4})));
    bw::LogCapture log;
    EXPECT_FALSE(parseText("level", R"({"chapter": 1})"));
    // parseText does not look at the result of the JSON parse, so parseDataFile itself has to
    // refuse the root it is given.
    EXPECT_FALSE(parseText("level", "not json"));
    EXPECT_EQ(data().chapterLevelCount[0], 4);
    EXPECT_TRUE(log.contains("level.json: the file is not a JSON array"));
    // The empty array is a proper root; the name alone causes the refusal.
    EXPECT_FALSE(parseText("levels", "[]"));
    EXPECT_TRUE(log.contains("\"levels\" is not one of the nine"));
}

}  // namespace
