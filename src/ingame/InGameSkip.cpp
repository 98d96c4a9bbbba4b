// Skip: the pop-up that passes the current pattern for two hints, or offers a free hint
// for a rewarded video while the stock is short.
#include "data/DataManager.h"
#include "engine/ui/Button.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "services/ZoAdsManager.h"

namespace {

constexpr const char* kWhere = "play screen skip";
// One constant gates the button in showSkipPop, is checked again on the press and is the amount
// deducted, so the three cannot drift apart.
constexpr int kSkipCost = 2;
constexpr float kButtonScale = 0.7f;

}  // namespace

// Sizes the pop-up and hooks its buttons. releaseSkip picks its action by these same three names,
// so a rename has to reach both places.
void InGameLayer::initSkipPop() {
    bw::Node* pop = panels::findNode(nodeInGame, "Node_SkipPop", kWhere);
    if (!pop) return;
    DataManager* data = DataManager::getInstance();
    pop->setPositionX(data->screenWidth * 0.5f);
    if (bw::Node* bg = pop->getChildByName("Panel_BG")) bg->setContentSize(panels::windowSize());
    if (bw::Node* panel = panels::findNode(pop, "Panel_Skip", kWhere)) {
        data->setAdjustPosY(panel);
        for (const char* name : {"Button_SkipPop_Close", "Button_FreeHint_1", "Button_Skip_OK"}) {
            panels::listenTouches(panels::find<bw::Button>(panel, name, kWhere), this);
        }
    }
}

// The hint stock is read afresh on each opening, so the choice between the two buttons is as old
// as the last call with true. Hiding returns before any text or button is touched.
void InGameLayer::showSkipPop(bool show) {
    bw::Node* pop = panels::findNode(nodeInGame, "Node_SkipPop", kWhere);
    if (!pop) return;
    pop->setVisible(show);
    if (!show) return;
    bw::Node* panel = pop->getChildByName("Panel_Skip");
    if (!panel) return;
    panels::setText(panel, "Text", panels::text("str_title_skip"), kWhere);
    bw::Node* free = panel->getChildByName("Button_FreeHint_1");
    bw::Node* ok = panel->getChildByName("Button_Skip_OK");
    for (bw::Node* button : {free, ok}) {
        if (!button) continue;
        // A press animation cut short by the last close would leave an odd scale, so running
        // actions are stopped before the resting scale of 0.7 is set.
        button->stopAllActions();
        button->setScale(kButtonScale);
    }
    // With 2 hints canSkip is true and Button_Skip_OK shows; with 1 it is false and
    // Button_FreeHint_1 takes its place. The two never show together.
    const bool canSkip = DataManager::getInstance()->getHint() >= kSkipCost;
    panels::setText(panel, "Text_Sub", panels::text(canSkip ? "str_desc_skipon" : "str_desc_skipoff"), kWhere);
    if (free) {
        free->setVisible(!canSkip);
        if (!canSkip) panels::setText(free, "Text", panels::text("str_btn_freehint"), kWhere);
    }
    if (ok) {
        ok->setVisible(canSkip);
        if (canSkip) panels::setText(ok, "Text", panels::text("str_btn_skip"), kWhere);
    }
}

// Returns true when the name was one of the four skip buttons, even if the press led to nothing,
// and false so that a caller can tell the name is not handled here.
bool panels::releaseSkip(InGameLayer* layer, bw::Widget* button, const std::string& name) {
    if (name == "Button_Skip") {
        playSound("sound/on.wav");
        layer->showSkipPop(true);
    } else if (name == "Button_SkipPop_Close") {
        playSound("sound/off.wav");
        layer->showSkipPop(false);
    } else if (name == "Button_FreeHint_1") {
        // A press while a video is up is swallowed. Otherwise the pop-up closes if requestVideo
        // returns true and stays open if it returns false, so the player can press again.
        if (videoOnScreen()) return true;
        if (requestVideo(ZoAdsManager::kRewardHintSkip)) layer->showSkipPop(false);
    } else if (name == "Button_Skip_OK") {
        DataManager* data = DataManager::getInstance();
        playSound("sound/on.wav");
        layer->showSkipPop(false);
        // The button only shows with two hints in stock; a stale press never spends more
        // than there is.
        if (data->getHint() < kSkipCost) {
            bw::log(bw::LogLevel::Warn, "%s: skip pressed with %d hints; ignored", kWhere, data->getHint());
            return true;
        }
        // The cost goes in as a negative amount after the stock check above, so 5 hints become 3
        // and 2 become 0.
        data->addHint(-kSkipCost);
        logEvent("m_skipUse");
        layer->showTopButton(1, false);
        layer->showTopButton(2, false);
        layer->showTopButton(3, false);
        layer->showHint(false);
        if (bw::Node* pattern = panels::patternNode(layer)) pattern->setVisible(false);
        if (layer->nodeCenter) layer->nodeCenter->setVisible(false);
        // If getLevelData(9) is 3, a patternStep of 3 or more completes the level, while 2 moves
        // on to the next pattern.
        if (layer->patternStep >= data->getLevelData(9)) {
            layer->showCompleted(true);
            layer->endInGame(true);
        } else {
            layer->nextPattern(true);
        }
    } else {
        return false;
    }
    (void)button;
    return true;
}
