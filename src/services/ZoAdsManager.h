#pragma once
// Rewarded videos: keeps one "reward" video loaded, shows it when a screen asks, pauses the
// game and its sound while it covers the screen, and pays the requested reward once the
// network confirms it. docs/services.md describes the flow and the reward hooks.
#include "engine/base/Singleton.h"
#include <functional>
#include <string>

#include "engine/ads/RewardedAdProvider.h"

class ZoAdsManager : public bw::Singleton<ZoAdsManager>, public bw::RewardedAdListener {
public:
    ~ZoAdsManager() override = default;
    // The placement every request uses.
    static constexpr const char* kPlacement = "reward";

    // Reward kinds a screen asks for.
    static constexpr int kRewardCoinBonus = 0;
    static constexpr int kRewardHintPop = 1;
    static constexpr int kRewardHintSkip = 2;
    static constexpr int kRewardContinue = 3;
    static constexpr int kRewardNone = -1;

    // Where the no-ads toast and the rewards go. The game scene fills these in; an empty
    // hook logs one line instead (nothing to pay into yet).
    struct Hooks {
        std::function<void(bool)> showToast;        // GameScene::showToast
        std::function<void(int)> getCompletedCoin;  // InGameLayer::getCompletedCoin
        std::function<void(int)> setHintAds;        // InGameLayer::setHintAds
        std::function<void()> setContinue;          // InGameLayer::setContinue
    };


    ZoAdsManager(const ZoAdsManager&) = delete;
    ZoAdsManager& operator=(const ZoAdsManager&) = delete;

    // Becomes the network's listener, starts it and requests the first video.
    void initAds();
    // Requests a video unless a request is already pending.
    void loadAdReward();
    // Shows a video that will pay `kind` and returns true; with none ready shows the no-ads
    // toast, requests a video and returns false.
    bool showAdReward(int kind);
    // Pauses the engine.
    void setAdRewardOK();
    // Resumes the engine and requests the next video.
    void setAdRewardCancel();
    // Pays the reward of rewardKind (main thread only) and clears it.
    void getAdReward();

    // Replaces the hooks the toast and the rewards go through.
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    const Hooks& getHooks() const { return hooks_; }

    // Call-ins of the ad network.
    void onLoaded(const std::string& placement) override;
    void onFailedToLoad(const std::string& placement, const std::string& error) override;
    void onWillPresent(const std::string& placement) override;
    void onWillDismiss(const std::string& placement) override;
    void onDidDismiss(const std::string& placement) override;
    void onRewardEarned(const std::string& placement, const std::string& currency, int amount) override;
    void onLeaveApp(const std::string& placement) override {}

    bool loadRequested = false;     // a load is pending (requested and not failed yet)
    bool adReady = false;           // a loaded video has not been shown yet
    int rewardKind = kRewardNone;   // what the current video pays
    bool adOnScreen = false;        // a video covers the game

private:
    friend bw::Singleton<ZoAdsManager>;
    ZoAdsManager() = default;
    // Both dismissal call-ins end here; only the first for a video does anything.
    void dismissed(const std::string& placement);

    Hooks hooks_;
};
