// Rewarded videos through the simulated network: requests that never double, the no-ads
// toast, the pause around a shown video, payouts on the main thread exactly once, the
// reward table by kind with its analytics events, and call-ins for other placements.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/ads/DesktopAdProvider.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/scene/Scene.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "support/TestWorld.h"

namespace {

using bw::AdsMode;
using bw::DesktopAdProvider;

// What reached the game through the hooks, and on which thread.
struct Received {
    // Both lists grow by one entry per hook call, so equal indexes belong together. Tests that
    // clear only calls break that pairing and must not read threads by index afterwards.
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void add(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
};

// Drives the ads manager in two ways: through a simulated video with time advanced by hand, or by
// making the network's call-ins directly. Results are read from three places: the manager's own
// flags, the recorded hook calls and the trace.
class ZoAdsManagerTest : public bw::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // An empty scene is enough to run frames on, as none of these tests needs the game's own
        // screens.
        bw::Director::getInstance()->runWithScene(bw::Scene::create());
    }
    // The manager on a network of `mode`, started as the launch does, with hooks recording.
    ZoAdsManager* start(AdsMode mode = AdsMode::Always) {
        // The mode has to be in the settings before initAds, because that call already sends the
        // first load request.
        bw::settings().adsMode = mode;
        ZoAdsManager* ads = ZoAdsManager::getInstance();
        ZoAdsManager::Hooks hooks;
        // The hooks turn each call into a short text such as "coin 1" or "hint 2", so a test can
        // compare a whole sequence at once. They capture the fixture and must not be called after
        // it is gone.
        hooks.showToast = [this](bool show) { received.add(show ? "toast" : "toast off"); };
        hooks.getCompletedCoin = [this](int n) { received.add("coin " + std::to_string(n)); };
        hooks.setHintAds = [this](int n) { received.add("hint " + std::to_string(n)); };
        hooks.setContinue = [this] { received.add("continue"); };
        ads->setHooks(hooks);
        ads->initAds();
        return ads;
    }
    // The extra 0.05 s carries the clock past the moment the network answers, so the result has
    // arrived when this returns.
    void waitForLoad() { advance(DesktopAdProvider::kDefaultLoadDelay + 0.05); }
    // Runs 0.2 s past the video's length, so the dismissal and the payout are handled too.
    void watchVideo() { advance(DesktopAdProvider::kDefaultVideoSeconds + 0.2); }
    // Trace events whose line holds every one of `parts`.
    static int countTrace(const char* kind, std::initializer_list<const char*> parts) {
        // The parts are plain text searched anywhere in the line, in any order. A line that holds
        // them all adds 1, any other adds 0, and an empty list of parts would count every event of
        // the kind.
        int n = 0;
        for (const auto& event : bw::Trace::getInstance()->events(kind)) {
            bool all = true;
            for (const char* part : parts) all = all && event.line.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }
    // Loads asked of the network (whatever it answered).
    static int cacheRequests() { return countTrace("ads", {"\"op\":\"cache\""}); }
    // The name is matched with both quotes, so m_adHint_1 would not also count m_adHint_10. The
    // temporary string lives until the return expression is finished, which keeps the c_str
    // pointer valid during the call.
    static int analytics(const char* event) {
        return countTrace("analytics", {("\"event\":\"" + std::string(event) + "\"").c_str()});
    }

    Received received;
};

TEST_F(ZoAdsManagerTest, LaunchRequestsOneVideoAndRequestsNeverDouble) {
    ZoAdsManager* ads = start();
    EXPECT_TRUE(ads->loadRequested);
    // Both calls come while the launch's request is still waiting for its answer, so neither may
    // reach the network.
    ads->loadAdReward();
    ads->loadAdReward();
    EXPECT_EQ(cacheRequests(), 1);
    waitForLoad();
    EXPECT_FALSE(ads->loadRequested);
    EXPECT_TRUE(ads->adReady);
    // Still one: a finished load does not ask for another while the video is waiting to be shown.
    EXPECT_EQ(cacheRequests(), 1);
}

TEST_F(ZoAdsManagerTest, WithNoVideoTheToastShowsOnceARequestAndOneLoadIsAsked) {
    bw::LogCapture log;
    ZoAdsManager* ads = start(AdsMode::Never);
    waitForLoad();  // the launch's request fails
    ASSERT_FALSE(ads->loadRequested);
    // Drops the launch's request from the trace, so the counts below start from zero.
    bw::Trace::getInstance()->clear();

    EXPECT_FALSE(ads->showAdReward(ZoAdsManager::kRewardContinue));
    // A refused request must not leave its kind behind, or a later payout could use it.
    EXPECT_EQ(ads->rewardKind, ZoAdsManager::kRewardNone);
    EXPECT_FALSE(ads->showAdReward(ZoAdsManager::kRewardContinue));
    EXPECT_EQ(received.calls, (std::vector<std::string>{"toast", "toast"}));
    // The first refusal asks for a load and the second finds that one still pending, so two toasts
    // go with a single request.
    EXPECT_EQ(cacheRequests(), 1);
    EXPECT_EQ(countTrace("ads", {"\"op\":\"show\""}), 0);
    waitForLoad();  // that one fails too: the next request asks again
    ads->showAdReward(ZoAdsManager::kRewardHintPop);
    EXPECT_EQ(cacheRequests(), 2);
    EXPECT_EQ(analytics("m_adHint_0"), 0);
    // The launch's load and the one asked for by the first refusal have failed by now. The third
    // is still pending and has logged nothing.
    EXPECT_EQ(log.count("no video for reward (no fill)"), 2);
}

// Per network mode: whether each of three requests in a row shows a video (else the toast).
struct ModeCase {
    // The mode is set for the whole run, and shown holds one expected answer per request, in
    // order.
    AdsMode mode;
    std::vector<bool> shown;
};

class ZoAdsManagerModeTest : public ZoAdsManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// Repeats wait, ask and watch for each expected answer. In Flaky mode load 1 is shown, load 2
// fails so the second request gives the toast and asks for load 3, and the third request shows
// that one.
TEST_P(ZoAdsManagerModeTest, AWatchedVideoPaysExactlyOnce) {
    bw::LogCapture log;  // failed loads say so
    ZoAdsManager* ads = start(GetParam().mode);
    const std::vector<bool>& shown = GetParam().shown;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Each round needs this wait, because the load asked for in the round before may not have
        // been answered yet.
        waitForLoad();
        received.calls.clear();
        EXPECT_EQ(ads->showAdReward(ZoAdsManager::kRewardContinue), shown[i]) << "request " << i;
        watchVideo();
        advance(1.0);  // nothing more arrives later
        // Comparing the whole list catches a second payout as well as a missing one.
        const std::vector<std::string> expected = {shown[i] ? "continue" : "toast"};
        EXPECT_EQ(received.calls, expected) << "request " << i;
        EXPECT_EQ(ads->rewardKind, ZoAdsManager::kRewardNone);
        EXPECT_FALSE(ads->adOnScreen);
        EXPECT_FALSE(bw::Director::getInstance()->isPaused());
    }
    // Adds up the true entries: 3 for Always, 0 for Never and 2 for Flaky. The event must be
    // logged once per video paid and not for a toast.
    int videos = 0;
    for (bool video : shown) videos += video;
    EXPECT_EQ(analytics("m_adContinue"), videos);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZoAdsManagerModeTest,
                         ::testing::Values(ModeCase{AdsMode::Always, {true, true, true}},
                                           ModeCase{AdsMode::Never, {false, false, false}},
                                           // loads 1, 3 and 5 succeed; 2 and 4 fail
                                           ModeCase{AdsMode::Flaky, {true, false, true}}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // These words become part of the test names, which Google Test allows
                             // to hold only letters, digits and underscores.
                             switch (info.param.mode) {
                             case AdsMode::Always: return std::string("Always");
                             case AdsMode::Never: return std::string("Never");
                             case AdsMode::Flaky: return std::string("Flaky");
                             }
                             // Needed because an enum variable may hold a value outside its listed
                             // names, and the function must still return something.
                             return std::string("Unknown");
                         });

