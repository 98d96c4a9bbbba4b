// Scene files: load, clone, run a few frames (actions, widgets, skeletons) and draw.
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sceneio/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    std::unique_ptr<bw::Node> root = bw::loadSceneFromString(std::string(fuzz::text(data, size)), "fuzz.csb");
    if (!root) return 0;
    // The copy is made before root is moved into the scene, since root is null afterwards. A null
    // copy is tolerated.
    std::unique_ptr<bw::Node> copy = root->clone();
    auto scene = bw::Scene::create();
    scene->addChild(std::move(root));
    if (copy) scene->addChild(std::move(copy));
    bw::Director::getInstance()->runWithScene(std::move(scene));
    // Three short frames, then a single one-second step: 1.05 seconds in all, with a draw after
    // each part.
    fuzz::runAndDraw(3, 1.0 / 60.0);
    fuzz::runAndDraw(1, 1.0);
    return 0;
}
