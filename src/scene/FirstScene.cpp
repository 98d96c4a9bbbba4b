/*
 * Builds the game scene and hands its ownership to the director; when the build fails, it logs an
 * error and runs nothing.
 */
#include "scene/FirstScene.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "scene/GameScene.h"

void startFirstScene() {
    std::unique_ptr<GameScene> scene = GameScene::createScene();
    if (!scene) {
        bw::log(bw::LogLevel::Error, "the game scene could not be built");
        return;
    }
    bw::Director::getInstance()->runWithScene(std::move(scene));
}
