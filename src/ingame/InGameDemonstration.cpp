// The trainer's demonstration of a pattern, the note slots every screen of play draws, and
// the start of the player's turn.
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGameNodes.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

using namespace bw;
using ingame::child;
using ingame::named;

namespace {

constexpr float kSlotSeconds = 0.8f;  // one note of a pattern every 0.8 s

}  // namespace

// Gives the note at place i (counted from 0) of the current pattern, or 0 when the pattern or the
// place is out of range. 0 is no move: getGoMove and getBackMove answer -1 for it.
int InGameLayer::getAnswer(int i) const {
    auto& dm = *DataManager::getInstance();
    if (patternIndex < 0 || patternIndex >= DataManager::kPatternCapacity || i < 0 || i >= kMaxNotes) return 0;
    return dm.patternAnswer[patternIndex][i];
}

// Looks up the first half of a note's move in the current animation set. Notes run from 1 to 4;
// another note, or a set index outside the table, gives -1.
int InGameLayer::getGoMove(int note) const {
    auto& sets = DataManager::getInstance()->aniSets;
    if (aniSetIndex < 0 || aniSetIndex >= static_cast<int>(sets.size())) return -1;
    const AniSetRow& row = sets[aniSetIndex];
    switch (note) {
        case 1: return row.goBtn1;
        case 2: return row.goBtn2;
        case 3: return row.goBtn3;
        case 4: return row.goBtn4;
        default: return -1;
    }
}

// The second half of the same move, which showNote and showPatternFirst start 0.4 s after the
// first.
int InGameLayer::getBackMove(int note) const {
    auto& sets = DataManager::getInstance()->aniSets;
    if (aniSetIndex < 0 || aniSetIndex >= static_cast<int>(sets.size())) return -1;
    const AniSetRow& row = sets[aniSetIndex];
    switch (note) {
        case 1: return row.backBtn1;
        case 2: return row.backBtn2;
        case 3: return row.backBtn3;
        case 4: return row.backBtn4;
        default: return -1;
    }
}

// The centre node holds a separate layout for each pattern length: with noteCount 4 this is
// Node_4. showPattern has to set noteCount before this is of use.
Node* InGameLayer::getNoteLayout() const {
    return nodeCenter ? child(nodeCenter, named("Node_%d", noteCount)) : nullptr;
}

// slot counts from 1 while the nodes count from 0, so slot 1 is note_0. With show false the
// remaining arguments are ignored. With hidden or off the picture is set under a cover, and only a
// bare slot goes on to make the member move.
void InGameLayer::showNote(int layout, int slot, bool show, bool hidden, bool off, int note) {
    Node* notes = child(nodeCenter, named("Node_%d", layout));
    if (!notes) return;
    notes->setVisible(true);
    auto* sprite = dynamic_cast<Sprite*>(child(notes, named("note_%d", slot - 1)));
    if (!sprite) return;
    sprite->setVisible(show);
    if (!show) return;
    sprite->setTexture(named("code/note_%d.png", note));
    ingame::setVisible(child(sprite, "note_off"), off);
    ingame::setVisible(child(sprite, "note_q"), hidden);
    if (hidden || off) return;

    // A lit slot: a cover still fading in from an Undo must not bring the old picture back.
    for (const char* name : {"note_off", "note_q"}) {
        if (Node* cover = sprite->getChildByName(name)) {
            cover->stopAllActions();
            cover->setOpacity(255);
        }
    }
    // The member performs the move, then both characters idle again.
    notes->stopAllActions();
    // Two halves of 0.4 s fill one 0.8 s slot. The sequence runs on the layout node, so the next
    // lit note can cancel it there before its callbacks cut into the new move.
    notes->runAction(seq(callFunc([this, note] { setAnimation(1, getGoMove(note)); }), delay(0.4f),
                         callFunc([this, note] { setAnimation(1, getBackMove(note)); }), delay(0.4f),
                         callFunc([this] {
                             setAnimation(0, idleAniIndex);
                             setAnimation(1, idleAniIndex);
                         })));
    moveInGameBG(note, false);
}

