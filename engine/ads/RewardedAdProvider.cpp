/*
 * Picks the ad provider used by default: the desktop simulation, in the mode the settings hold.
 */
#include "engine/ads/RewardedAdProvider.h"

#include "engine/ads/DesktopAdProvider.h"
#include "engine/base/Settings.h"

namespace bw {

std::unique_ptr<RewardedAdProvider> RewardedAdProvider::createInstance() {
    return std::make_unique<DesktopAdProvider>(settings().adsMode);
}

}  // namespace bw
