// The player's answer: note buttons, Undo and Reset, Go; the judging replay and what
// follows it (the celebration, a retry, the continue offer, the next pattern).
#include <cstdlib>

#include "app/AnalyticsManager.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGameNodes.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

using namespace bw;
using ingame::child;
using ingame::named;

namespace {

// Resting places of the four "bg_note_%d" sprites in "Node_Down".
constexpr Vec2 kNotePlaces[4] = {{-381, 150}, {-127, 150}, {127, 150}, {381, 150}};

// The number in "Button_Note_%d", or 0 when the name holds none from 1 to 4.
int noteOfButton(const std::string& name) {
    // "Button_Note_" is 12 characters long, so the digit sits at index 12: "Button_Note_3" gives 3
    // and "Button_Note_7" gives 0. The prefix is not compared; text without a leading number reads
    // as 0 in atoi.
    if (name.size() <= 12) return 0;
    const int k = std::atoi(name.c_str() + 12);
    return k >= 1 && k <= 4 ? k : 0;
}

void sendLevelEvent(const char* format) {
    AnalyticsManager::getInstance()->sendLogEvent(named(format, DataManager::getInstance()->getLevel()), "");
}

}  // namespace

// `notes` chooses between the four note buttons and Go. With `show` false only the parent is
// hidden; the children keep their state until the next showing.
void InGameLayer::showDown(bool show, bool notes) {
    if (!nodeDown) return;
    nodeDown->setVisible(show);
    if (!show) return;
    for (int k = 1; k <= 4; ++k) {
        Node* holder = child(nodeDown, named("bg_note_%d", k));
        if (!holder) continue;
        // showDownGo leaves the holders at x 0 and scale 0, so an Undo from a full answer must put
        // them back and grow them again. A slide still running would pull them to the middle,
        // hence the stop first.
        holder->stopAllActions();
        holder->setPosition(kNotePlaces[k - 1]);
        holder->setVisible(notes);
        if (notes) {
            holder->runAction(seq(scaleTo(0.1667f, 1.2f), scaleTo(0.1333f, 1.0f, 0.9f), scaleTo(0.1333f, 1.0f)));
        }
    }
    ingame::setVisible(child(nodeDown, "Button_Go"), !notes);
}

void InGameLayer::pressNote(Widget* button) {
    // Notes are taken only in the answering turn, and never beyond the last slot.
    if (!button || !answeringTurn || inputCount >= noteCount) return;
    const int k = noteOfButton(button->getName());
    if (k == 0) return;
    // inputCount is both the number of notes entered and the next free index: the second press
    // writes inputNotes[1], raises the count to 2 and then draws in slot "note_1".
    inputNotes[inputCount] = k;
    ++inputCount;
    runAction(seq(delay(0.1667f), callFunc([this] { setPatternSound(false); })));
    showNote(noteCount, inputCount, true, false, false, k);
    Node* notes = getNoteLayout();
    if (Node* slot = child(notes, named("note_%d", inputCount - 1))) {
        setEffectAnimation(notes, slot->getPosition(), named("note_%d_on", k), 0.6333f, false);
    }
    if (auto* pressed = dynamic_cast<Button*>(button)) {
        pressed->loadTextureNormal(named("ui/ingame/btn_note_%d_on.png", k));
        // A quick second tap cuts off the first one's animation along with its pending switch to
        // the off image; the new sequence makes that switch itself.
        pressed->stopAllActions();
        pressed->setScale(0.7f);
        const std::string normal = named("ui/ingame/btn_note_%d_off.png", k);
        pressed->runAction(seq(scaleTo(0.1333f, 1.0f), callFunc([this, pressed, normal] {
                                   changeButtonImage(pressed, normal);
                               }),
                               scaleTo(0.0667f, 1.05f), scaleTo(0.0667f, 1.0f)));
    }
    if (inputCount == noteCount) {
        // An Undo in the meantime leaves the answer open: Go only comes for a full answer.
        runAction(seq(delay(0.2667f), callFunc([this] {
                          if (answeringTurn && inputCount == noteCount) showDownGo();
                      })));
    }
    // The stage thumps with every press.
    if (Node* down = findSceneNode("BG_Down")) down->runAction(seq(scaleTo(0.0667f, 1.54f), scaleTo(0.1f, 1.4f)));
    for (const char* name : {"Node_BG_Front", "Node_BG_Back"}) {
        if (Node* part = findSceneNode(name)) part->runAction(seq(scaleTo(0.0667f, 1.1f), scaleTo(0.1f, 1.0f)));
    }
}

