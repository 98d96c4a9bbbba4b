// The simulated rewarded-video network: load delay and modes, the order and threads of
// call-ins around a shown video, the overlay, and misuse.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/DesktopAdProvider.h"
#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

const std::string kPlacement = "reward";

// Records call-ins; behaves like a game: pauses the Director while a video covers it and
// hands the reward to the main thread.
class RecordingListener : public RewardedAdListener {
public:
    void onLoaded(const std::string& p) override { add("loaded " + p); }
    void onFailedToLoad(const std::string& p, const std::string& error) override { add("failed " + p + ": " + error); }
    void onWillPresent(const std::string& p) override {
        add("willPresent " + p);
        // Pausing here means that the rest of the video has to run on a clock the Director's pause
        // does not stop.
        Director::getInstance()->pause();
    }
    void onWillDismiss(const std::string& p) override { add("willDismiss " + p); }
    void onDidDismiss(const std::string& p) override {
        add("didDismiss " + p);
        Director::getInstance()->resume();
    }
    void onRewardEarned(const std::string& p, const std::string& currency, int amount) override {
        add("reward " + p + " " + currency + " " + std::to_string(amount));
        // add() has released the mutex by now. Taking the lock before calling it would deadlock,
        // as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex);
        rewardThreads.push_back(std::this_thread::get_id());
        // Only the main thread changes payouts, in a later frame, so that counter needs no lock.
        // The listener has to live until the queued call has run.
        Director::getInstance()->runOnMainThread([this] { ++payouts; });
    }
    // Empties the log as it returns it, so each check sees just the call-ins since the previous
    // take().
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    // Guards calls and rewardThreads, since the reward arrives on a worker thread while the other
    // call-ins may be read or written on the main one.
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> rewardThreads;
    int payouts = 0;

private:
    void add(std::string call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
};

class DesktopAdProviderTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
    }
    // The listener is set before init(), so no call-in can be missed. It is a fixture member and
    // outlives the provider that a test holds locally.
    std::unique_ptr<DesktopAdProvider> makeProvider(AdsMode mode = AdsMode::Always) {
        auto provider = std::make_unique<DesktopAdProvider>(mode);
        provider->setListener(&listener);
        provider->init();
        return provider;
    }
    // Caches and waits out the load.
    void load(DesktopAdProvider& ads) {
        ads.cache(kPlacement);
        // Exactly the load delay, after which the result has been reported, whether it is a loaded
        // video or a failure.
        advance(DesktopAdProvider::kDefaultLoadDelay);
    }
    // Null when no video is on screen, which the tests use to tell that the overlay has gone.
    Node* overlay() const { return Director::getInstance()->getRunningScene()->getChildByName(kAdOverlayName); }

    RecordingListener listener;
};

TEST_F(DesktopAdProviderTest, LoadFinishesAfterHalfAVirtualSecondEvenWhileTheDirectorIsPaused) {
    auto ads = makeProvider();
    Director::getInstance()->pause();
    ads->cache(kPlacement);
    ads->cache(kPlacement);  // a second request while one is pending adds nothing
    // The delay of 0.5 s is 30 frames, so 29 must bring nothing and the next one the call-in.
    runFrames(29);
    EXPECT_TRUE(listener.take().empty());
    EXPECT_FALSE(ads->isAvailable(kPlacement));
    runFrames(1);
    EXPECT_EQ(listener.take(), std::vector<std::string>{"loaded reward"});
    EXPECT_TRUE(ads->isAvailable(kPlacement));
    // If the second request had been queued, its own "loaded" would turn up within this extra
    // second.
    runFrames(60);
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(DesktopAdProviderTest, ModeDecidesWhichLoadsFail) {
    struct Case { AdsMode mode; std::vector<bool> loads; };
    const Case cases[] = {
        {AdsMode::Always, {true, true, true, true}},
        {AdsMode::Never, {false, false, false, false}},
        {AdsMode::Flaky, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        // A new provider for each mode makes Flaky start from its first load: it succeeds, then
        // fails, and so on in turn.
        auto ads = makeProvider(c.mode);
        for (size_t i = 0; i < c.loads.size(); ++i) {
            load(*ads);
            auto calls = listener.take();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], c.loads[i] ? "loaded reward" : "failed reward: no fill") << "load " << i;
            EXPECT_EQ(ads->isAvailable(kPlacement), c.loads[i]);
            if (c.loads[i]) {
                ads->show(kPlacement);  // use it up so the next cache loads anew
                advance(DesktopAdProvider::kDefaultVideoSeconds + 0.1);
                // Drops the call-ins of the shown video, so that the next round's check for
                // exactly one call counts only the load.
                listener.take();
            }
        }
    }
}