TEST_F(ZoAdsManagerTest, TheGameAndItsSoundArePausedWhileTheVideoCoversTheScreen) {
    ZoAdsManager* ads = start();
    waitForLoad();
    // Started before the video so there is a playing sound whose state can be followed through the
    // pause and back.
    const int music = bw::AudioEngine::play("sound/bg1.mp3");
    ASSERT_TRUE(ads->showAdReward(ZoAdsManager::kRewardCoinBonus));
    EXPECT_FALSE(ads->adReady);
    runFrames(1);
    EXPECT_TRUE(ads->adOnScreen);
    EXPECT_TRUE(bw::Director::getInstance()->isPaused());
    EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Paused);
    // Stops half a second before the video's nominal end, when everything must still be paused and
    // unpaid.
    advance(DesktopAdProvider::kDefaultVideoSeconds - 0.5);
    EXPECT_TRUE(bw::Director::getInstance()->isPaused());
    EXPECT_TRUE(received.calls.empty()) << "nothing is paid before the video ends";

    // Goes 0.1 s past the nominal end, enough for the dismissal and the payout.
    advance(0.6);
    EXPECT_FALSE(ads->adOnScreen);
    EXPECT_FALSE(bw::Director::getInstance()->isPaused());
    EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Playing);
    EXPECT_EQ(received.calls, std::vector<std::string>{"coin 1"});
    EXPECT_TRUE(ads->loadRequested) << "the next video is requested at dismissal";
}