void InGameLayer::changeButtonImage(Widget* button, const std::string& path) {
    if (auto* b = dynamic_cast<Button*>(button)) b->loadTextureNormal(path);
}

void InGameLayer::setUndo() {
    if (!answeringTurn || inputCount == 0) return;
    // A full answer has swapped the notes for Go, so they come back first. The undone entry stays
    // in inputNotes until the next press overwrites it; only the count says how many are valid.
    if (inputCount == noteCount) showDown(true, true);
    resetPattern(inputCount - 1, false);
    --inputCount;
}

void InGameLayer::setReset() {
    if (!answeringTurn || inputCount == 0) return;
    if (inputCount == noteCount) showDown(true, true);
    for (int i = 0; i < inputCount; ++i) resetPattern(i, false);
    inputCount = 0;
}

// Covers slot i by fading in one of its two child faces: "note_q" where patternHide marks the note
// with 1, else "note_off". `forceOff` picks "note_off" whatever the mark, as setJudge needs.
void InGameLayer::resetPattern(int i, bool forceOff) {
    auto* slot = dynamic_cast<Sprite*>(child(getNoteLayout(), named("note_%d", i)));
    if (!slot) return;
    const bool covered = !forceOff && DataManager::getInstance()->patternHide[patternIndex][i] == 1;
    Node* cover = child(slot, covered ? "note_q" : "note_off");
    // The other face's cover goes, so a covered slot shows the dimmed note while judging.
    ingame::setVisible(child(slot, covered ? "note_off" : "note_q"), false);
    if (!cover) return;
    cover->stopAllActions();
    cover->setOpacity(0);
    cover->setVisible(true);
    const std::string path = named("code/note_%d.png", getAnswer(i));
    // The slot's own picture becomes the correct note only after the cover has faded in, so the
    // swap happens behind it.
    cover->runAction(seq(fadeIn(0.1667f), callFunc([this, slot, path] { resetPatternAction(slot, path); })));
}

void InGameLayer::resetPatternAction(Node* slot, const std::string& path) {
    if (auto* sprite = dynamic_cast<Sprite*>(slot)) sprite->setTexture(path);
}

// The notes slide to the middle in 0.1667 s and shrink in 0.1666 s; Go waits 0.3333 s, the sum of
// both, before it pops up. These times have to change together.
void InGameLayer::showDownGo() {
    for (int k = 1; k <= 4; ++k) {
        if (Node* holder = child(nodeDown, named("bg_note_%d", k))) {
            holder->runAction(seq(moveTo(0.1667f, {0, holder->getPositionY()}), scaleTo(0.1666f, 0)));
        }
    }
    auto* go = dynamic_cast<Button*>(child(nodeDown, "Button_Go"));
    if (!go) return;
    // setJudge leaves the button disabled and being hidden, so its actions, scale and enabled
    // state are all set afresh.
    go->stopAllActions();
    go->setPosition(0, 150);
    go->setScale(0);
    go->setEnabled(true);
    go->setVisible(true);
    go->runAction(seq(delay(0.3333f), scaleTo(0.1334f, 1.543f, 0.2f), scaleTo(0.1333f, 1.0f),
                      scaleTo(0.1f, 0.785f, 1.0f), scaleTo(0.0667f, 1.0f)));
    ingame::setText(child(go, "Text"), ZoTextManager::getInstance()->getStringForKey("str_btn_go"));
}

