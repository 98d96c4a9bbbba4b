// Placeholders for the play screen's panels until their own files land: each block goes
// when the file it names arrives with the real operations.
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "ingame/InGameLayer.h"

// The panels' button releases
bool InGameLayer::releasePanelButton(bw::Widget* button, const std::string& name) { return false; }

// InGameHint.cpp
void InGameLayer::initHint() { }
// exitInGame calls this on its way out; with an empty body that step changes nothing.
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
// Until the pause file lands: the play screen is tidied and hidden and the characters go
// back to the demonstration's places, which the level flow needs between patterns.
void InGameLayer::endInGame(bool animate) {
    // Comes first so that a delayed setInGameReady still waiting on this layer cannot show the
    // play nodes again after they are hidden below.
    stopAllActions();
    if (nodeInGame) nodeInGame->setVisible(false);
    if (nodeCenter) {
        // Drops the delayed step of setAnimationStartText, which would otherwise bring up the
        // progress and the pattern one second after the notice began.
        nodeCenter->stopAllActions();
        nodeCenter->setVisible(false);
    }
    if (nodeDown) nodeDown->setVisible(false);
    // With no notes yet the layout is not looked up at all, and the whole block is skipped.
    if (bw::Node* notes = noteCount > 0 ? getNoteLayout() : nullptr) {
        notes->stopAllActions();
        notes->setVisible(false);
        for (int i = 0; i < noteCount; ++i) {
            if (bw::Node* slot = notes->getChildByName("note_" + std::to_string(i))) {
                // Actions belong to the node that runs them, so stopping the layout does not reach
                // its slots or their "note_off" children; each is stopped by itself.
                slot->stopAllActions();
                if (bw::Node* off = slot->getChildByName("note_off")) off->stopAllActions();
            }
        }
    }
    if (bw::Node* bg = nodeCenter ? nodeCenter->getChildByName("bg") : nullptr) {
        // The notice may stay at a half-way scale or opacity; setAnimationStartText resets both
        // before it uses the label again.
        if (bw::Node* text = bg->getChildByName("Text")) text->stopAllActions();
    }
    // When hiding, showProgress returns before it reads the other two arguments, so 1 and false
    // are mere fillers.
    showProgress(false, 1, false);
    setAnimation(0, idleAniIndex);
    setAnimation(1, idleAniIndex);
    if (bw::Node* blue = findCharacterNode("blue_on")) blue->setVisible(false);
    bw::Node* member = findCharacterNode("SPINE");
    bw::Node* trainer = findCharacterNode("SPINE_TRAINER");
    const float width = DataManager::getInstance()->screenWidth;
    // An older move left running would compete with the new positions set below.
    if (member) member->stopAllActions();
    if (trainer) trainer->stopAllActions();
    if (animate) {
        if (member) member->runAction(bw::moveTo(0.3f, {width, 0}));
        if (trainer) {
            // The trainer leaves by one screen width, gets its normal scale back at the far end,
            // and returns to 0: with a width of 720, x goes 0.3 s to -720 and 0.3 s to 0.
            trainer->runAction(bw::seq(bw::moveTo(0.3f, {-width, 0}), bw::scaleTo(0, 1), bw::moveTo(0.3f, {0, 0})));
        }
    } else {
        // Same end state as the animated way, reached at once: member one width to the right,
        // trainer at the origin with scale 1.
        if (member) member->setPosition(width, 0);
        if (trainer) {
            trainer->setScale(1);
            trainer->setPosition(0, 0);
        }
    }
}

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
