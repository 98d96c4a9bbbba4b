// The lottery's operations do nothing until GameSceneLottery.cpp is added beside this file;
// this block then drops out on its own.
#include "scene/GameScene.h"

#if !__has_include("scene/GameSceneLottery.cpp")
void GameScene::initLottery() {}
void GameScene::startLottery() {}
void GameScene::readyLotteryTap() {}
void GameScene::setLotteryTap() {}
void GameScene::onEvent(const bw::TrackEntry&, const bw::AnimationEvent&) {}
void GameScene::onClick(bw::Widget*) {}
#endif