void InGameLayer::setJudge() {
    // Judged once per answer: a second tap on Go, or one after an Undo, does nothing.
    if (!answeringTurn || inputCount != noteCount) return;
    // Closing the turn first makes pressNote, setUndo and setReset return at once while the
    // judging runs.
    answeringTurn = false;
    showJudgeBG(true);
    for (int k = 1; k <= 3; ++k) showTopButton(k, false);
    showHint(false);
    if (auto* go = dynamic_cast<Button*>(child(nodeDown, "Button_Go"))) {
        go->setEnabled(false);
        hideButton(go, 1);
    }
    Node* notes = getNoteLayout();
    for (int i = 0; i < noteCount; ++i) {
        // From here the slots carry the correct notes; what the player entered is kept only in
        // inputNotes, which the replay compares.
        resetPattern(i, true);
        if (Node* slot = child(notes, named("note_%d", i))) {
            setEffectAnimation(notes, slot->getPosition(), "note_judgment", 0.5f, false);
        }
    }
    if (Node* member = findCharacterNode("SPINE")) member->runAction(moveTo(0.4f, {150, 0}));
    if (Node* trainer = findCharacterNode("SPINE_TRAINER")) {
        trainer->runAction(moveTo(0.4f, {-150, 0}));
        trainer->setScale(0.8f);
    }
    ingame::setVisible(findCharacterNode("blue_on"), true);
    runAction(seq(delay(1.2f), callFunc([this] { showPattern(false); })));
}

// A mismatch also plays the failure sound, so call this once per judged note. An index outside 0
// to kMaxNotes - 1 counts as wrong without reading inputNotes.
bool InGameLayer::checkAnswer(int i) {
    if (i >= 0 && i < kMaxNotes && inputNotes[i] == getAnswer(i)) return true;
    ZoSoundManager::getInstance()->playEffect("sound/incorrect.wav", false);
    return false;
}

// Judges one note of the replay. After the first wrong note judgeFailed turns later calls away, so
// one mistake schedules incorrectGame once.
void InGameLayer::showPatternCheck(int i) {
    if (judgeFailed || i < 0 || i >= noteCount) return;
    const int entered = inputNotes[i];
    const int correct = getAnswer(i);
    // Index 0 performs the correct note and index 1 the entered one, before the check: with 2
    // correct and 4 entered, the two are seen to move differently.
    setAnimation(0, getGoMove(correct));
    setAnimation(1, getGoMove(entered));
    Node* notes = getNoteLayout();
    Node* slot = child(notes, named("note_%d", i));
    const Vec2 position = slot ? slot->getPosition() : Vec2{};
    if (!checkAnswer(i)) {
        judgeFailed = true;
        skipSuggested = true;
        runAction(seq(delay(0.5f), callFunc([this, notes, position, entered] {
                          incorrectGame(notes, position, entered);
                      })));
        return;
    }
    setEffectAnimation(notes, position, named("note_%d_check", entered), 0.3333f, false);
    runAction(seq(delay(0.1667f), callFunc([this] { setPatternSound(true); })));
    runAction(seq(delay(0.4f), callFunc([this, correct] { setAnimation(0, getBackMove(correct)); })));
    runAction(seq(delay(0.4f), callFunc([this, entered] { setAnimation(1, getBackMove(entered)); })));
    moveInGameBG(entered, true);
}

void InGameLayer::incorrectGame(Node* layout, Vec2 position, int note) {
    // Cancels the rest of the replay and the pending clearGame.
    if (nodeCenter) nodeCenter->stopAllActions();
    // A slot's cover may hold a picture swap queued by resetPattern; stopping its actions drops
    // that too.
    for (int i = 0; layout && i < noteCount; ++i) {
        if (Node* slot = layout->getChildByName(named("note_%d", i))) {
            slot->stopAllActions();
            if (Node* off = slot->getChildByName("note_off")) off->stopAllActions();
        }
    }
    if (Node* label = child(child(nodeCenter, "bg"), "Text")) label->stopAllActions();
    ZoSoundManager::getInstance()->playVibration();
    setEffectAnimation(layout, position, named("note_%d_wrong", note), 0.3333f, false);
    sendLevelEvent("m_levelFail_%d");
    // This chain runs on the layer, out of reach of the nodeCenter stop above. The wrong effect
    // starts at 0.3333 s and lasts 0.5667 s; after a 0.3 s pause nextPattern follows, 1.2 s in
    // all.
    runAction(seq(delay(0.3333f), callFunc([this] { setEffectAnimationWrong(); }), delay(0.5667f), delay(0.3f),
                  callFunc([this] { nextPattern(false); })));
}

