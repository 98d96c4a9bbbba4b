#include "ingame/InGameLayer.h"

void InGameLayer::setInGameStart(bool withTrainer) { }
void InGameLayer::setAnimationStart(int n) { }
void InGameLayer::setAnimationName(int who, const std::string& name) { }
void InGameLayer::setAnimation(int who, int index) { }
void InGameLayer::resetIdleAni() { }
void InGameLayer::setInGameReady() { }
void InGameLayer::showLevel(bool show) { }
void InGameLayer::setAnimationStartText() { }
void InGameLayer::showProgress(bool show, int current, bool animate) { }
void InGameLayer::setStartPattern() { }
void InGameLayer::exitInGame() { }
void InGameLayer::changeInGameBG(bool inGame) { }
void InGameLayer::moveInGameBG(int note, bool judge) { }
void InGameLayer::showJudgeBG(bool judge) { }
