// Hints: the button at the right edge during the answering turn (stock, "+" when empty, an
// attention pulse after an idle time), using one to uncover every covered note at once, and
// the free-hint pop-up that a rewarded video pays.
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "services/ZoAdsManager.h"

namespace {

// Runs the hint button, its free-hint pop-up and the spending of a hint. showHint is the refresh
// the other paths come back to: it reads the saved stock and the covers still visible, then sets
// the label, the enabled state and the idle alarm. releaseHint takes the releases, either opening
// the pop-up at zero stock or lifting the covers and spending one hint. A paid video arrives
// through setHintAds, which saves the hint first and animates only if the hint node is still on
// screen. Nodes are looked up by name on each call, so nodeInGame must be set before any of this
// runs.
constexpr const char* kWhere = "play screen hints";
// Must stay equal to InGameLayer::kHintAlarmTag, because the Undo handler looks for the pending
// alarm on Node_Hint by that tag.
constexpr int kAlarmTag = 999;

// The play screen's own node by name ("Node_Hint", "Node_HintPop", ...).
bw::Node* playNode(const InGameLayer* layer, const char* name) {
    return panels::findNode(layer->nodeInGame, name, kWhere);
}

// The cover sprite of note i of the current pattern, or null.
bw::Node* noteCover(const InGameLayer* layer, int i) {
    bw::Node* layout = panels::patternNode(layer);
    bw::Node* note = layout ? layout->getChildByName("note_" + std::to_string(i)) : nullptr;
    return note ? note->getChildByName("note_q") : nullptr;
}

}  // namespace

// Needs nodeInGame, so initBG calls it after finding that node. It also sets up the skip pop-up,
// which initBG does not do itself.
void InGameLayer::initHint() {
    if (bw::Node* hint = playNode(this, "Node_Hint")) {
        hint->setPositionX(DataManager::getInstance()->screenWidth);
        panels::listenTouches(panels::find<bw::Button>(hint, "Button_Hint", kWhere), this);
    }
    initHintPop();
    initSkipPop();
}

void InGameLayer::initHintPop() {
    bw::Node* pop = playNode(this, "Node_HintPop");
    if (!pop) return;
    DataManager* data = DataManager::getInstance();
    pop->setPositionX(data->screenWidth * 0.5f);
    if (bw::Node* bg = pop->getChildByName("Panel_BG")) bg->setContentSize(panels::windowSize());
    if (bw::Node* panel = panels::findNode(pop, "Panel_Hint", kWhere)) {
        data->setAdjustPosY(panel);
        for (const char* name : {"Button_HintPop_Close", "Button_FreeHint_0"}) {
            panels::listenTouches(panels::find<bw::Button>(panel, name, kWhere), this);
        }
    }
}

void InGameLayer::showHint(bool show) {
    bw::Node* hint = playNode(this, "Node_Hint");
    if (!hint) return;
    hint->stopAllActions();  // cancels a pending alarm
    hint->setVisible(show);
    if (!show) return;
    DataManager* data = DataManager::getInstance();

    // One visible cover is enough, so the scan stops at the first. Slots count from 0 here: three
    // notes are note_0 to note_2.
    bool covered = false;
    for (int i = 0; i < noteCount && !covered; ++i) {
        bw::Node* cover = noteCover(this, i);
        covered = cover && cover->isVisible();
    }
    auto* button = panels::find<bw::Button>(hint, "Button_Hint", kWhere);
    if (!button) return;
    button->setEnabled(covered);
    button->stopAllActions();
    button->setScale(1);
    const int stock = data->getHint();
    if (auto* label = panels::find<bw::Text>(button, "Text", kWhere)) {
        if (stock != 0) {
            label->setString(panels::formatInt(stock));
            label->setFontSize(40);
        } else {
            label->setString("+");
            label->setFontSize(80);
        }
    }
    // Overrides the covered test above: with no stock the button stays usable even when no note is
    // covered.
    if (stock == 0) button->setEnabled(true);  // it opens the free-hint pop-up
    if (covered && stock >= 1) {
        // The alarm runs on Node_Hint and not on the button, so the stopAllActions that a press or
        // a refresh does on the button leaves it pending. It is armed only when a hint could be
        // used at once.
        hint->runAction(bw::tagged(kAlarmTag, bw::seq(bw::delay(static_cast<float>(data->timeHintAlarm)),
                                                      bw::callFunc([this] { highlightHint(); }))));
    }
}

void InGameLayer::highlightHint() {
    bw::Node* hint = playNode(this, "Node_Hint");
    if (bw::Node* button = hint ? hint->getChildByName("Button_Hint") : nullptr) {
        setEffectAnimation(button, {88.5f, 83.5f}, "hint_highlight", 1.0f, false);
    }
}

void InGameLayer::showHintPop(bool show) {
    bw::Node* pop = playNode(this, "Node_HintPop");
    if (!pop) return;
    pop->setVisible(show);
    if (!show) return;
    bw::Node* panel = pop->getChildByName("Panel_Hint");
    if (!panel) return;
    panels::setText(panel, "Text", panels::text("str_title_gethint"), kWhere);
    if (bw::Node* free = panel->getChildByName("Button_FreeHint_0")) {
        // Ends a press bounce left from the last time the pop-up was open, so the button starts at
        // its rest size.
        free->stopAllActions();
        free->setScale(1);
        panels::setText(free, "Text", panels::text("str_btn_freehint"), kWhere);
    }
}

