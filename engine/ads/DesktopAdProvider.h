#pragma once
// A simulated rewarded-video network for the desktop and tests. Loads finish after a short
// virtual delay; a shown video covers the screen with a countdown overlay and then, in a
// real network's order, calls will-present, reward (from a worker thread), will-dismiss
// and did-dismiss. Its timers run on the engine scheduler and keep going while the
// Director is paused (the game pauses itself while a video plays).
#include <memory>
#include <string>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/RewardedAdProvider.h"
#include "engine/base/Settings.h"

namespace bw {

class DesktopAdProvider : public RewardedAdProvider {
public:
    static constexpr double kDefaultLoadDelay = 0.5;     // virtual seconds per load
    static constexpr double kDefaultVideoSeconds = 3.0;  // virtual seconds per video
    // What a finished video pays.
    static constexpr const char* kRewardCurrency = "coin";
    static constexpr int kRewardAmount = 1;

    // Always: every load succeeds; Never: every load fails; Flaky: every second load fails
    // (the first succeeds). A null overlay shows the scene overlay.
    explicit DesktopAdProvider(AdsMode mode, std::unique_ptr<AdOverlay> overlay = nullptr);
    ~DesktopAdProvider() override;

    void setListener(RewardedAdListener* listener) override;
    void init() override;
    void cache(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    void show(const std::string& placement) override;

    void setLoadDelay(double seconds);
    void setVideoSeconds(double seconds);
    // True while a video covers the screen.
    bool isShowing() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace bw
