#include "engine/ads/RewardedAdProvider.h"

#include "engine/ads/DesktopAdProvider.h"
#include "engine/base/World.h"
#include "engine/base/Settings.h"

namespace bw {
namespace {

std::unique_ptr<RewardedAdProvider>& activeProvider() {
    static std::unique_ptr<RewardedAdProvider> provider;
    return provider;
}

void install(std::unique_ptr<RewardedAdProvider> provider) {
    registerReset("ads", [] { activeProvider().reset(); });
    activeProvider() = std::move(provider);
}

}  // namespace

RewardedAdProvider& rewardedAds() {
    if (!activeProvider()) install(std::make_unique<DesktopAdProvider>(settings().adsMode));
    return *activeProvider();
}

void setRewardedAdProvider(std::unique_ptr<RewardedAdProvider> provider) {
    if (provider) install(std::move(provider));
}

}  // namespace bw
