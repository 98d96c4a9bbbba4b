// Placeholders for the play screen's panels until their own files land: each block goes
// when the file it names arrives with the real operations.
#include "ingame/InGameLayer.h"

// InGameHint.cpp
void InGameLayer::initHint() { }
void InGameLayer::showHint(bool show) { }
void InGameLayer::highlightHint() { }
void InGameLayer::initHintPop() { }
void InGameLayer::showHintPop(bool show) { }
void InGameLayer::getHint() { }
void InGameLayer::setHintAds(int type) { }

// InGameSkip.cpp
void InGameLayer::initSkipPop() { }
void InGameLayer::showSkipPop(bool show) { }

// InGamePause.cpp
void InGameLayer::initPause() { }
void InGameLayer::showPause(bool show) { }
void InGameLayer::initContinue() { }
void InGameLayer::showContinue(bool show) { }
void InGameLayer::setContinue() { }
void InGameLayer::endInGame(bool animate) { }

// InGameCompleted.cpp
void InGameLayer::initCompleted() { }
void InGameLayer::showCompleted(bool show) { }
void InGameLayer::getCompletedCoin(int byAd) { }
void InGameLayer::setUpdatePlusCoin() { }
void InGameLayer::updatePlusCoin(float dt) { }
void InGameLayer::resetUpdatePlusCoin() { }

// InGameUpgrade.cpp
void InGameLayer::initUpgrade() { }
void InGameLayer::showUpgrade(bool show) { }
void InGameLayer::setUpgradeIdleAni() { }
void InGameLayer::setUpdateUpgradeProgress() { }
void InGameLayer::resetUpdateUpgradeProgress() { }
void InGameLayer::updateUpgradeProgress(float dt) { }

// InGameGraduation.cpp
void InGameLayer::initGraduation() { }
void InGameLayer::showGraduation(bool show) { }
void InGameLayer::setGraduationIdleAni() { }
void InGameLayer::initSNS() { }
void InGameLayer::showSNS(bool show, bool graduation, bool shareAtOnce) { }
void InGameLayer::initNewMember() { }
void InGameLayer::setNewMember() { }
void InGameLayer::showNewMember(bool show) { }
void InGameLayer::showNewMemberTap() { }
void InGameLayer::showNewMemberMove() { }
void InGameLayer::onClick(bw::Widget* sender) { }
