// A level from its start to the Start button of each pattern, the start notice, the level
// number and pattern progress, leaving play, and the stage behind the characters.
#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGameNodes.h"
#include "scene/GameScene.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

using namespace bw;
using ingame::child;
using ingame::named;

namespace {

// A dynamic_cast of null gives null, so a scene lookup that found nothing passes straight through
// and callers need one null test for both cases.
SkeletonNode* asSkeleton(Node* node) { return dynamic_cast<SkeletonNode*>(node); }

// Goes through the parent anew on each call, so it finds the characters just while this layer is a
// direct child of a GameScene. Otherwise it logs and returns null, and the callers skip their
// character step.
CharacterLayer* characterLayer(const InGameLayer& layer) {
    auto* scene = dynamic_cast<GameScene*>(layer.getParent());
    CharacterLayer* characters = scene ? scene->getCharacter() : nullptr;
    if (!characters) log(LogLevel::Error, "play screen: no \"CharacterLayer\" in the game scene");
    return characters;
}

// The stage parts that bounce and shake together.
std::vector<Node*> stageParts(const InGameLayer& layer) {
    std::vector<Node*> parts;
    for (const char* name : {"BG_Down", "Node_BG_Front", "Node_BG_Back"}) {
        if (Node* part = layer.findSceneNode(name)) parts.push_back(part);
    }
    return parts;
}

}  // namespace

// With a trainer this method finishes the opening itself: an idle pose, then the Start button
// after 1.2 s. Without one it returns once state and stage are set, and the button has to come by
// another path, such as setAnimationStart(1).
void InGameLayer::setInGameStart(bool withTrainer) {
    auto& dm = *DataManager::getInstance();
    if (dm.getLevel() > dm.playableLevel) {
        exitInGame();
        return;
    }
    ZoSoundManager::getInstance()->playBGM(false);
    answeringTurn = false;
    patternStep = 1;
    inputCount = 0;
    // changeInGameBG counts up before it picks a stage, so zero here makes the call below play
    // "blue_bg1".
    bgIndex = 0;
    aniSetIndex = dm.getLevelData(8);
    judgeFailed = false;
    continueUsed = false;
    changeInGameBG(true);
    if (!withTrainer) return;
    // Stored before the call because setAnimation compares its index with this field to recognise
    // an idle.
    idleAniIndex = randomInt(4, 6);
    setAnimation(0, idleAniIndex);
    runAction(seq(delay(1.2f), callFunc([this] { setInGameReady(); })));
}

// Plays the trainer's cheer n. For n = 1 it also bounces the stage and, 2.5333 s later, moves on
// to an idle and the Start button; for another n the cheer is all that happens.
void InGameLayer::setAnimationStart(int n) {
    // setInGameStart has already sent a level beyond the playable one back to the menu.
    auto& dm = *DataManager::getInstance();
    if (dm.getLevel() > dm.playableLevel) return;
    setAnimationName(0, named("cheerup_%d", n));
    if (n != 1) return;
    for (Node* part : stageParts(*this)) {
        // The moves are relative and have to add up to zero (-30 + 30 + 10 - 10), or the parts
        // would end up displaced after each start. The bounce runs from 0.5 s to about 0.83 s.
        part->runAction(seq(delay(0.5f), moveBy(0.0667f, {0, -30}), moveBy(0.0666f, {0, 30}),
                            moveBy(0.0667f, {0, 10}), moveBy(0.1333f, {0, -10})));
    }
    runAction(seq(delay(2.5333f), callFunc([this] {
                      resetIdleAni();
                      setInGameReady();
                  })));
}

void InGameLayer::setAnimationName(int who, const std::string& name) {
    if (CharacterLayer* characters = characterLayer(*this)) characters->setAnimation(name, false, 1.0f, who != 0 ? "SPINE" : "SPINE_TRAINER");
}

// `who` 0 addresses SPINE_TRAINER, another value SPINE. The flag handed on is true just when
// `index` equals idleAniIndex, so a new idle must be stored there first. An index outside the
// list, such as the -1 left by exitInGame, or an empty entry is logged and changes nothing.
void InGameLayer::setAnimation(int who, int index) {
    auto& files = DataManager::getInstance()->charAniFiles;
    if (index < 0 || index >= static_cast<int>(files.size()) || files[index].empty()) {
        log(LogLevel::Error, "play screen: no character animation at index %d", index);
        return;
    }
    if (CharacterLayer* characters = characterLayer(*this))
        characters->setAnimation(files[index], index == idleAniIndex, 1.0f, who != 0 ? "SPINE" : "SPINE_TRAINER");
}

