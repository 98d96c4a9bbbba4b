// The first chapter played by the game binary from a fresh save (tests/scripts/chapter1.script):
// what the save store holds at the graduation's end and after the new member joins, the
// photo kept on the device, and the analytics events of every step in the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/storage/KeyValueStore.h"

namespace {

std::string chapterScript() {
    std::ifstream in(std::string(BRAWNLY_SOURCE_DIR) + "/tests/scripts/chapter1.script");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int analytics(const e2e::GameRun& run, const std::string& event) {
    int n = 0;
    for (const std::string& line : run.kind("analytics")) n += e2e::field(line, "event") == event;
    return n;
}

TEST(ChapterTest, TheFirstChapterEndsWithItsGoldGradesEquipmentAndTheNextMember) {
    const std::string script = chapterScript();
    const size_t newMember = script.find("# Play brings the new member");
    ASSERT_NE(newMember, std::string::npos);

    // Up to the delivery: the chapter's coins and grades, the next chapter reached.
    {
        e2e::GameRun run = e2e::runGame(script.substr(0, newMember));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        bw::KeyValueStore store(run.saveDir);
        // Plain rewards of the eight levels: 13 + 18 + 18 + 16 + 21 + 21 + 16 + 21.
        EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", -1), 144);
        EXPECT_EQ(store.getIntegerForKey("SAVE_LEVEL", -1), 9);
        EXPECT_EQ(store.getIntegerForKey("SAVE_CHAPTER", -1), 2);
        EXPECT_EQ(store.getIntegerForKey("SAVE_CHAPTER_LEVEL", -1), 0);
        EXPECT_EQ(store.getIntegerForKey("SAVE_MUSCLEUP", -1), 0);
        EXPECT_EQ(store.getIntegerForKey("SAVE_HINT", -1), 1);  // three, less one skip
        // Grades grown: arms +2 (level 2), muscle 2 +2, 3 +1, 4 +1 and 5 +1.
        const int grades[] = {2, 2, 1, 1, 1};
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(store.getIntegerForKey("SAVE_ORIGINAL_GRADE_" + std::to_string(m), -1), grades[m]);
        }
        EXPECT_TRUE(store.getBoolForKey("SAVE_OPEN_GYM_GROUP_1"));
        EXPECT_FALSE(store.hasKey("SAVE_OPEN_NEW_MEMBER_2"));

        const std::filesystem::path photo = std::filesystem::path(run.saveDir) / "photos" / "chapter_1_1.png";
        EXPECT_TRUE(std::filesystem::exists(photo));
        ASSERT_EQ(run.kind("photo").size(), 1u);
        EXPECT_EQ(e2e::field(run.kind("photo")[0], "path"), photo.string());

        for (int level = 1; level <= 8; ++level) {
            SCOPED_TRACE(level);
            EXPECT_GE(analytics(run, "m_levelClear_" + std::to_string(level)), 1);
        }
        EXPECT_EQ(analytics(run, "m_levelFail_4"), 1);
        EXPECT_EQ(analytics(run, "m_skipUse"), 1);

        // Every event reached the events file too, in the trace's order, by the process's end.
        std::ifstream events(std::filesystem::path(run.saveDir) / "analytics.jsonl");
        std::vector<std::string> written;
        for (std::string line; std::getline(events, line);) written.push_back(e2e::field(line, "event"));
        std::vector<std::string> traced;
        for (const std::string& line : run.kind("analytics")) traced.push_back(e2e::field(line, "event"));
        EXPECT_EQ(written, traced);
    }

    // The whole script: play brings the new member, who starts from the chapter's basic tiers.
    e2e::GameRun run = e2e::runGame(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bw::KeyValueStore store(run.saveDir);
    EXPECT_TRUE(store.getBoolForKey("SAVE_OPEN_NEW_MEMBER_2"));
    EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", -1), 144);  // the new member's photo pays nothing
    EXPECT_EQ(store.getIntegerForKey("SAVE_LEVEL", -1), 9);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(store.getIntegerForKey("SAVE_ORIGINAL_GRADE_" + std::to_string(m), -1), 0);
    EXPECT_EQ(run.kind("photo").size(), 1u);  // only the graduation photo was shared
}

}  // namespace
