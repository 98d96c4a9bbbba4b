// The launch as a player sees it: the game binary requests the nine data files in order,
// gets nine answers and opens its first scene; the window going away pauses everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TestWorld.h"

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

// Virtual time is deterministic: local data answers land on the same frame every run, so
// two launches with the same seed write the same trace, line for line, through the
// retries, the bundled fallback and the first scene.
TEST(Launch, TwoRunsWithTheSameSeedWriteTheSameTrace) {
    // A data folder missing one file: eight arrive at once, pattern is retried then bundled.
    std::string partial = bw::test::makeTempDir("partial-data");
    std::filesystem::create_directories(partial + "/brawnly");
    for (const char* name : kLaunchOrder) {
        if (std::string(name) == "pattern") continue;
        std::filesystem::copy_file(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json",
                                   partial + "/brawnly/" + name + ".json");
    }
    const std::vector<std::vector<std::string>> flagSets = {
        {"--seed", "7"},
        {"--seed", "7", "--data-url", "file://" + partial},
    };
    const std::string script = "advance 5\nexpect-visible Button_Play\n";
    for (const auto& flags : flagSets) {
        SCOPED_TRACE(flags.back());
        e2e::GameRun first = e2e::runGame(script, flags);
        e2e::GameRun second = e2e::runGame(script, flags);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        ASSERT_EQ(second.exitCode, 0) << second.output;
        EXPECT_EQ(first.kind("scene").size(), 2u);
        ASSERT_EQ(first.traceLines.size(), second.traceLines.size());
        for (size_t i = 0; i < first.traceLines.size(); ++i) {
            EXPECT_EQ(first.traceLines[i], second.traceLines[i]) << "trace line " << i + 1;
        }
        // The nine first answers all on the first frame.
        std::vector<std::string> responses = first.kind("http-response");
        ASSERT_GE(responses.size(), 9u);
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(e2e::field(responses[i], "t"), "0.0167") << responses[i];
    }
    std::filesystem::remove_all(partial);
}

}  // namespace
