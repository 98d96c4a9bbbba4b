// Pause (the whole game freezes; touches still arrive), the continue offer with its ring of
// 13 lights after a failed pattern, and clearing the play screen at the end of a pattern,
// of a level and of play.
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "services/ZoSoundManager.h"

namespace {

// Both paths also serve as the `where` text of the lookups, so a log line about a missing node
// names its scene file.
constexpr const char* kPauseFile = "csb/Pause.csb";
constexpr const char* kContinueFile = "csb/Continue.csb";

std::string lightName(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

void InGameLayer::initPause() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    // Ownership passes to the layer here; `root` is a plain pointer for the rest of the setup. The
    // panel starts hidden and is later found again by the name "Pause".
    bw::Node* root = addChild(panels::loadPanel(kPauseFile, "Pause"));
    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kPauseFile)) bg->setContentSize(panels::windowSize());
    if (bw::Node* bar = panels::findNode(root, "bg", kPauseFile)) {
        // Stretches the bar to the screen width and keeps the height from the scene file. Its
        // label is then centred in the bar's own coordinates, hence the same half width.
        bar->setContentSize({w, bar->getContentSize().height});
        bar->setPositionX(w * 0.5f);
        data->setAdjustPosY(bar);
        if (bw::Node* label = panels::findNode(bar, "Text", kPauseFile)) label->setPositionX(w * 0.5f);
    }
    for (const char* name : {"Button_Exit", "Button_Play"}) {
        if (auto* button = panels::find<bw::Button>(root, name, kPauseFile)) {
            panels::listenTouches(button, this);
            button->setPositionX(w * 0.5f);
            data->setAdjustPosY(button);
        }
    }
}

// Without the panel it returns before touching the Director, so the game is not frozen with no
// Play button on screen to resume it.
void InGameLayer::showPause(bool show) {
    bw::Node* root = getChildByName("Pause");
    if (!root) return;
    root->setVisible(show);
    if (!show) {
        bw::Director::getInstance()->resume();
        return;
    }
    bw::Director::getInstance()->pause();
    if (bw::Node* bar = root->getChildByName("bg")) panels::setText(bar, "Text", panels::text("str_notice_pause"), kPauseFile);
    // Bar and buttons each have a descendant called "Text", and the lookup takes a name at any
    // depth. The search therefore starts at the button itself, not at the panel root.
    if (bw::Node* exit = root->getChildByName("Button_Exit")) panels::setText(exit, "Text", panels::text("str_btn_exit"), kPauseFile);
    if (bw::Node* play = root->getChildByName("Button_Play")) panels::setText(play, "Text", panels::text("str_btn_play"), kPauseFile);
}

void InGameLayer::initContinue() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    bw::Node* root = addChild(panels::loadPanel(kContinueFile, "Continue"));
    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kContinueFile)) bg->setContentSize(panels::windowSize());
    for (const char* name : {"Text_0", "Text_1"}) {
        if (bw::Node* label = panels::findNode(root, name, kContinueFile)) {
            label->setPositionX(w * 0.5f);
            data->setAdjustPosY(label);
        }
    }
    if (auto* no = panels::find<bw::Button>(root, "Button_Continue_No", kContinueFile)) {
        no->setPositionX(w * 0.5f);
        panels::listenTouches(no, this);
        data->setAdjustPosY(no);
    }
    bw::Node* ring = panels::findNode(root, "Node_Continue", kContinueFile);
    if (!ring) return;
    data->setAdjustPosY(ring);
    if (auto* button = panels::find<bw::Button>(ring, "Button_Continue", kContinueFile)) {
        panels::listenTouches(button, this);
        // The lights cloned below join the ring after this button; order 1 keeps it in front of
        // siblings at order 0.
        button->setLocalZOrder(1);
    }
    auto* off = panels::find<bw::ImageView>(ring, "off_0", kContinueFile);
    auto* on = panels::find<bw::ImageView>(ring, "on_0", kContinueFile);
    // Pair 0 from the scene file is the pattern for the other twelve, so without both images no
    // ring can be built.
    if (!off || !on) return;
    for (int i = 1; i < panels::kRingLights; ++i) {
        std::unique_ptr<bw::ImageView> offClone = off->clone();
        offClone->setName(lightName("off_", i));
        ring->addChild(std::move(offClone));
        std::unique_ptr<bw::ImageView> onClone = on->clone();
        onClone->setName(lightName("on_", i));
        ring->addChild(std::move(onClone));
    }
    // Starts at 0, unlike the cloning loop, because the pair from the file needs its turn too.
    // Both lights of a pair get the same angle, so hiding "on_" leaves "off_" in the same place.
    for (int i = 0; i < panels::kRingLights; ++i) {
        for (const char* prefix : {"off_", "on_"}) {
            if (bw::Node* light = ring->getChildByName(lightName(prefix, i))) light->setRotation(panels::kRingRotations[i]);
        }
    }
}

