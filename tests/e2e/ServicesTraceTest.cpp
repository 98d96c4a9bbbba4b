// The services through the real game binary: its first scene starts the music, and its
// Sound, Buzz and Video buttons reach the audio engine, the vibrator and the ad network, as
// the --trace file shows. With no videos to be had, asking twice shows the no-ads toast and
// asks the network for one video, not two.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TestWorld.h"

namespace {

// Lines of `lines` whose `key` is `value`.
std::vector<std::string> with(const std::vector<std::string>& lines, const std::string& key, const std::string& value) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (e2e::field(line, key) == value) out.push_back(line);
    }
    return out;
}

TEST(ServicesTrace, MusicEffectsVibrationAndAVideoGoThroughTheEngine) {
    e2e::GameRun run = e2e::runGame(
        "advance 1\n"
        "tap Button_Sound\n"
        "tap Button_Buzz\n"
        "tap Button_Video\n"
        "advance 4\n"
        "expect-hidden Node_AdOverlay\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> plays = run.kind("audio-play");
    ASSERT_GE(plays.size(), 2u) << run.output;
    EXPECT_EQ(e2e::field(plays[0], "path").rfind("sound/bg", 0), 0u) << "music starts with the scene: " << plays[0];
    EXPECT_EQ(e2e::field(plays[0], "loop"), "false");
    EXPECT_EQ(e2e::field(plays[1], "path"), "sound/on.wav");
    for (const std::string& play : plays) EXPECT_NE(e2e::field(play, "id"), "-1") << play;

    const std::vector<std::string> buzzes = run.kind("vibrate");
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_EQ(e2e::field(buzzes[0], "duration"), "0.005");

    const std::vector<std::string> ads = run.kind("ads");
    EXPECT_EQ(with(ads, "op", "show").size(), 1u);
    EXPECT_EQ(with(ads, "op", "onDidDismiss").size(), 1u);
    // The music pauses under the video and comes back after it.
    const std::string music = e2e::field(plays[0], "path");
    EXPECT_EQ(with(run.kind("audio-pause"), "path", music).size(), 1u);
    EXPECT_EQ(with(run.kind("audio-resume"), "path", music).size(), 1u);
}

TEST(ServicesTrace, WithNoVideosTwoRequestsShowTheToastAndAskForOneVideo) {
    const std::string dir = bw::test::makeTempDir("e2e-toast");
    const std::string tree = dir + "/tree.json";
    e2e::GameRun run = e2e::runGame(
        "advance 1\n"  // the launch's own request has failed by now
        "expect-hidden Toast\n"
        "tap Button_Video\n"
        "tap Button_Video\n"
        "expect-visible Toast/Text\n"
        "dump " + tree + "\n"
        "advance 2.1\n"
        "expect-hidden Toast\n",
        {"--ads", "never"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::stringstream dumped;
    dumped << std::ifstream(tree).rdbuf();
    std::filesystem::remove_all(dir);
    EXPECT_NE(dumped.str().find("\"text\":\"No videos right now.\\nPlease try again later.\""), std::string::npos)
        << "the toast shows the no-ads text";

    const std::vector<std::string> ads = run.kind("ads");
    const std::vector<std::string> caches = with(ads, "op", "cache");
    ASSERT_EQ(caches.size(), 2u) << "the launch's request and one for the two taps";
    const std::vector<std::string> taps = with(run.kind("driver"), "command", "tap Button_Video");
    ASSERT_EQ(taps.size(), 2u) << run.output;
    EXPECT_GE(std::stod(e2e::field(caches[1], "t")), std::stod(e2e::field(taps[0], "t")));
    EXPECT_EQ(with(ads, "op", "show").size(), 0u);
    EXPECT_EQ(with(ads, "op", "isAvailable").size(), 2u);
}

}  // namespace
