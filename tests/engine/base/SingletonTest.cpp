// One instance per process, rebuilt by resetWorld(): every engine service starts each test
// new, the resource root and search paths included.
#include <gtest/gtest.h>

#include "engine/ads/RewardedAdProvider.h"
#include "engine/analytics/Analytics.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Singleton.h"
#include "engine/base/World.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// A small service that counts its constructions, so a test can tell a rebuilt instance from one
// that was kept.
class Counter : public Singleton<Counter> {
public:
    int value = 0;
    // Static, so it outlives the instances and resetWorld() does not clear it; a test that counts
    // must set it to 0 first.
    static inline int made = 0;

private:
    // The constructor is private, so the base template needs this friendship to build the
    // instance.
    friend Singleton<Counter>;
    Counter() { ++made; }
};

class Singletons : public test::WorldTest {};

TEST_F(Singletons, OneInstanceUntilTheWorldIsResetThenANewOne) {
    Counter::made = 0;
    Counter::getInstance()->value = 7;
    EXPECT_EQ(Counter::getInstance()->value, 7);
    EXPECT_EQ(Counter::made, 1);
    resetWorld();
    // This has to come before the next getInstance(), which would build a new instance and hide
    // whether the reset dropped the old one.
    EXPECT_FALSE(Counter::hasInstance());
    EXPECT_EQ(Counter::getInstance()->value, 0);
    EXPECT_EQ(Counter::made, 2);
}

TEST_F(Singletons, SetInstanceReplacesTheInstanceAndTheResetStillDropsIt) {
    Counter::made = 0;
    Counter::getInstance()->value = 1;
    Counter::setInstance(nullptr);
    EXPECT_FALSE(Counter::hasInstance());
    EXPECT_EQ(Counter::getInstance()->value, 0);
    // Setting nullptr builds nothing: one construction came from the first getInstance() and the
    // second from the call just above.
    EXPECT_EQ(Counter::made, 2);
    resetWorld();
    EXPECT_FALSE(Counter::hasInstance());
}

TEST_F(Singletons, EveryEngineServiceIsRebuiltByTheReset) {
    // Each service is brought into being first; without these calls the checks after the reset
    // would pass even if it dropped nothing.
    FileUtils::getInstance();
    HttpClient::getInstance();
    TextureCache::getInstance();
    FontCache::getInstance();
    KeyValueStore::getInstance();
    Analytics::getInstance();
    RewardedAdProvider::getInstance();
    resetWorld();
    EXPECT_FALSE(FileUtils::hasInstance());
    EXPECT_FALSE(HttpClient::hasInstance());
    EXPECT_FALSE(TextureCache::hasInstance());
    EXPECT_FALSE(FontCache::hasInstance());
    EXPECT_FALSE(KeyValueStore::hasInstance());
    EXPECT_FALSE(Analytics::hasInstance());
    EXPECT_FALSE(RewardedAdProvider::hasInstance());
}

TEST_F(Singletons, TheResetRestoresTheResourceRootAndSearchPaths) {
    // The root is copied into a local string, since the instance it came from is gone after the
    // reset.
    std::string root = FileUtils::getInstance()->getResourceRoot();
    FileUtils::getInstance()->setResourceRoot("/nowhere");
    FileUtils::getInstance()->addSearchPath("/elsewhere", true);
    resetWorld();
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), root);
    EXPECT_TRUE(FileUtils::getInstance()->getSearchPaths().empty());
}

}  // namespace
}  // namespace bw