void InGameLayer::resetIdleAni() {
    idleAniIndex = randomInt(4, 6);
    setAnimation(0, idleAniIndex);
}

// setInGameStart, setAnimationStart and setContinue reach this through a delayed action on the
// layer itself, so the stopAllActions in endInGame cancels it when play ends first.
void InGameLayer::setInGameReady() {
    ingame::setVisible(nodeInGame, true);
    showTopButton(0, true);
    showLevel(true);
    if (Node* start = child(nodeInGame, "Button_Start")) {
        start->setVisible(true);
        buttonEffect(start);
    }
}

void InGameLayer::showLevel(bool show) {
    Node* level = child(nodeTop, "Text_Level");
    if (!level) return;
    level->setVisible(show);
    if (!show) return;
    ingame::setText(level, named("%d", DataManager::getInstance()->getLevel()));
    ingame::setText(child(level, "Text"), ZoTextManager::getInstance()->getStringForKey("str_notice_level"));
}

void InGameLayer::setAnimationStartText() {
    ingame::setVisible(nodeInGame, true);
    ingame::setVisible(nodeCenter, true);
    if (Node* label = child(child(nodeCenter, "bg"), "Text")) {
        // The drawn number completes the key: patternStep 2 with a draw of 3 asks for
        // "str_notice_getready3".
        const char* key = patternStep == 1 ? "str_notice_start%d" : "str_notice_getready%d";
        ingame::setText(label, ZoTextManager::getInstance()->getStringForKey(key, randomInt(1, 3)));
        // An earlier notice may have been cut off at some scale or opacity, so the label is put
        // back to its starting state before the new run.
        label->stopAllActions();
        label->setOpacity(0);
        label->setScale(7);
        label->setVisible(true);
        // The notice lasts 0.1667 + 0.1 + 0.1 + 0.3 + 0.1666 = 0.8333 s, so it is gone before the
        // pattern appears at 1.0 s. Lengthening it means moving that delay too.
        label->runAction(seq(spawn(scaleTo(0.1667f, 1), fadeIn(0.1667f)), scaleTo(0.1f, 1.6f), scaleTo(0.1f, 1),
                             delay(0.3f), spawn(scaleTo(0.1666f, 7), fadeOut(0.1666f)), hide()));
    }
    if (nodeCenter) {
        nodeCenter->runAction(seq(delay(1.0f), callFunc([this] {
                                      showProgress(true, patternStep, false);
                                      showPattern(true);
                                  })));
    }
    for (Node* part : stageParts(*this)) {
        // The shake also adds up to zero (50 - 90 + 60 - 20), which brings the parts back to where
        // they stood.
        part->runAction(seq(delay(0.1f), moveBy(0.0667f, {50, 0}), moveBy(0.0666f, {-90, 0}),
                            moveBy(0.0667f, {60, 0}), moveBy(0.0667f, {-20, 0})));
    }
}

// `current` counts from 1 while the node names count from 0. With three patterns and current = 2,
// Text_1 shows and boxes 0 and 2 stay visible.
void InGameLayer::showProgress(bool show, int current, bool animate) {
    const int quantity = DataManager::getInstance()->getLevelData(9);
    if (quantity != 2 && quantity != 3) return;  // one pattern shows no progress
    Node* progress = child(nodeTop, named("Node_Progress_%d", quantity));
    if (!progress) return;
    progress->setVisible(show);
    if (!show) return;
    for (int i = 0; i < quantity; ++i) {
        ingame::setVisible(child(progress, named("progress_box_off_%d", i)), i != current - 1);
        ingame::setVisible(child(progress, named("Text_%d", i)), i == current - 1);
    }
    // The animation plays the step from `current` to `current + 1` on top of the state just drawn,
    // so the last pattern has nothing to play.
    if (!animate || current < 1 || current >= quantity) return;

    if (Node* text = child(progress, named("Text_%d", current - 1))) {
        // The scale returns to 1 after hide(), so the label is full size, unseen, the next time it
        // is made visible.
        text->runAction(seq(delay(0.1667f), scaleTo(0.1f, 1.2f, 0.4f), scaleTo(0.0666f, 0), hide(), scaleTo(0, 1)));
    }
    if (Node* box = child(progress, named("progress_box_off_%d", current - 1))) {
        box->setScale(0);
        box->setVisible(true);
        box->runAction(seq(delay(0.2333f), scaleTo(0.1f, 1), scaleTo(0.1f, 1.776f), scaleTo(0.1334f, 1)));
    }
    if (Node* text = child(progress, named("Text_%d", current))) {
        text->runAction(seq(delay(0.5f), spawn(bw::show(), moveBy(0.1f, {0, 4.79f})),
                            spawn(moveBy(0.1333f, {0, -4.79f}), scaleTo(0.1333f, 1, 1.3f)), scaleTo(0.1f, 1)));
    }
    if (Node* box = child(progress, named("progress_box_off_%d", current))) {
        box->setScale(1);
        box->setVisible(true);
        // The next pattern's box swells, changes colour and shrinks to nothing while its number,
        // started at 0.5 s, takes its place.
        box->runAction(seq(delay(0.1667f), spawn(scaleTo(0.1666f, 3), tintTo(0, 0, 142, 239)),
                           spawn(scaleTo(0.1667f, 0), tintTo(0, 0, 78, 254))));
    }
}