void InGameLayer::showContinue(bool show) {
    bw::Node* root = getChildByName("Continue");
    if (!root) return;
    bw::Node* ring = root->getChildByName("Node_Continue");
    bw::Node* no = root->getChildByName("Button_Continue_No");
    if (!show) {
        continueOpen = false;
        root->setVisible(false);
        if (no) no->stopAllActions();
        for (int i = 0; ring && i < panels::kRingLights; ++i) {
            // The last light carries the timeout. Left running after the offer closes, it would
            // still restart the level.
            if (bw::Node* light = ring->getChildByName(lightName("on_", i))) light->stopAllActions();
        }
        return;
    }
    DataManager* data = DataManager::getInstance();
    root->setVisible(true);
    continueOpen = true;
    // A fade left from an earlier offer must not show the button before this offer's own delay has
    // passed.
    if (no) no->stopAllActions();
    panels::setText(root, "Text_0", panels::text("str_message_oops1"), kContinueFile);
    panels::setText(root, "Text_1", panels::text("str_notice_oopstip"), kContinueFile);
    if (auto* button = dynamic_cast<bw::Button*>(no)) {
        // Hidden as well as transparent, so it is not shown at all until the delay ends; show()
        // then comes before the fade, which would otherwise run on an invisible button.
        button->setVisible(false);
        button->setOpacity(0);
        button->setTitleText(panels::text("str_btn_nothanks"));
        button->runAction(bw::seq(bw::delay(data->timeNoThanksContinue), bw::show(), bw::fadeIn(0.3f)));
    }
    if (!ring) return;
    if (bw::Node* button = ring->getChildByName("Button_Continue")) {
        button->stopAllActions();
        button->setVisible(true);
        buttonEffect(button);
        panels::setText(button, "Text", panels::text("str_btn_continue"), kContinueFile);
    }
    const float perLight = data->timeContinue;
    // Light w goes out after w times perLight, so the first goes out at once. With 0.5 s per light
    // the last goes out at 6 s and the offer ends at 6.5 s.
    for (int w = 0; w < panels::kRingLights; ++w) {
        bw::Node* light = ring->getChildByName(lightName("on_", w));
        if (!light) continue;
        light->stopAllActions();
        light->setVisible(true);
        if (w < panels::kRingLights - 1) {
            light->runAction(bw::seq(bw::delay(perLight * w), bw::hide()));
        } else {
            // The countdown hangs on light 12 alone, so that node has to exist for the offer to
            // time out. The extra perLight leaves the dark ring on screen for a moment; then the
            // offer is closed first and the level starts over from pattern 1.
            light->runAction(bw::seq(bw::delay(perLight * w), bw::hide(), bw::delay(perLight), bw::callFunc([this] {
                                         showContinue(false);
                                         setInGameStart(true);
                                     })));
        }
    }
}

