#pragma once
// A fresh world with the bundled game data parsed, the state the game scene starts from.
#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"

namespace scenetest {

// Parses the nine bundled data files into the DataManager; false when one fails.
bool loadBundledData();

class SceneTest : public bw::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(loadBundledData());
    }
    DataManager& data() { return *DataManager::getInstance(); }
    // Builds the game scene and makes it the running scene; the scene is returned.
    GameScene* startScene();
};

}  // namespace scenetest
