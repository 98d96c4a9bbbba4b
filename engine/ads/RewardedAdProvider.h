#pragma once
// Rewarded video ads: the operations a rewarded-video network offers (listener, init,
// cache, availability, show) and the call-ins it makes back. The game talks to whichever
// provider is active; on the desktop that is a simulated network (DesktopAdProvider).
#include "engine/base/Singleton.h"
#include <memory>
#include <string>

namespace bw {

// What an ad network tells the game. All call-ins arrive on the main thread except
// onRewardEarned, which (as with real networks) may come from any thread: hand its work to
// EngineLoop::runOnMainThread.
class RewardedAdListener {
public:
    virtual ~RewardedAdListener() = default;
    // A video for `placement` is loaded and can be shown.
    virtual void onLoaded(const std::string& placement) {}
    // Loading a video for `placement` failed; `error` says why.
    virtual void onFailedToLoad(const std::string& placement, const std::string& error) {}
    // The video is about to cover the screen.
    virtual void onWillPresent(const std::string& placement) {}
    // The video is about to close / has closed.
    virtual void onWillDismiss(const std::string& placement) {}
    virtual void onDidDismiss(const std::string& placement) {}
    // The viewer earned the reward. May be called on a worker thread.
    virtual void onRewardEarned(const std::string& placement, const std::string& currency, int amount) {}
    // The viewer left the app from the video (a click-through).
    virtual void onLeaveApp(const std::string& placement) {}
};

// The active provider is RewardedAdProvider::getInstance(): made on first use (the desktop
// simulation in the mode of settings().adsMode) and torn down with the world; a platform
// build installs its own network with setInstance().
class RewardedAdProvider : public Singleton<RewardedAdProvider> {
public:
    virtual ~RewardedAdProvider() = default;
    static std::unique_ptr<RewardedAdProvider> createInstance();
    // Where call-ins go (not owned; null silences them).
    virtual void setListener(RewardedAdListener* listener) = 0;
    // Starts the network; cache() before init() fails its load.
    virtual void init() = 0;
    // Requests a video for `placement`; the answer is onLoaded or onFailedToLoad.
    virtual void cache(const std::string& placement) = 0;
    // True when a loaded video of `placement` is waiting to be shown.
    virtual bool isAvailable(const std::string& placement) = 0;
    // Plays the loaded video of `placement` full screen; ignored (one log line) when none
    // is loaded or a video is already playing.
    virtual void show(const std::string& placement) = 0;
};

}  // namespace bw