TEST_F(DesktopAdProviderTest, ShownVideoPresentsPaysFromAWorkerThreadOnceThenDismisses) {
    auto ads = makeProvider();
    load(*ads);
    listener.take();
    ads->show(kPlacement);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getChildByName<Label>("Text_AdVideo")->getString(), "video");
    // The label belongs to the overlay, so this pointer is good only until the video is dismissed.
    auto* countdown = overlay()->getChildByName<Label>("Text_AdCountdown");
    EXPECT_EQ(countdown->getString(), "3");

    // The overlay is up as soon as show() returns, but the listener hears of it one frame later.
    runFrames(1);
    EXPECT_EQ(listener.take(), std::vector<std::string>{"willPresent reward"});
    EXPECT_TRUE(Director::getInstance()->isPaused());
    // Now 61 frames have passed since show(), just over one second, so the countdown has gone from
    // 3 to 2.
    runFrames(60);
    EXPECT_EQ(countdown->getString(), "2");
    // That makes 1 + 60 + 118 = 179 frames. The video lasts 3 s, or 180 frames, so it is still
    // playing here and ends with the next one.
    runFrames(118);
    EXPECT_TRUE(listener.take().empty());
    EXPECT_TRUE(ads->isShowing());

    runFrames(1);  // 3 s after show, although the game paused the Director
    // The reward comes before both dismiss calls, and all three arrive within the same frame.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"reward reward coin 1", "willDismiss reward",
                                                         "didDismiss reward"}));
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_EQ(listener.rewardThreads.size(), 1u);
    EXPECT_NE(listener.rewardThreads[0], std::this_thread::get_id());
    EXPECT_EQ(listener.payouts, 0);  // handed to the main thread, paid next frame
    // Two more seconds would reveal a second payout or a late call-in.
    runFrames(120);
    EXPECT_EQ(listener.payouts, 1);
    EXPECT_TRUE(listener.take().empty());
    EXPECT_EQ(listener.rewardThreads.size(), 1u);
}

TEST_F(DesktopAdProviderTest, OverlayTakesTouchesMeantForTheGameUnderIt) {
    auto ads = makeProvider();
    load(*ads);
    Node* layer = Director::getInstance()->getRunningScene()->addChild(Layer::create());
    int gameTouches = 0;
    TouchListener game;
    game.onTouchBegan = [&](Touch*, Event*) { ++gameTouches; return true; };
    // The game registers first and claims every touch that reaches it, so the overlay has to be
    // served ahead of it.
    Director::getInstance()->getEventDispatcher().addLayerTouchListener(layer, game);

    ads->show(kPlacement);
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, 1, {540, 960});
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Ended, 1, {540, 960});
    EXPECT_EQ(gameTouches, 0);
    advance(DesktopAdProvider::kDefaultVideoSeconds + 0.1);
    // The same point as before now reaches the game. This shows that the overlay stopped taking
    // touches when it closed, and that the zero above was not a plain miss.
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, 2, {540, 960});
    EXPECT_EQ(gameTouches, 1);
}

TEST_F(DesktopAdProviderTest, ShownVideoIsNotAvailableAgainUntilTheNextCache) {
    auto ads = makeProvider();
    load(*ads);
    ads->show(kPlacement);
    // Availability ends when the video starts, not when it has finished.
    EXPECT_FALSE(ads->isAvailable(kPlacement));
    advance(DesktopAdProvider::kDefaultVideoSeconds + 0.1);
    EXPECT_FALSE(ads->isAvailable(kPlacement));
    load(*ads);
    EXPECT_TRUE(ads->isAvailable(kPlacement));
}