TEST_F(ZoAdsManagerTest, TwoDismissalCallInsResumeSoundAndEngineOnce) {
    ZoAdsManager* ads = start();
    waitForLoad();
    const int music = bw::AudioEngine::play("sound/bg1.mp3");
    // The call-ins are made by hand without showing a video, which fixes their order and lets the
    // game pause itself between the two dismissals.
    ads->onWillPresent("reward");
    ads->onWillDismiss("reward");
    EXPECT_FALSE(bw::Director::getInstance()->isPaused());
    EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Playing);
    // One request came from the launch and one from this dismissal. The count must stay at 2 when
    // the second dismissal arrives.
    EXPECT_EQ(cacheRequests(), 2);

    // The game pauses itself again before the second call-in arrives: it must stay paused.
    bw::Director::getInstance()->pause();
    ZoSoundManager::getInstance()->pauseAll();
    ads->onDidDismiss("reward");
    EXPECT_TRUE(bw::Director::getInstance()->isPaused());
    EXPECT_EQ(bw::AudioEngine::getState(music), bw::AudioState::Paused);
    EXPECT_EQ(cacheRequests(), 2);
    // A dismissal without a presented video does nothing either.
    ads->onWillDismiss("reward");
    EXPECT_TRUE(bw::Director::getInstance()->isPaused());
}

TEST_F(ZoAdsManagerTest, TheRewardCallInPaysOnTheMainThreadBetweenFrames) {
    ZoAdsManager* ads = start();
    // Set directly in place of showing a video, so only the path from the reward call-in to the
    // payout is tested.
    ads->rewardKind = ZoAdsManager::kRewardHintSkip;
    std::thread network([ads] { ads->onRewardEarned("reward", "coin", 1); });
    // Joined before the checks, so the call-in has fully returned and the empty list shows that
    // the payout is waiting for a frame, not that the thread was slow.
    network.join();
    EXPECT_TRUE(received.calls.empty());
    EXPECT_EQ(ads->rewardKind, ZoAdsManager::kRewardHintSkip);
    runFrames(1);
    EXPECT_EQ(received.calls, std::vector<std::string>{"hint 2"});
    ASSERT_EQ(received.threads.size(), 1u);
    // The hook must run on the thread that drives the frames, which here is the test's own, and
    // not on the network thread.
    EXPECT_EQ(received.threads[0], std::this_thread::get_id());
    // Another call-in for the same video finds nothing left to pay.
    ads->onRewardEarned("reward", "coin", 1);
    runFrames(1);
    EXPECT_EQ(received.calls.size(), 1u);
}

