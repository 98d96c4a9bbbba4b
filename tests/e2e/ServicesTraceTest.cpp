// The services through the real game binary: the menu starts the music, its buttons click,
// and the settings' vibration switch reaches the vibrator, as the --trace file shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

TEST(ServicesTrace, MusicClicksAndVibrationGoThroughTheEngine) {
    e2e::GameRun run = e2e::runGame(
        "advance 1\n"
        "tap Button_Setup\n"
        "advance 0.5\n"
        "tap Button_Haptic\n"
        "tap Button_Haptic_Off\n"
        "advance 0.5\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> plays = run.kind("audio-play");
    ASSERT_GE(plays.size(), 2u) << run.output;
    EXPECT_EQ(e2e::field(plays[0], "path").rfind("sound/bg", 0), 0u) << "music starts with the scene: " << plays[0];
    EXPECT_EQ(e2e::field(plays[0], "loop"), "false");
    EXPECT_EQ(e2e::field(plays[1], "path"), "sound/on.wav");
    for (const std::string& play : plays) EXPECT_NE(e2e::field(play, "id"), "-1") << play;

    const std::vector<std::string> buzzes = run.kind("vibrate");
    ASSERT_EQ(buzzes.size(), 1u) << "turning vibration on buzzes once";
    EXPECT_EQ(e2e::field(buzzes[0], "duration"), "0.005");
}

}  // namespace
