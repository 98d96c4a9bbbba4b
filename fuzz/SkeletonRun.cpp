/*
 * Puts a parsed skeleton into a fresh scene, makes that scene the running one, then switches skins
 * and animations while frames run. The raw node pointer taken before the moves is what drives the
 * skeleton once the scene owns it.
 */
#include "SkeletonRun.h"

#include <algorithm>

#include "FuzzWorld.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

namespace fuzz {

void poseAnimateAndDraw(std::shared_ptr<const bw::SkeletonData> data) {
    auto node = std::make_unique<bw::SkeletonNode>(data, 0.5f);
    bw::SkeletonNode* skeleton = node.get();
    node->setPosition({45, 20});
    auto scene = bw::Scene::create();
    scene->addChild(std::move(node));
    bw::Director::getInstance()->runWithScene(std::move(scene));
    skeleton->setEventListener([](auto&&...) {});
    // The caps on skins and animations bound the time one input can take, however many it
    // declares.
    const size_t skins = std::min<size_t>(data->skins.size(), 4);
    for (size_t s = 0; s < skins; ++s) skeleton->setSkin(data->skins[s].name);
    const size_t animations = std::min<size_t>(data->animations.size(), 6);
    for (size_t a = 0; a < animations; ++a) {
        skeleton->setAnimation(0, data->animations[a].name, a % 2 == 0);
        // Track 1 plays the next animation over the current one; the last animation has no
        // successor, so track 1 is left as it was.
        if (a + 1 < animations) skeleton->setAnimation(1, data->animations[a + 1].name, false);
        runAndDraw(2, 0.25);
    }
    runAndDraw(1, 1.0 / 60.0);
}

}  // namespace fuzz