TEST_F(DesktopAdProviderTest, SecondShowWhileAVideoPlaysIsIgnoredWithALogLine) {
    auto ads = makeProvider();
    load(*ads);
    ads->cache(kPlacement);
    advance(1);  // a second video loaded behind the first does not make show() re-entrant
    listener.take();
    ads->show(kPlacement);
    LogCapture capture;
    ads->show(kPlacement);
    EXPECT_EQ(capture.count("while a video is playing"), 1);
    // Three video lengths leave room for a second video, so one set of call-ins proves that the
    // ignored show() was not queued for later.
    advance(DesktopAdProvider::kDefaultVideoSeconds * 3);
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"willPresent reward", "reward reward coin 1",
                                                         "willDismiss reward", "didDismiss reward"}));
    EXPECT_EQ(listener.payouts, 1);
}

TEST_F(DesktopAdProviderTest, MisuseIsReportedAndHarmless) {
    // Built by hand, because makeProvider() would call init().
    DesktopAdProvider ads(AdsMode::Always);
    ads.setListener(&listener);
    LogCapture capture;
    ads.cache(kPlacement);  // before init
    ads.show(kPlacement);   // nothing loaded
    runFrames(60);
    // Only the early cache() reaches the listener. The show() without a video leaves a log line
    // and opens no overlay.
    EXPECT_EQ(listener.take(), std::vector<std::string>{"failed reward: not initialized"});
    EXPECT_EQ(capture.count("before init"), 1);
    EXPECT_EQ(capture.count("without a loaded video"), 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DesktopAdProviderTest, EveryCallAndCallInIsTraced) {
    auto ads = makeProvider(AdsMode::Flaky);
    load(*ads);
    // Called just for the trace event it leaves; the result does not matter.
    ads->isAvailable(kPlacement);
    ads->show(kPlacement);
    advance(DesktopAdProvider::kDefaultVideoSeconds + 0.1);
    // The second load of a Flaky provider fails, which gives the trace its onFailedToLoad at the
    // end.
    load(*ads);
    std::vector<std::string> ops;
    for (const auto& e : Trace::getInstance()->events("ads")) {
        size_t at = e.line.find("\"op\":\"");
        ASSERT_NE(at, std::string::npos) << e.line;
        // The marker is 6 characters long. For "op":"show" found at 0, the value starts at 6 and
        // its closing quote is at 10, so the length is 10 - 0 - 6 = 4.
        ops.push_back(e.line.substr(at + 6, e.line.find('"', at + 6) - at - 6));
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"setListener", "init", "cache", "onLoaded", "isAvailable", "show",
                                             "onWillPresent", "onRewardEarned", "onWillDismiss", "onDidDismiss",
                                             "cache", "onFailedToLoad"}));
}

TEST_F(DesktopAdProviderTest, ActiveProviderFollowsTheAdsSettingAndIsRebuiltWithTheWorld) {
    // Set before the first getInstance() of this test, as the provider takes its mode from the
    // setting when it is built.
    settings().adsMode = AdsMode::Never;
    RewardedAdProvider& ads = *RewardedAdProvider::getInstance();
    ads.setListener(&listener);
    ads.init();
    load(static_cast<DesktopAdProvider&>(ads));
    EXPECT_EQ(listener.take(), std::vector<std::string>{"failed reward: no fill"});

    settings().adsMode = AdsMode::Always;
    // The reset ends the old provider, so its reference must not be used again. The setting
    // survives, while the scene, the listener and init() have to be set up anew.
    resetWorld();
    Director::getInstance()->runWithScene(Scene::create());
    RewardedAdProvider& fresh = *RewardedAdProvider::getInstance();
    fresh.setListener(&listener);
    fresh.init();
    fresh.cache(kPlacement);
    advance(DesktopAdProvider::kDefaultLoadDelay);
    EXPECT_EQ(listener.take(), std::vector<std::string>{"loaded reward"});
}

}  // namespace
}  // namespace bw
