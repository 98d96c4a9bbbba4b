/*
 * Parses the bundled JSON files into the DataManager, stopping at the first failure, and starts
 * the game scene under the Director.
 */
#include "SceneTestSupport.h"

#include <cjson/cJSON.h>

#include "data/DataFiles.h"

namespace scenetest {

bool loadBundledData() {
    for (const DataFile& file : dataFiles()) {
        const char* name = file.name;
        auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json");
        if (!text) return false;
        cJSON* root = cJSON_Parse(text->c_str());
        bool ok = DataManager::getInstance()->parseDataFile(name, root);
        cJSON_Delete(root);
        if (!ok) return false;
    }
    return true;
}

GameScene* SceneTest::startScene() {
    std::unique_ptr<GameScene> scene = GameScene::createScene();
    // Taken before the move, because runWithScene receives the ownership; callers get a plain
    // pointer they must not delete.
    GameScene* raw = scene.get();
    if (scene) bw::Director::getInstance()->runWithScene(std::move(scene));
    runFrames(1);
    return raw;
}

}  // namespace scenetest
