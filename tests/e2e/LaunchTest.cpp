// The launch as a player sees it: the game binary requests the nine data files in order,
// gets nine answers and opens its first scene; the window going away pauses everything.
#include <gtest/gtest.h>

#include "GameProcess.h"

namespace {

const char* const kLaunchOrder[] = {"common", "charani", "aniset", "chapter", "level",
                                    "member", "member_a", "member_b", "pattern"};

TEST(Launch, RequestsTheNineFilesInOrderAndOpensTheFirstScene) {
    e2e::GameRun run = e2e::runGame("advance 1\nexpect-visible Button_Play\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> requests = run.kind("http-request");
    ASSERT_EQ(requests.size(), 9u) << run.output;
    std::string base = "file://" + std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/";
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(e2e::field(requests[i], "url"), base + kLaunchOrder[i] + ".json");
    }
    std::vector<std::string> responses = run.kind("http-response");
    ASSERT_EQ(responses.size(), 9u);
    for (const std::string& r : responses) EXPECT_EQ(e2e::field(r, "success"), "true") << r;

    // The launch view first, then the first scene once the nine are in.
    std::vector<std::string> scenes = run.kind("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(e2e::field(scenes[0], "name"), "Launch");
    EXPECT_EQ(e2e::field(scenes[1], "name"), "Game");
    EXPECT_EQ(run.kind("keep_screen_on").size(), 1u);
}

TEST(Launch, ADataUrlWithNothingBehindItStillStartsFromTheBundledCopies) {
    e2e::GameRun run = e2e::runGame("advance 6\nexpect-visible Button_Play\n",
                                    {"--data-url", "file:///nonexistent/brawnly-data"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.kind("http-request").size(), 36u);
    EXPECT_NE(run.output.find("level.json could not be downloaded; reading the bundled copy"), std::string::npos);
    EXPECT_EQ(run.kind("scene").size(), 2u);
}

}  // namespace