// Plays the pattern of the current step slot by slot. With first true the trainer demonstrates it
// and showGuide follows; with first false showPatternCheck handles each slot and clearGame ends
// the run.
void InGameLayer::showPattern(bool first) {
    if (!nodeCenter) return;
    nodeCenter->setVisible(true);
    auto& dm = *DataManager::getInstance();
    patternIndex = dm.getLevelData(patternStep + 9);
    // An index outside the table counts as 0 notes, so the range check below turns it away
    // together with bad rows.
    const int n = patternIndex >= 0 && patternIndex < DataManager::kPatternCapacity ? dm.patternNoteNum[patternIndex] : 0;
    if (n < 1 || n > kMaxNotes) {
        // The data checks refuse such rows at load; a table that still holds one cannot be played.
        log(LogLevel::Error, "play screen: pattern %d of level %d has %d notes (1 to 6 expected); back to the menu",
            patternIndex, dm.getLevel(), n);
        exitInGame();
        return;
    }
    noteCount = n;
    // Slots start out of sight for the demonstration and under the off cover for the check.
    // showNote returns early in both cases, so no move is performed yet.
    for (int i = 0; i < n; ++i) showNote(n, i + 1, !first, false, !first, getAnswer(i));
    Node* notes = getNoteLayout();
    if (!notes) return;
    notes->setVisible(true);

    for (int i = 0; i < n; ++i) {
        Node* slot = child(notes, named("note_%d", i));
        if (!slot) continue;
        const float d = i * kSlotSeconds;
        // The three steps take 0.6333 s together, so a slot is back at normal size before the next
        // one starts. Slot i starts at i * 0.8 s: slot 3 at 2.4 s.
        slot->runAction(seq(delay(d), scaleTo(0.1667f, 1.0f), scaleTo(0.1666f, 1.3f), scaleTo(0.3f, 1.0f)));
        // The closing fadeIn(0) restores the opacity while the cover is hidden, so it is opaque
        // when it is next shown.
        if (Node* off = child(slot, "note_off")) off->runAction(seq(delay(d), fadeOut(0.1667f), hide(), fadeIn(0)));
        slot->runAction(seq(delay(d), callFunc([this, first, i] {
                                if (first) showPatternFirst(i);
                                else showPatternCheck(i);
                            })));
    }

    // The length of the whole run, from which the closing steps are timed: 4 notes give 3.2 s.
    const float g = n * kSlotSeconds;
    if (!first) {
        nodeCenter->runAction(seq(delay(g), callFunc([this] { clearGame(); })));
        return;
    }
    // The end of the demonstration: the trainer steps out, the member steps in.
    notes->runAction(seq(delay(g), hide(), callFunc([this] { changeInGameBG(true); })));
    if (Node* member = findCharacterNode("SPINE")) {
        member->runAction(seq(delay(g), callFunc([this] { setAnimation(1, idleAniIndex); }), moveTo(0.6f, {0, 0})));
    }
    if (Node* trainer = findCharacterNode("SPINE_TRAINER")) {
        trainer->runAction(seq(delay(g), callFunc([this] { setAnimation(0, idleAniIndex); }),
                               moveTo(0.6f, {-dm.screenWidth, 0})));
    }
    const float notice = dm.timeStartNotice;
    if (Node* label = child(child(nodeCenter, "bg"), "Text")) {
        label->stopAllActions();
        label->setOpacity(255);
        label->setScale(1);
        label->setVisible(false);
        ingame::setText(label, ZoTextManager::getInstance()->getStringForKey("str_notice_yourturn"));
        label->runAction(seq(delay(g), show(), delay(notice), hide()));
    }
    // The player's turn opens as the notice goes away: with 4 notes and a notice of 1 s, at 4.2 s.
    nodeCenter->runAction(seq(delay(g + notice), callFunc([this] { showGuide(); })));
}

void InGameLayer::showPatternFirst(int i) {
    const int k = getAnswer(i);
    // Waits as long as the cover set going by showPattern takes to fade, so the clap falls when
    // the picture is clear.
    runAction(seq(delay(0.1667f), callFunc([this] { setPatternSound(false); })));
    // off is true to keep showNote from moving the member, because the trainer performs this note.
    // showNote then returns before its background move too, so that call is made below.
    showNote(noteCount, i + 1, true, false, true, k);
    setAnimation(0, getGoMove(k));
    if (Node* trainer = findCharacterNode("SPINE_TRAINER")) {
        trainer->runAction(seq(delay(0.4f), callFunc([this, k] { setAnimation(0, getBackMove(k)); })));
    }
    moveInGameBG(k, false);
    Node* notes = getNoteLayout();
    if (Node* slot = child(notes, named("note_%d", i))) {
        setEffectAnimation(notes, slot->getPosition(), named("note_%d_on", k), 0.6333f, false);
    }
}

void InGameLayer::setPatternSound(bool right) {
    ZoSoundManager::getInstance()->playEffect(right ? "sound/right.wav" : "sound/clap.wav", false);
    ZoSoundManager::getInstance()->playVibration();
}

// Relies on showPattern having checked patternIndex and noteCount, since the hide table is read
// here without a range check.
void InGameLayer::showGuide() {
    ingame::setVisible(nodeCenter, true);
    undoCount = 0;
    answeringTurn = true;
    auto& dm = *DataManager::getInstance();
    for (int i = 0; i < noteCount; ++i) {
        const int h = dm.patternHide[patternIndex][i];
        // A hide value of 1 puts the question cover on the slot, another value the off cover. Each
        // slot is covered one way or the other, so the member does not perform the answers.
        showNote(noteCount, i + 1, true, h == 1, h != 1, getAnswer(i));
    }
    showHint(true);
    showDown(true, true);
    for (int k = 1; k <= 3; ++k) showTopButton(k, true);
    if (skipSuggested) {
        // Cleared here so that one suggestion lights the skip button for one turn.
        skipSuggested = false;
        buttonEffect(child(nodeTop, "Button_Skip"));
    }
}