// The parent owns the effect and the returned pointer is only a handle. Nothing here removes the
// node, even when `loop` is false, so that is left to the caller. It is named after its animation,
// so it can be found again.
bw::Node* ingame::addEffect(Node* parent, Vec2 position, const std::string& name, bool loop) {
    auto effect = SkeletonNode::create("spine/effect.json", "spine/effect.atlas", 1.0f);
    effect->setPosition(position);
    effect->setSkin("default");
    effect->setName(name);
    SkeletonNode* added = parent->addChild(std::move(effect));
    added->setAnimation(0, name, loop);
    return added;
}

void InGameLayer::setEffectAnimationWrong() {
    auto* member = dynamic_cast<SkeletonNode*>(findCharacterNode("SPINE"));
    if (!member) return;
    auto effect = SkeletonNode::create("spine/effect.json", "spine/effect.atlas", 1.0f);
    effect->setPosition(member->getBoneWorldPosition("wrong"));
    effect->setSkin("default");
    effect->setName("wrong");
    SkeletonNode* added = member->addChild(std::move(effect));
    added->setAnimation(0, "wrong", false);
    // The effect removes itself after 0.5667 s, the time incorrectGame leaves for it.
    added->runAction(seq(delay(0.5667f), removeSelf()));
}

void InGameLayer::clearGame() {
    ZoSoundManager::getInstance()->playEffect(named("sound/correct%d.wav", randomInt(1, 4)), false);
    ingame::setVisible(getNoteLayout(), false);
    setEffectAnimation(this, {DataManager::getInstance()->screenWidth * 0.5f, 0}, "finish", 2.0f, false);
    if (Node* bg = child(nodeCenter, "bg")) {
        const Size size = bg->getContentSize();
        setEffectAnimation(bg, {size.width * 0.5f, size.height * 0.5f}, named("message_complete%d", 1), 0.9f, false);
    }
    const int celebration = randomInt(10, 12);
    setAnimation(0, celebration);
    setAnimation(1, celebration);
    sendLevelEvent("m_levelClear_%d");
    if (nodeCenter) {
        // nodeCenter hides once "message_complete1" has had its 0.9 s, and nextGame comes at 2 s,
        // when "finish" has had its time. Being on nodeCenter, the chain ends if that node's
        // actions are stopped.
        nodeCenter->runAction(seq(delay(0.9f), hide(), delay(1.1f), callFunc([this] { nextGame(); })));
    }
}

void InGameLayer::nextGame() {
    // With getLevelData(9) at 3, patternStep 1 or 2 leads to another pattern and 3 completes the
    // level.
    if (patternStep < DataManager::getInstance()->getLevelData(9)) {
        nextPattern(true);
        return;
    }
    showCompleted(true);
    endInGame(true);
}

// A solved pattern leads to the next. A failed one goes back to the first while patternStep is
// below 2; from 2 on it ends in the continue offer, or in setInGameStart when continueUsed is set,
// and the stage change below is skipped.
void InGameLayer::nextPattern(bool advance) {
    const int k = patternStep;
    answeringTurn = false;
    endInGame(true);
    if (advance) {
        showProgress(true, k, true);
    } else if (k >= 2) {
        if (continueUsed) setInGameStart(true);
        else showContinue(true);
        return;
    } else {
        // The first pattern again, on the stage it had.
        patternStep = 0;
        bgIndex -= 1;
    }
    changeInGameBG(true);
    idleAniIndex = randomInt(4, 6);
    setAnimation(0, idleAniIndex);
    setStartPattern();
    runAction(seq(delay(1.2f), callFunc([this] { setInGameReady(); })));
}
