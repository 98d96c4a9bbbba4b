// The application call-ins: the launch sequence's order and the trips to the background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/scene/Scene.h"
#include "support/TestWorld.h"

namespace {

// The tests call the application's lifecycle methods directly and look at what they leave behind.
// The launch test reads the trace, turns each step into the index of its event and compares the
// indexes, then runs the clock on until the scene has changed from Launch to Game. The background
// test goes away and comes back twice, checking the frame loop and the music after each call.
class GameAppTest : public bw::test::WorldTest {};

// Index of the first trace event of `kind` (optionally with `detail` in its line), or -1.
int firstIndex(const std::vector<bw::TraceEvent>& events, const std::string& kind, const std::string& detail = "") {
    for (size_t i = 0; i < events.size(); ++i) {
        // An empty detail is found in any line, so leaving it out matches on kind alone.
        if (events[i].kind == kind && events[i].line.find(detail) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(GameAppTest, LaunchRunsItsStepsInOrderAndTheDataArrives) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::vector<bw::TraceEvent> events = bw::Trace::getInstance()->events();

    int ads = firstIndex(events, "ads", "\"init\"");
    int firstRequest = firstIndex(events, "http-request", "/brawnly/common.json");
    int lastRequest = firstIndex(events, "http-request", "/brawnly/pattern.json");
    int analytics = firstIndex(events, "jni", "FacebookInit");
    int screenOn = firstIndex(events, "keep_screen_on");
    // A missing step has index -1. With ads at 0 or more and each later index required to be
    // larger, a missing step anywhere in the chain fails a check.
    ASSERT_GE(ads, 0);
    EXPECT_LT(ads, firstRequest);
    EXPECT_LT(firstRequest, lastRequest);
    EXPECT_LT(lastRequest, analytics);
    EXPECT_LT(analytics, screenOn);
    EXPECT_DOUBLE_EQ(bw::Director::getInstance()->getAnimationInterval(), 1.0f / 60);
    EXPECT_FLOAT_EQ(DataManager::getInstance()->screenHeight, 1920);
    // The launch view shows until the nine files are in.
    ASSERT_NE(bw::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(bw::Director::getInstance()->getRunningScene()->getName(), "Launch");

    advance(1);
    ASSERT_NE(bw::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(bw::Director::getInstance()->getRunningScene()->getName(), "Game");
}

TEST_F(GameAppTest, BackgroundStopsTheFrameLoopAndPausesAudioUntilForeground) {
    GameApp app;
    int music = bw::AudioEngine::play("sound/bg1.mp3", true);
    ASSERT_NE(music, bw::AudioEngine::INVALID_AUDIO_ID);
    bw::Director* director = bw::Director::getInstance();

    // The second trip checks that coming back left everything ready to be stopped again.
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director->isAnimating());
        EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Paused);
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director->isAnimating());
        EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Playing);
    }
}

}  // namespace
