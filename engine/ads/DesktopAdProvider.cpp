/*
 * Simulates a rewarded-ad network with timers instead of real ads. A placement moves from pending
 * to loaded through cache(), and show() then uses it up and plays one video, counted down by a
 * scheduled tick that ends in the reward and dismissal calls. All of this lives in one State
 * object shared by the public methods and the timers. Listener calls set off by cache() and show()
 * go through runOnMainThread or the scheduler. init() must run before cache(), or the request is
 * reported as failed.
 */
#include "engine/ads/DesktopAdProvider.h"

#include <cmath>
#include <set>
#include <thread>

#include "engine/ads/AdOverlay.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace bw {
namespace {

constexpr const char* kVideoKey = "ads-video";
constexpr double kTimeEpsilon = 1e-6;

// One key per placement lets loads of different placements run side by side.
std::string loadKey(const std::string& placement) { return "ads-load:" + placement; }

// Rounds up, so 4.2 seconds show as 5. The epsilon keeps float drift from adding a second:
// 5.0000005 gives 5, not 6.
int wholeSecondsLeft(double remaining) { return static_cast<int>(std::ceil(remaining - kTimeEpsilon)); }

TraceFields adFields(const char* op, const std::string& placement) {
    return TraceFields().add("op", op).add("placement", placement);
}

}  // namespace

// Everything the provider knows; scheduled timers and queued call-ins hold it weakly, so a
// provider destroyed meanwhile leaves them with nothing to do.
struct DesktopAdProvider::State {
    AdsMode mode = AdsMode::Always;
    std::unique_ptr<AdOverlay> overlay;
    // Not owned: the listener must outlive its use here or be cleared with setListener(nullptr).
    RewardedAdListener* listener = nullptr;
    bool initialized = false;
    double loadDelay = kDefaultLoadDelay;
    double videoSeconds = kDefaultVideoSeconds;
    std::set<std::string> pending;
    std::set<std::string> loaded;
    int loadsFinished = 0;
    std::string showing;  // placement of the video on screen; empty when none
    double remaining = 0;

    void finishLoad(const std::string& placement);
    void tickVideo(float dt);
    void finishVideo();
};

void DesktopAdProvider::State::finishLoad(const std::string& placement) {
    // Cleared before the listener is told, so a retry from onFailedToLoad starts a new load
    // instead of being dropped as pending.
    pending.erase(placement);
    ++loadsFinished;
    // Flaky fails every second finished load, counted over all placements together: the 1st
    // succeeds, the 2nd fails, the 3rd succeeds.
    bool fails = mode == AdsMode::Never || (mode == AdsMode::Flaky && loadsFinished % 2 == 0);
    if (fails) {
        const std::string error = "no fill";
        trace("ads", adFields("onFailedToLoad", placement).add("error", error));
        if (listener) listener->onFailedToLoad(placement, error);
        return;
    }
    loaded.insert(placement);
    trace("ads", adFields("onLoaded", placement));
    if (listener) listener->onLoaded(placement);
}

void DesktopAdProvider::State::tickVideo(float dt) {
    remaining -= dt;
    if (remaining > kTimeEpsilon) {
        if (overlay) overlay->updateCountdown(wholeSecondsLeft(remaining));
        return;
    }
    // Must come before finishVideo(): onDidDismiss may call show(), which schedules the next video
    // under the same key, and unscheduling afterwards would cancel that one.
    EngineLoop::getInstance()->getScheduler().unschedule(kVideoKey);
    finishVideo();
}

void DesktopAdProvider::State::finishVideo() {
    // A copy, because showing is cleared before the last listener call.
    const std::string placement = showing;
    // Networks confirm the reward on a thread of their own; it is waited for here so the
    // call-ins keep a network's order: reward before dismissal.
    RewardedAdListener* target = listener;
    // Captures copies and touches no State from the other thread. The calling thread is blocked in
    // join() meanwhile, so onRewardEarned must not wait for it.
    std::thread worker([target, placement] {
        trace("ads", adFields("onRewardEarned", placement)
                         .add("currency", kRewardCurrency)
                         .add("amount", kRewardAmount)
                         .add("thread", "worker"));
        if (target) target->onRewardEarned(placement, kRewardCurrency, kRewardAmount);
    });
    worker.join();
    trace("ads", adFields("onWillDismiss", placement));
    if (listener) listener->onWillDismiss(placement);
    if (overlay) overlay->hide();
    // Cleared before onDidDismiss, so the listener can show another loaded video from there; in
    // the earlier calls show() still reports busy.
    showing.clear();
    trace("ads", adFields("onDidDismiss", placement));
    if (listener) listener->onDidDismiss(placement);
}