// Presentation only: the stock was already raised by setHintAds. The button waits 0.3333 s for the
// icon to drop, bounces for 0.3 s, and only then does showHint write the new number.
void InGameLayer::getHint() {
    bw::Node* hint = playNode(this, "Node_Hint");
    if (!hint) return;
    if (bw::Node* button = hint->getChildByName("Button_Hint")) {
        button->stopAllActions();
        button->setScale(1);
        button->runAction(bw::seq(bw::delay(0.3333f), bw::scaleTo(0.1f, 1.1f), bw::scaleTo(0.2f, 1),
                                  bw::callFunc([this] { showHint(true); })));
    }
    auto icon = bw::Sprite::create("code/icon_hint.png");
    icon->setPosition(-80, 555);
    icon->setScale(2);
    icon->setOpacity(0);
    bw::Sprite* added = hint->addChild(std::move(icon));
    // Runs beside the scaling sequence below: the icon drops from y 555 to 450 in 0.1667 s, while
    // the sequence takes 0.5667 s and then removes the icon.
    added->runAction(bw::moveBy(0.1667f, {0, -105}));
    added->runAction(bw::seq(bw::spawn(bw::scaleTo(0.2667f, 0.7f), bw::fadeIn(0.2667f)), bw::scaleTo(0.1f, 1),
                             bw::scaleTo(0.1f, 0.766f), bw::spawn(bw::scaleTo(0.1f, 0.69f), bw::fadeOut(0.1f)),
                             bw::removeSelf()));
}

void InGameLayer::setHintAds(int type) {
    // The hint is the player's whatever screen is up now: it goes into the saved stock. The
    // pop-up and the animation only return while the answering turn that asked is still on.
    DataManager::getInstance()->addHint(1);
    bw::Node* hint = playNode(this, "Node_Hint");
    const bool inTurn = hint && hint->isVisibleInTree();
    if (!inTurn) {
        bw::log(bw::LogLevel::Info, "hints: free hint saved after its turn ended (stock %d)",
                DataManager::getInstance()->getHint());
        return;
    }
    // A video asked for anywhere but the hint pop-up brings the skip pop-up back before the hint
    // animation plays.
    if (type != ZoAdsManager::kRewardHintPop) showSkipPop(true);
    getHint();
}

// Returns true once the name is one of the three hint buttons, even if the release had no effect,
// and false for other names.
bool panels::releaseHint(InGameLayer* layer, bw::Widget* button, const std::string& name) {
    DataManager* data = DataManager::getInstance();
    if (name == "Button_HintPop_Close") {
        playSound("sound/off.wav");
        layer->showHintPop(false);
        return true;
    }
    if (name == "Button_FreeHint_0") {
        if (videoOnScreen()) return true;
        // The pop-up closes only if the video request was accepted; otherwise it stays open for
        // another try.
        if (requestVideo(ZoAdsManager::kRewardHintPop)) layer->showHintPop(false);
        return true;
    }
    if (name != "Button_Hint") return false;
    if (data->getHint() == 0) {
        playSound("sound/on.wav");
        layer->showHintPop(true);
        return true;
    }
    playSound("sound/hint_use.wav");
    // Blocks a second release during the reveal. The early exits below call showHint(true), which
    // works out the enabled state afresh, and they spend no hint.
    button->setEnabled(false);
    bw::Node* layout = panels::patternNode(layer);
    if (layer->noteCount < 1 || !layout) {
        layer->showHint(true);
        return true;
    }
    bool revealed = false;
    // An unknown row skips the loop, so revealed stays false and the player keeps the hint.
    const bool rowKnown = layer->patternIndex >= 0 && layer->patternIndex < DataManager::kPatternCapacity;
    if (!rowKnown) bw::log(bw::LogLevel::Error, "%s: pattern row %d out of range", kWhere, layer->patternIndex);
    for (int i = 0; rowKnown && i < layer->noteCount && i < DataManager::kPatternLength; ++i) {
        if (data->patternHide[static_cast<size_t>(layer->patternIndex)][static_cast<size_t>(i)] != 1) continue;
        bw::Node* note = layout->getChildByName("note_" + std::to_string(i));
        if (!note) continue;
        const bw::Size size = note->getContentSize();
        layer->setEffectAnimation(note, {size.width * 0.5f, size.height * 0.5f}, "hint_unlock", 1.3333f, false);
        if (bw::Node* cover = note->getChildByName("note_q")) {
            bw::Node* off = note->getChildByName("note_off");
            // The cover waits 0.8333 s under the unlock effect, fades for 0.1334 s, and then the
            // note_off face appears. Hiding comes before fadeIn(0), which restores the opacity
            // unseen so that the cover is opaque when it is next shown.
            cover->runAction(bw::seq(bw::delay(0.8333f), bw::fadeOut(0.1334f), bw::callFunc([off] {
                                         if (off) off->setVisible(true);
                                     }),
                                     bw::hide(), bw::fadeIn(0)));
        }
        revealed = true;
    }
    if (!revealed) {
        layer->showHint(true);
        return true;
    }
    data->addHint(-1);
    // The covers are still visible for almost a second, so this refresh counts them as covered,
    // enables the button and arms the alarm. The stopAllActions and setEnabled(false) below undo
    // that and must stay after it.
    layer->showHint(true);
    logEvent("m_hintUse");
    if (bw::Node* hint = findNode(layer->nodeInGame, "Node_Hint", kWhere)) hint->stopAllActions();
    layer->setEffectAnimation(layer, {0, 0}, "hint_use", 1.0f, false);
    // With stock going from 3 to 2 the button shows 2 and stays disabled, as nothing is left to
    // uncover. From 1 to 0 it shows "+" and stays enabled to open the pop-up.
    if (data->getHint() >= 1) button->setEnabled(false);
    return true;
}
