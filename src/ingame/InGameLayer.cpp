// The play screen's set-up, the one touch handler of its buttons and the button animations
// every screen of the layer shares.
#include "ingame/InGameLayer.h"

#include <cstring>

#include "app/AnalyticsManager.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "ingame/InGameNodes.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

using namespace bw;
using ingame::child;
using ingame::childAs;
using ingame::named;

namespace {

// Sets up the play screen, routes its button touches and supplies the animations its panels share.
// create and init only make the layer and its touch listener; initBG does the rest and needs the
// layer to have a parent holding the "GameScene" tree. It stores the root and the top, center and
// down nodes, which the later init calls and the panels build on. Buttons report to onTouch, which
// enters notes at touch-down, animates the other buttons, and passes a release to dispatchRelease
// and then, if the name is unknown there, to releasePanelButton.
constexpr const char* kNotePrefix = "Button_Note_";
// Must equal the length of kNotePrefix, since onTouch compares exactly this many characters.
constexpr size_t kNotePrefixLength = 12;

Size windowSize() { return Director::getInstance()->getWinSize(); }

void playSound(const char* path) { ZoSoundManager::getInstance()->playEffect(path, false); }

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

}  // namespace

// Returns null when init fails, and the half-built layer is destroyed here.
std::unique_ptr<InGameLayer> InGameLayer::create() {
    auto layer = std::make_unique<InGameLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool InGameLayer::init() {
    if (!Layer::init()) return false;
    initData();
    TouchListener listener;
    listener.onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener.onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener.onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher().addLayerTouchListener(this, std::move(listener));
    return true;
}

void InGameLayer::initData() {
    bgIndex = 0;
    skipSuggested = false;
    newMemberJoined = false;
}

// The tree is a sibling of this layer, reached through the parent, so the result is null until the
// layer has been added to one.
Node* InGameLayer::getSceneTree() const {
    Node* scene = getParent();
    return scene ? scene->getChildByName("GameScene") : nullptr;
}

Node* InGameLayer::findSceneNode(const std::string& name) const {
    Node* tree = getSceneTree();
    Node* found = tree ? tree->findDescendant(name) : nullptr;
    if (!found) log(LogLevel::Error, "play screen: no node \"%s\" in \"GameScene\"", name.c_str());
    return found;
}

Node* InGameLayer::findCharacterNode(const std::string& name) const {
    Node* holder = findSceneNode("Node_Character");
    return holder ? child(holder, name) : nullptr;
}

// The order matters: nodeInGame and the three area nodes are stored first because the init calls
// below read them. Without Node_InGame it returns early and no panel is built; a missing area node
// only makes its own init step do nothing.
void InGameLayer::initBG() {
    Node* tree = getSceneTree();
    nodeInGame = child(tree, "Node_InGame");
    if (!nodeInGame) {
        log(LogLevel::Error, "play screen: \"GameScene/Node_InGame\" is missing; play cannot start");
        return;
    }
    nodeInGame->setVisible(false);
    auto& dm = *DataManager::getInstance();
    if (auto* bg = childAs<Panel>(nodeInGame, "Panel_BG")) bg->setContentSize(windowSize());

    nodeTop = child(nodeInGame, "Node_Top");
    if (nodeTop) nodeTop->setPositionY(dm.screenHeight);
    nodeCenter = child(nodeInGame, "Node_Center");
    if (nodeCenter) nodeCenter->setPositionX(dm.screenWidth * 0.5f);
    nodeDown = child(nodeInGame, "Node_Down");
    if (nodeDown) nodeDown->setPositionX(dm.screenWidth * 0.5f);
    if (auto* start = childAs<Button>(nodeInGame, "Button_Start")) {
        start->setPositionX(dm.screenWidth * 0.5f);
        start->addTouchEventListener([this](Widget* w, TouchEventType t) { onTouch(w, t); });
    }

    initTop();
    initCenter();
    initDown();
    initPause();
    initHint();
    initContinue();
    initCompleted();
    initUpgrade();
    initGraduation();
    initNewMember();
    initSNS();
    // Comes after initHint, so the hint node is already placed and wired when it is hidden.
    showHint(false);
}

void InGameLayer::initTop() {
    if (!nodeTop) return;
    auto& dm = *DataManager::getInstance();
    for (const char* name : {"Button_Pause", "Button_Reset", "Button_Skip", "Button_Undo"}) {
        auto* button = childAs<Button>(nodeTop, name);
        if (!button) continue;
        button->addTouchEventListener([this](Widget* w, TouchEventType t) { onTouch(w, t); });
        button->setVisible(false);
        if (std::strcmp(name, "Button_Skip") == 0 || std::strcmp(name, "Button_Undo") == 0) {
            // Only the two right-hand buttons depend on the screen width: at 1080 they sit at x
            // 947. Pause and Reset keep the position the scene gives them.
            button->setPositionX(dm.screenWidth - 133);
        }
    }
    if (Node* level = child(nodeTop, "Text_Level")) {
        level->setPositionX(dm.screenWidth * 0.5f + 77);
        level->setVisible(false);
    }
    for (const char* name : {"Node_Progress_2", "Node_Progress_3"}) {
        if (Node* progress = child(nodeTop, name)) {
            progress->setPositionX(dm.screenWidth * 0.5f);
            progress->setVisible(false);
        }
    }
}

void InGameLayer::initCenter() {
    if (!nodeCenter) return;
    nodeCenter->setVisible(false);
    auto& dm = *DataManager::getInstance();
    if (auto* bg = childAs<ImageView>(nodeCenter, "bg")) {
        bg->setContentSize({dm.screenWidth, bg->getContentSize().height});
        if (Node* text = child(bg, "Text")) {
            text->setVisible(false);
            text->setPositionX(dm.screenWidth * 0.5f);
        }
    }
    // Every layout the scene file holds starts with its slots hidden.
    for (int layout = 1; layout <= kMaxNotes; ++layout) {
        // Layouts run from 1 to kMaxNotes and a layout of n notes has slots 1 to n. Sizes the
        // scene does not hold are skipped.
        if (!nodeCenter->getChildByName(named("Node_%d", layout))) continue;
        for (int slot = 1; slot <= layout; ++slot) showNote(layout, slot, false, false, false, -1);
    }
}

void InGameLayer::initDown() {
    if (!nodeDown) return;
    nodeDown->setVisible(false);
    for (int n = 1; n <= 4; ++n) {
        // The name must keep the Button_Note_ prefix, as that is what makes onTouch send the press
        // to pressNote.
        if (auto* button = childAs<Button>(child(nodeDown, named("bg_note_%d", n)), named("Button_Note_%d", n))) {
            button->addTouchEventListener([this](Widget* w, TouchEventType t) { onTouch(w, t); });
        }
    }
    if (auto* go = childAs<Button>(nodeDown, "Button_Go")) {
        go->addTouchEventListener([this](Widget* w, TouchEventType t) { onTouch(w, t); });
        go->setVisible(false);
    }
}

bool InGameLayer::onTouchBegan(Touch*, Event*) { return false; }
void InGameLayer::onTouchMoved(Touch*, Event*) {}
void InGameLayer::onTouchEnded(Touch*, Event*) {}
void InGameLayer::update(float) {}

// Gets every touch phase of a button. The name is copied before any handler runs, and it alone
// decides what the release does, so renaming a node in the scene breaks its button.
void InGameLayer::onTouch(Widget* sender, TouchEventType type) {
    if (!sender) return;
    const std::string name = sender->getName();
    if (name.compare(0, kNotePrefixLength, kNotePrefix) == 0) {
        // Notes count at touch-down for quick play. Their later phases are dropped here, so they
        // get neither the scaling nor a release action.
        if (type == TouchEventType::Began) pressNote(sender);
        return;
    }
    // A canceled press triggers nothing; the bounce begun at touch-down simply runs out to the
    // rest scale.
    if (type == TouchEventType::Moved || type == TouchEventType::Canceled) return;

    const bool began = type == TouchEventType::Began;
    // Ends a running pulse or an unfinished bounce, which would otherwise fight the scale set
    // below. A pulse stopped here does not resume by itself.
    sender->stopAllActions();
    if (isOneOf(name, {"Button_FreeHint_1", "Button_Skip_OK"})) {
        // These rest at scale 0.7.
        sender->setScale(0.7f);
        // The same dip as the other buttons, relative to the smaller rest size: 0.7 * 0.86 =
        // 0.602.
        sender->runAction(seq(scaleTo(0.0667f, 0.602f), scaleTo(0.0666f, 0.7f)));
    } else if (isOneOf(name, {"Button_Pause", "Button_Exit", "Button_Play", "Button_Continue_No",
                              "Button_Completed_No", "Button_Share_No"})) {
        // These buttons are only put back to full size and get no bounce.
        sender->setScale(1.0f);
    } else {
        sender->setScale(1.0f);
        if (began) {
            sender->runAction(seq(scaleTo(0.0667f, 0.86f), scaleTo(0.0666f, 1.0f)));
        } else {
            sender->runAction(seq(scaleTo(0.1f, 1.1f), scaleTo(0.0666f, 1.0f)));
        }
    }
    // Touch-down ends here with its animation; from this point on the touch is a release.
    if (began) return;
    // The panels are asked only when dispatchRelease does not know the name, so a name handled
    // there never reaches them.
    if (!dispatchRelease(sender, name)) releasePanelButton(sender, name);
}

// Returns true for a known name even when the release is ignored, as with Go outside the answering
// turn, so that it is not offered to the panels as well.
bool InGameLayer::dispatchRelease(Widget* button, const std::string& name) {
    if (name == "Button_Pause") {
        playSound("sound/on.wav");
        showPause(true);
    } else if (name == "Button_Play") {
        playSound("sound/off.wav");
        showPause(false);
    } else if (name == "Button_Exit") {
        playSound("sound/off.wav");
        // The pause panel is closed before play is left.
        showPause(false);
        exitInGame();
    } else if (name == "Button_Undo") {
        playSound("sound/off.wav");
        setUndo();
        // Counts presses, whether or not there was a note to take back.
        ++undoCount;
        // A second Undo sounds the hint alarm early: the player is clearly stuck.
        Node* hint = nodeInGame ? nodeInGame->getChildByName("Node_Hint") : nullptr;
        // Acts on exactly the second press, and only while the alarm is still pending. If it has
        // already gone off, or was not armed because no hint could be used, nothing is
        // highlighted.
        if (undoCount == 2 && hint && hint->getActionByTag(kHintAlarmTag)) {
            hint->stopAllActions();
            highlightHint();
        }
    } else if (name == "Button_Reset") {
        playSound("sound/off.wav");
        setReset();
    } else if (name == "Button_Start") {
        playSound("sound/on.wav");
        // Hidden at once so that a second tap cannot start the notice again.
        button->setVisible(false);
        setAnimationStartText();
    } else if (name == "Button_Go") {
        // Go slides away as judging starts; a second release meanwhile judges nothing.
        if (!answeringTurn) return true;
        playSound("sound/on.wav");
        setJudge();
    } else if (name == "Button_Continue" || name == "Button_Claim") {
        button->stopAllActions();
        button->setVisible(false);
        buttonEffect(button);
        // Must follow buttonEffect, which stops all actions of the button and would cancel this
        // one, leaving the button hidden. It runs beside the pop: the button stays out of sight
        // for 0.3 s and appears when the first growth is over.
        button->runAction(seq(delay(0.3f), show()));
        ZoAdsManager::getInstance()->showAdReward(name == "Button_Continue" ? 3 : 0);
    } else if (name == "Button_Continue_No") {
        button->stopAllActions();
        button->setVisible(false);
        playSound("sound/off.wav");
        // Closes the offer before the level starts again from its first pattern.
        showContinue(false);
        setInGameStart(true);
    } else if (name == "Button_Completed_No") {
        playSound("sound/off.wav");
        getCompletedCoin(0);
    } else {
        return false;
    }
    return true;
}

void InGameLayer::showTopButton(int index, bool show) {
    static const char* const names[] = {"Button_Pause", "Button_Reset", "Button_Skip", "Button_Undo"};
    // Slide-out directions for hideButton by index: Pause and Skip leave upward, Reset to the
    // left, Undo to the right.
    static const int directions[] = {0, 2, 0, 3};
    if (index < 0 || index > 3 || !nodeTop) return;
    Node* button = child(nodeTop, names[index]);
    if (!button) return;
    // Only Skip and Undo carry a label. It is set on each call, so it follows the current text
    // table.
    if (index >= 2) {
        ingame::setText(child(button, "Text"),
                        ZoTextManager::getInstance()->getStringForKey(index == 2 ? "str_btn_skip" : "str_btn_undo"));
    }
    if (!show) {
        hideButton(button, directions[index]);
        return;
    }
    const float right = windowSize().width - 133;
    const Vec2 places[] = {{75, -84}, {75, -224}, {right, -84}, {right, -224}};
    // Cancels a slide-out still under way; its final steps would otherwise hide the button just
    // shown. The position is then set outright because the slide may have moved it.
    button->stopAllActions();
    button->setPosition(places[index]);
    button->setVisible(true);
}

// The node must be at rest, because its current position is taken as the home it returns to. It
// nudges 10 units the opposite way, returns, leaves, hides and jumps home, so the next show finds
// it in place. The whole run takes 0.4 s.
void InGameLayer::hideButton(Node* node, int direction) {
    if (!node) return;
    const Vec2 p = node->getPosition();
    const Size size = node->getContentSize();
    Vec2 nudge, target;
    switch (direction) {
        // Vertical targets assume a parent whose origin is at the top edge of the screen, as with
        // Node_Top: a y of one node height is just above the screen, and minus the window height
        // minus the node height is just below it.
        case 0: nudge = {0, -10}; target = {p.x, size.height}; break;
        case 1: nudge = {0, 10}; target = {p.x, -windowSize().height - size.height}; break;
        case 2: nudge = {10, 0}; target = {-size.width, p.y}; break;
        default: nudge = {-10, 0}; target = {DataManager::getInstance()->screenWidth + size.width, p.y}; break;
    }
    node->runAction(seq(moveBy(0.1333f, nudge), moveTo(0.0334f, p), moveTo(0.2333f, target), hide(),
                        moveTo(0, p)));
}

// Clears every action on the button first, so anything that must run beside the pop has to be
// started after this call. It grows from 0 to 1.3, settles through bounces between 1.0 and 1.1 for
// about 3.3 s, then hands over to the endless pulse. Stopping the button's actions before then
// also prevents the pulse.
void InGameLayer::buttonEffect(Node* button) {
    if (!button) return;
    button->stopAllActions();
    button->setScale(0);
    button->runAction(seq(scaleTo(0.1667f, 1.3f), scaleTo(0.2333f, 1.1f), scaleTo(0.1667f, 1.0f),
                          scaleTo(0.2666f, 1.1f), delay(0.1667f), scaleTo(0.2667f, 1.0f), scaleTo(0.2333f, 1.1f),
                          delay(0.2f), scaleTo(0.2667f, 1.0f), scaleTo(0.2333f, 1.1f), delay(0.2f),
                          scaleTo(0.2333f, 1.0f), scaleTo(0.2667f, 1.1f), delay(0.1667f), scaleTo(0.2333f, 1.0f),
                          callFunc([this, button] { buttonEffectRepeat(button); })));
}

void InGameLayer::buttonEffectRepeat(Node* button) {
    if (!button) return;
    // The bounce ends at scale 1.0, so the first step of each round is a short rest at that size.
    // It goes on until the button's actions are stopped, which onTouch does at the next press.
    button->runAction(repeatForever(
        seq(scaleTo(0.2666f, 1.0f), scaleTo(0.2667f, 1.1f), delay(0.166f), scaleTo(0.2333f, 1.0f))));
}

Node* InGameLayer::setEffectAnimation(Node* parent, Vec2 position, const std::string& name, float duration, bool loop) {
    if (!parent) return nullptr;
    Node* node = ingame::addEffect(parent, position, name, loop);
    // new_door and new_think stay even when they do not loop, so they last until something else
    // removes them.
    if (!loop && name != "new_door" && name != "new_think") node->runAction(seq(delay(duration), removeSelf()));
    if (name == "graduation_flash") {
        // Stretches the flash from 1080 by 1920 to the window, each axis on its own: a width of
        // 1440 gives a horizontal scale of 1.333.
        node->setScale(windowSize().width / 1080.f, windowSize().height / 1920.f);
    } else if (name == "hint_use") {
        // The effect is drawn for 1080 units; on a wider screen it glides to the middle.
        const float extra = DataManager::getInstance()->screenWidth - 1080;
        // Replaces the x passed in. At a width of 1440 extra is 360: the effect starts at x 360
        // and moves by -180, ending at 180, which centers 1080 units on the screen. At 1080 it
        // does not move.
        node->setPositionX(extra);
        node->runAction(moveBy(0.7f, {extra * 0.5f - extra, 0}));
    }
    return node;
}