DesktopAdProvider::DesktopAdProvider(AdsMode mode, std::unique_ptr<AdOverlay> overlay)
    : state_(std::make_shared<State>()) {
    state_->mode = mode;
    // A null overlay selects the scene-based one; pass a NullAdOverlay to show nothing.
    state_->overlay = overlay ? std::move(overlay) : makeSceneAdOverlay();
}

DesktopAdProvider::~DesktopAdProvider() = default;

void DesktopAdProvider::setListener(RewardedAdListener* listener) {
    trace("ads", TraceFields().add("op", "setListener").add("set", listener != nullptr));
    state_->listener = listener;
}

void DesktopAdProvider::init() {
    trace("ads", TraceFields().add("op", "init"));
    state_->initialized = true;
}

void DesktopAdProvider::cache(const std::string& placement) {
    State& s = *state_;
    std::weak_ptr<State> weak = state_;
    if (!s.initialized) {
        trace("ads", adFields("cache", placement).add("result", "not initialized"));
        log(LogLevel::Warn, "ads: cache(%s) before init", placement.c_str());
        EngineLoop::getInstance()->runOnMainThread([weak, placement] {
            auto state = weak.lock();
            if (!state) return;
            trace("ads", adFields("onFailedToLoad", placement).add("error", "not initialized"));
            if (state->listener) state->listener->onFailedToLoad(placement, "not initialized");
        });
        return;
    }
    if (s.pending.count(placement)) {
        trace("ads", adFields("cache", placement).add("result", "pending"));
        return;
    }
    if (s.loaded.count(placement)) {
        // Already loaded: confirm it again, as networks do, without a new load.
        trace("ads", adFields("cache", placement).add("result", "loaded"));
        EngineLoop::getInstance()->runOnMainThread([weak, placement] {
            auto state = weak.lock();
            // Checked again because the video may have been shown, and so used up, before this
            // call-in runs.
            if (!state || !state->loaded.count(placement)) return;
            trace("ads", adFields("onLoaded", placement));
            if (state->listener) state->listener->onLoaded(placement);
        });
        return;
    }
    trace("ads", adFields("cache", placement).add("result", "loading"));
    s.pending.insert(placement);
    const std::string key = loadKey(placement);
    // One-shot: the call-in may ask for another load under this key.
    EngineLoop::getInstance()->getScheduler().scheduleOnce(
        [weak, placement](float) {
            if (auto state = weak.lock()) state->finishLoad(placement);
        },
        static_cast<float>(s.loadDelay), key, /*pausable=*/false);
}

bool DesktopAdProvider::isAvailable(const std::string& placement) {
    bool available = state_->loaded.count(placement) > 0;
    trace("ads", adFields("isAvailable", placement).add("result", available));
    return available;
}

void DesktopAdProvider::show(const std::string& placement) {
    State& s = *state_;
    if (!s.showing.empty()) {
        trace("ads", adFields("show", placement).add("result", "busy"));
        log(LogLevel::Warn, "ads: show(%s) while a video is playing; ignored", placement.c_str());
        return;
    }
    if (!s.loaded.count(placement)) {
        trace("ads", adFields("show", placement).add("result", "not loaded"));
        log(LogLevel::Warn, "ads: show(%s) without a loaded video; ignored", placement.c_str());
        return;
    }
    trace("ads", adFields("show", placement).add("result", "playing"));
    s.loaded.erase(placement);  // a video is shown once; the next one needs a new cache()
    s.showing = placement;
    // Copied at the start, so setVideoSeconds() affects only later videos.
    s.remaining = s.videoSeconds;
    if (s.overlay) s.overlay->show(placement, wholeSecondsLeft(s.remaining));
    std::weak_ptr<State> weak = state_;
    // Networks announce the presentation asynchronously, from the next frame on.
    EngineLoop::getInstance()->runOnMainThread([weak, placement] {
        auto state = weak.lock();
        if (!state) return;
        trace("ads", adFields("onWillPresent", placement));
        if (state->listener) state->listener->onWillPresent(placement);
    });
    EngineLoop::getInstance()->getScheduler().schedule(
        [weak](float dt) {
            // Holding the lock keeps State alive through the tick even if a listener destroys the
            // provider.
            if (auto state = weak.lock()) {
                state->tickVideo(dt);
            } else {
                // This timer repeats, so once the provider is gone it has to remove itself.
                EngineLoop::getInstance()->getScheduler().unschedule(kVideoKey);
            }
        },
        0, kVideoKey, /*pausable=*/false);
}

// Zero, negative and NaN values all become 0; loads already scheduled keep their delay.
void DesktopAdProvider::setLoadDelay(double seconds) { state_->loadDelay = seconds > 0 ? seconds : 0; }

void DesktopAdProvider::setVideoSeconds(double seconds) { state_->videoSeconds = seconds > 0 ? seconds : 0; }

bool DesktopAdProvider::isShowing() const { return !state_->showing.empty(); }

}  // namespace bw