// Moves on to the next pattern of the same level. continueUsed is left alone, so it holds for the
// whole level until setInGameStart clears it.
void InGameLayer::setStartPattern() {
    ++patternStep;
    inputCount = 0;
    aniSetIndex = DataManager::getInstance()->getLevelData(8);
    judgeFailed = false;
    ingame::setVisible(nodeInGame, true);
}

void InGameLayer::exitInGame() {
    answeringTurn = false;
    for (int k = 0; k < 4; ++k) showTopButton(k, false);
    showHint(false);
    changeInGameBG(false);
    // Runs before idleAniIndex becomes -1, because endInGame sends both characters to that idle.
    endInGame(false);
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->resetStart();
    idleAniIndex = -1;
    if (CharacterLayer* characters = characterLayer(*this)) {
        characters->idleCount = 0;
        characters->setAnimation("idle_5", false, 1.0f, "SPINE");
        characters->setAnimation("idle_5", false, 1.0f, "SPINE_TRAINER");
    }
}

void InGameLayer::changeInGameBG(bool inGame) {
    // The count also moves when play is left; that has no effect on the next level, since
    // setInGameStart zeroes it.
    ++bgIndex;
    auto* back = asSkeleton(findSceneNode("BG_BACK"));
    auto* judge = findSceneNode("BG_JUDGE");
    ingame::setVisible(back, inGame);
    ingame::setVisible(judge, false);
    Node* down = findSceneNode("BG_Down");
    Node* holder = down ? down->getChildByName("Node_Character") : nullptr;
    if (!inGame) {
        if (down) down->runAction(scaleTo(0.2f, 1.0f));
        if (holder) holder->setScale(0.7f);
        return;
    }
    if (bgIndex == 6) {
        // After the fifth stage the cycle goes on from the second.
        if (back) back->setAnimation(0, "blue_bg5_bg2", false);
        // Storing 2 makes the next call play "blue_bg3", and moveInGameBG sways with the
        // "blue_bg2" animations until then.
        bgIndex = 2;
    } else if (back) {
        back->setAnimation(0, named("blue_bg%d", bgIndex), false);
    }
    if (down) down->runAction(scaleTo(0.2f, 1.4f));
    if (holder) holder->setScale(1.0f);
}

void InGameLayer::moveInGameBG(int note, bool judge) {
    if (note != 1 && note != 2) return;
    const std::string side = note == 1 ? "left" : "right";
    if (judge) {
        auto* stage = asSkeleton(findSceneNode("BG_JUDGE"));
        if (!stage) return;
        stage->setAnimation(0, "blue_judgment_" + side + "_go", false);
        // The delay runs on the same node the callback uses, and `side` is captured by value
        // because the local is gone by then.
        stage->runAction(seq(delay(0.4f), callFunc([stage, side] {
                                 stage->setAnimation(0, "blue_judgment_" + side + "_back", false);
                             })));
        return;
    }
    auto* stage = asSkeleton(findSceneNode("BG_BACK"));
    if (!stage) return;
    // The way back uses the stage number the sway began on.
    const std::string base = named("blue_bg%d_", bgIndex) + side;
    stage->setAnimation(0, base + "_go", false);
    stage->runAction(seq(delay(0.4f), callFunc([stage, base] { stage->setAnimation(0, base + "_back", false); })));
}

void InGameLayer::showJudgeBG(bool judge) {
    ingame::setVisible(findSceneNode("BG_BACK"), !judge);
    auto* stage = asSkeleton(findSceneNode("BG_JUDGE"));
    if (!stage) return;
    stage->setVisible(judge);
    // Played when hiding as well, which takes the judge stage out of a left or right sway before
    // it is shown again.
    stage->setAnimation(0, "blue_judgment", false);
}