void InGameLayer::setContinue() {
    // The video pays only into the offer that asked for it: once the offer has closed
    // (declined, timed out, or the level left) a late reward is dropped.
    if (!continueOpen) {
        bw::log(bw::LogLevel::Warn, "continue: reward arrived with no continue offer open; dropped");
        return;
    }
    DataManager* data = DataManager::getInstance();
    // Stays true for the rest of the level: setStartPattern does not touch it, setInGameStart
    // clears it.
    continueUsed = true;
    ZoSoundManager::getInstance()->playBGM(false);
    // Also stops the countdown, which would otherwise restart the level during the continued
    // pattern.
    showContinue(false);
    // changeInGameBG adds one before it picks the stage, so taking one off first replays the
    // current stage: 3 becomes 2, then 3 again, and "blue_bg3" plays.
    bgIndex -= 1;
    patternStep -= 1;
    changeInGameBG(true);
    idleAniIndex = bw::randomInt(4, 6);
    setAnimation(0, idleAniIndex);
    // Cancels the subtraction above, so the player repeats the failed pattern and does not fall
    // back to the one before.
    patternStep += 1;
    inputCount = 0;
    aniSetIndex = data->getLevelData(8);
    judgeFailed = false;
    if (nodeInGame) nodeInGame->setVisible(true);
    runAction(bw::seq(bw::delay(1.2f), bw::callFunc([this] { setInGameReady(); })));
}

void InGameLayer::endInGame(bool animate) {
    // Has to come before the hiding: a pending setInGameReady on this layer would make nodeInGame
    // visible again.
    stopAllActions();
    if (nodeInGame) nodeInGame->setVisible(false);
    if (nodeCenter) {
        nodeCenter->stopAllActions();
        nodeCenter->setVisible(false);
    }
    if (nodeDown) nodeDown->setVisible(false);
    if (noteCount > 0 && nodeCenter) {
        // Layouts are named after their note count, so noteCount must still be that of the pattern
        // being cleared; with 4 notes this finds "Node_4".
        if (bw::Node* layout = nodeCenter->getChildByName("Node_" + std::to_string(noteCount))) {
            layout->stopAllActions();
            layout->setVisible(false);
            for (int i = 0; i < noteCount; ++i) {
                bw::Node* note = layout->getChildByName("note_" + std::to_string(i));
                if (!note) continue;
                // Stopping a parent does not stop its children's actions, so each note and its
                // "note_off" image are stopped one by one.
                note->stopAllActions();
                if (bw::Node* off = note->getChildByName("note_off")) off->stopAllActions();
            }
        }
    }
    if (nodeCenter) {
        if (bw::Node* text = nodeCenter->getChildByPath("bg/Text")) text->stopAllActions();
    }
    showProgress(false, 1, false);
    // Both characters return to the current idle, so a caller that wants to clear idleAniIndex, as
    // exitInGame does, must do it afterwards.
    setAnimation(0, idleAniIndex);
    setAnimation(1, idleAniIndex);
    if (bw::Node* blue = findCharacterNode("blue_on")) blue->setVisible(false);
    bw::Node* member = findCharacterNode("SPINE");
    bw::Node* trainer = findCharacterNode("SPINE_TRAINER");
    // Whatever still moves the characters is stopped first, or it would go on working against the
    // moves below.
    if (member) member->stopAllActions();
    if (trainer) trainer->stopAllActions();
    const float w = DataManager::getInstance()->screenWidth;
    if (animate) {
        if (member) member->runAction(bw::moveTo(0.3f, {w, 0}));
        if (trainer) {
            // The scale is reset at the far left, one screen width out, before the trainer comes
            // back to 0; the trip takes 0.6 s, twice as long as the member's exit.
            trainer->runAction(bw::seq(bw::moveTo(0.3f, {-w, 0}), bw::scaleTo(0, 1), bw::moveTo(0.3f, {0, 0})));
        }
    } else {
        // The immediate form leaves the characters exactly where the moves above would end, so
        // later steps can rely on the same places either way.
        if (member) member->setPosition(w, 0);
        if (trainer) {
            trainer->setScale(1);
            trainer->setPosition(0, 0);
        }
    }
}

// Returning false for each name lets releasePanelButton go on to the completion, upgrade and
// graduation handlers.
bool panels::releasePause(InGameLayer*, bw::Widget*, const std::string&) {
    return false;  // Pause, Play, Exit and both continue buttons are the layer's own dispatch
}