// Calls the payout directly for each kind. Kind 0 pays a coin without an event, kinds 1 and 2 pass
// their own number as the hint but log a suffix one lower, and 4 and -1 pay and log nothing. The
// kind is reset in every case, known or not.
TEST_F(ZoAdsManagerTest, EachKindPaysItsRewardAndLogsItsEvent) {
    struct Case {
        int kind;
        const char* paid;   // empty: nothing
        const char* event;  // empty: none
    };
    const Case cases[] = {
        {0, "coin 1", ""},          {1, "hint 1", "m_adHint_0"}, {2, "hint 2", "m_adHint_1"},
        {3, "continue", "m_adContinue"}, {4, "", ""},          {-1, "", ""},
    };
    ZoAdsManager* ads = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        received.calls.clear();
        // Cleared with the recorded calls for every row, so the counts below belong to this kind
        // alone.
        bw::Trace::getInstance()->clear();
        ads->rewardKind = c.kind;
        ads->getAdReward();
        EXPECT_EQ(received.calls, *c.paid ? std::vector<std::string>{c.paid} : std::vector<std::string>{});
        const auto events = bw::Trace::getInstance()->events("analytics");
        // Ends the test on a wrong count, so events[0] below is read only when there is exactly
        // one event.
        ASSERT_EQ(events.size(), *c.event ? 1u : 0u);
        if (*c.event) {
            EXPECT_EQ(analytics(c.event), 1) << events[0].line;
        }
        EXPECT_EQ(ads->rewardKind, ZoAdsManager::kRewardNone);
    }
}

TEST_F(ZoAdsManagerTest, WithoutAScreenToPayIntoARewardOrShowTheToastALineIsLogged) {
    bw::LogCapture log;
    bw::settings().adsMode = AdsMode::Never;
    // The fixture's start() is not used because it would set the hooks, and this test needs a
    // manager that has none.
    ZoAdsManager* ads = ZoAdsManager::getInstance();
    ads->initAds();
    waitForLoad();
    ads->rewardKind = ZoAdsManager::kRewardContinue;
    ads->getAdReward();
    EXPECT_TRUE(log.contains("continue"));
    // The launch's load has failed in Never mode, so this request has to take the toast path.
    EXPECT_FALSE(ads->showAdReward(ZoAdsManager::kRewardHintPop));
    EXPECT_TRUE(log.contains("toast"));
}

TEST_F(ZoAdsManagerTest, CallInsForOtherPlacementsAreIgnored) {
    ZoAdsManager* ads = start();
    ads->onLoaded("banner");
    EXPECT_FALSE(ads->adReady);
    // The launch's own request is still unanswered, and a banner failure must not mark it as
    // finished.
    ads->onFailedToLoad("banner", "no fill");
    EXPECT_TRUE(ads->loadRequested);
    ads->onWillPresent("banner");
    EXPECT_FALSE(ads->adOnScreen);
    EXPECT_FALSE(bw::Director::getInstance()->isPaused());
    // Now a reward video is on screen, so the banner's dismissal must neither clear the flag nor
    // resume the game.
    ads->onWillPresent("reward");
    ads->onDidDismiss("banner");
    EXPECT_TRUE(ads->adOnScreen);
    EXPECT_TRUE(bw::Director::getInstance()->isPaused());
}

}  // namespace
