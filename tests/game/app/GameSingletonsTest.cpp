// The game's managers are process-wide, yet each test gets new ones from the world reset.
#include <gtest/gtest.h>

#include "app/AnalyticsManager.h"
#include "data/DataManager.h"
#include "data/NetworkManager.h"
#include "engine/base/World.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"
#include "support/TestWorld.h"

namespace {

// Creates each manager, resets the world and checks that none of them is left.
class GameSingletons : public bw::test::WorldTest {};

TEST_F(GameSingletons, EveryManagerIsRebuiltByTheReset) {
    // The returned managers are not used: these calls only make sure that there is an instance to
    // remove. Without them the checks after the reset would pass even if it did nothing.
    DataManager::getInstance();
    NetworkManager::getInstance();
    ZoSoundManager::getInstance();
    ZoTextManager::getInstance();
    ZoAdsManager::getInstance();
    AnalyticsManager::getInstance();
    bw::resetWorld();
    EXPECT_FALSE(DataManager::hasInstance());
    EXPECT_FALSE(NetworkManager::hasInstance());
    EXPECT_FALSE(ZoSoundManager::hasInstance());
    EXPECT_FALSE(ZoTextManager::hasInstance());
    EXPECT_FALSE(ZoAdsManager::hasInstance());
    EXPECT_FALSE(AnalyticsManager::hasInstance());
}

}  // namespace
