// Level complete: the panel with the level's trivia and coin reward, the claim (plain or
// multiplied by a watched video), the count-up into the gold counter and the next-level
// decisions.
#include <algorithm>

#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"

namespace {

constexpr const char* kFile = "csb/Completed.csb";
constexpr const char* kCoinJson = "spine/coin_get.json";
constexpr const char* kCoinAtlas = "spine/coin_get.atlas";
constexpr const char* kPlusCoin = "PLUS_COIN";
// 25 ticks of 0.02 s make the 0.5 s that getCompletedCoin leaves between setUpdatePlusCoin and
// resetUpdatePlusCoin; change one and the other has to follow.
constexpr float kTick = 0.02f;
constexpr int kTicks = 25;

bw::Node* panel(const InGameLayer* layer) { return layer->getChildByName("Completed"); }

// A coin skeleton playing `animation` once at the centre of `icon`.
bw::SkeletonNode* addCoinSkeleton(bw::Node* icon, const char* animation) {
    auto skeleton = bw::SkeletonNode::create(kCoinJson, kCoinAtlas, 1.0f);
    const bw::Size size = icon->getContentSize();
    skeleton->setPosition(size.width * 0.5f, size.height * 0.5f);
    skeleton->setSkin("default");
    skeleton->setAnimation(0, animation, false);
    // The icon owns the skeleton. Nothing here removes it, so the caller uses the returned pointer
    // to add the removing action.
    return icon->addChild(std::move(skeleton));
}

}  // namespace

// Lays the panel out for the screen size and hooks up the touches; the texts that depend on the
// level are filled in by showCompleted. A part that is not found is skipped.
void InGameLayer::initCompleted() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    const float h = data->screenHeight;
    bw::Node* root = addChild(panels::loadPanel(kFile, "Completed"));

    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kFile)) bg->setContentSize(panels::windowSize());
    // At a screen of 1080 by 1920 the level number sits at x 540 + 77 = 617 and y 1920 - 62 =
    // 1858.
    if (bw::Node* level = panels::findNode(root, "Text_Level", kFile)) level->setPosition(w * 0.5f + 77, h - 62);
    if (bw::Node* title = panels::findNode(root, "Text_Title", kFile)) {
        title->setPositionX(w * 0.5f);
        data->setAdjustPosY(title);
    }
    if (auto* no = panels::find<bw::Button>(root, "Button_Completed_No", kFile)) {
        no->setPositionX(w * 0.5f);
        panels::listenTouches(no, this);
        data->setAdjustPosY(no);
    }
    if (bw::Node* box = panels::findNode(root, "box", kFile)) {
        box->setPositionX(w * 0.5f);
        data->setAdjustPosY(box);
        box->setLocalZOrder(1);
        auto trivia = bw::Text::create("", "font/Quillet.ttf", 70);
        trivia->setPosition(501, 260);
        trivia->setTextColor({255, 255, 255, 255});
        trivia->setTextHorizontalAlignment(bw::TextHAlignment::Center);
        trivia->setTextVerticalAlignment(bw::TextVAlignment::Center);
        trivia->setLineHeight(110);
        // showCompleted looks this label up by name to set the trivia text.
        trivia->setName("Text_1");
        box->addChild(std::move(trivia));
    }
    if (bw::Node* gold = panels::findNode(root, "Node_Gold", kFile)) {
        data->setAdjustPosY(gold);
        gold->setLocalZOrder(2);
    }
    if (auto* claim = panels::find<bw::Button>(root, "Button_Claim", kFile)) {
        panels::listenTouches(claim, this);
        claim->setPositionX(w * 0.5f);
        data->setAdjustPosY(claim);
        claim->setLocalZOrder(1);
    }
    if (auto* next = panels::find<bw::Button>(root, "Button_Next_Level", kFile)) {
        next->setVisible(false);
        next->setPositionX(w * 0.5f);
        panels::listenTouches(next, this);
        data->setAdjustPosY(next);
    }
    if (bw::Node* counter = panels::findNode(root, "Button_Gold", kFile)) {
        counter->setVisible(false);
        counter->setPosition(w - 163, h - 85);
    }
}

// Opening puts back what an earlier claim hid or left running, so the same panel serves level
// after level; closing also closes the claim.
void InGameLayer::showCompleted(bool show) {
    bw::Node* root = panel(this);
    if (!root) return;
    root->setVisible(show);
    if (!show) {
        claimOpen = false;
        return;
    }
    DataManager* data = DataManager::getInstance();
    panels::playSound("sound/clear.wav");

    if (bw::Node* level = panels::findNode(root, "Text_Level", kFile)) {
        if (auto* number = dynamic_cast<bw::Text*>(level)) number->setString(panels::formatInt(data->getLevel()));
        panels::setText(level, "Text", panels::text("str_notice_level"), kFile);
    }
    panels::setText(root, "Text_Title", panels::text("str_bar_completed"), kFile);
    if (auto* no = panels::find<bw::Button>(root, "Button_Completed_No", kFile)) {
        no->stopAllActions();
        no->setVisible(false);
        no->setOpacity(0);
        no->setTitleText(panels::text("str_btn_nothanks"));
        // The button is both hidden and transparent until the wait is over: show() undoes the
        // first and fadeIn the second.
        no->runAction(bw::seq(bw::delay(data->timeNoThanksComplete), bw::show(), bw::fadeIn(0.3f)));
    }
    if (bw::Node* box = panels::findNode(root, "box", kFile)) {
        panels::setText(box, "Text_0", panels::text("str_title_trivia"), kFile);
        panels::setText(box, "Text_1", panels::text(data->getLevelTrivia()), kFile);
    }
    bw::Node* claim = panels::findNode(root, "Button_Claim", kFile);
    if (claim) {
        claim->setVisible(true);
        buttonEffect(claim);
        if (bw::Node* multiplier = panels::findNode(claim, "Text_0", kFile)) {
            if (auto* label = dynamic_cast<bw::Text*>(multiplier)) label->setString(panels::formatCoins(data->adBonusInGame));
            panels::setText(multiplier, "Text_1", panels::text("str_btn_adbonus1"), kFile);
        }
    }
    if (bw::Node* gold = panels::findNode(root, "Node_Gold", kFile)) {
        gold->setVisible(true);
        if (auto* label = panels::find<bw::Text>(gold, "Text", kFile)) {
            // A claim by video leaves this label pulsing without end, so the pulse is stopped and
            // the scale it was caught at is set back to 1.
            label->stopAllActions();
            label->setScale(1);
            label->setString(std::string(1, '+').append(panels::formatInt(data->getLevelGetCoin())));
        }
    }
    if (claim) setEffectAnimation(root, claim->getPosition(), "effect_light_1", 0, true);
    if (bw::Node* next = panels::findNode(root, "Button_Next_Level", kFile)) {
        next->stopAllActions();
        next->setVisible(false);
    }
    if (bw::Node* counter = panels::findNode(root, "Button_Gold", kFile)) {
        counter->setVisible(false);
        // Though hidden, the counter already holds the gold from before the claim, so it starts at
        // the old amount when getCompletedCoin shows it.
        panels::setText(counter, "Text", panels::formatInt(data->getGold()), kFile);
    }
    claimOpen = true;
}

// Pays the level's coins, then animates the payment. Any nonzero byAd asks for the multiplied
// amount, while the "coin_ad" animation and the pulsing total need exactly 1.
void InGameLayer::getCompletedCoin(int byAd) {
    bw::Node* root = panel(this);
    // One claim per panel: a video reward that arrives after the claim, or once the panel
    // has closed, pays nothing.
    if (!root || !root->isVisible() || !claimOpen) {
        bw::log(bw::LogLevel::Warn, "completion: coin claim (by video: %d) with no claim open; dropped", byAd);
        return;
    }
    claimOpen = false;
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;

    completedCoin = panels::claimCoins(data->getLevelGetCoin(), byAd != 0, data->adBonusInGame);
    bw::Node* no = panels::findNode(root, "Button_Completed_No", kFile);
    if (byAd != 0 && no) {
        no->stopAllActions();
        no->setVisible(false);
    }
    // The count-up is spread over kTicks steps: 100 coins make 4 per tick.
    plusCoinStep = completedCoin / kTicks;
    plusCoinCounted = 0;
    // Read before addGold, because the count-up adds the claim on top of this amount; read
    // afterwards, the coins would show twice.
    goldBeforeClaim = data->getGold();
    bool clamped = false;
    const int add = panels::goldToAdd(completedCoin, goldBeforeClaim, &clamped);
    if (clamped) {
        bw::log(bw::LogLevel::Warn, "completion: gold %d + %.0f would pass the limit; held at the limit",
                goldBeforeClaim, static_cast<double>(completedCoin));
        // The claim shrinks to what is really added, so the count-up ends on the saved gold and
        // not above it.
        completedCoin = static_cast<float>(add);
        plusCoinStep = completedCoin / kTicks;
    }
    data->addGold(add);  // saved before any animation runs
    panels::playSound("sound/coin.wav");

    if (bw::Node* light = root->getChildByName("effect_light_1")) light->removeFromParent();
    if (no) no->setVisible(false);
    if (bw::Node* claim = panels::findNode(root, "Button_Claim", kFile)) {
        claim->stopAllActions();
        claim->setVisible(false);
    }
    bw::Node* counter = panels::findNode(root, "Button_Gold", kFile);
    if (counter) {
        counter->setVisible(true);
        // The bounce starts at 0.8667 s, just as the flying coin ends its rise (0.5 s + 0.3667 s)
        // and shortly after the count-up begins at 0.8 s.
        counter->runAction(bw::seq(bw::delay(0.8667f), bw::scaleTo(0.0666f, 1.206f), bw::scaleTo(0.0667f, 1),
                                   bw::scaleTo(0.0333f, 1.206f), bw::scaleTo(0.0667f, 1),
                                   bw::scaleTo(0.0667f, 1.206f), bw::scaleTo(0.0333f, 1)));
    }
    bw::Node* gold = panels::findNode(root, "Node_Gold", kFile);
    bw::Node* icon = gold ? panels::findNode(gold, "icon_coin", kFile) : nullptr;
    if (icon) {
        if (byAd == 1) addCoinSkeleton(icon, "coin_ad")->runAction(bw::seq(bw::delay(2.0f), bw::removeSelf()));
        bw::SkeletonNode* flying = addCoinSkeleton(icon, "coin_get");
        // An icon is only looked up under an existing gold node, so gold cannot be null here.
        const float rise = (counter ? counter->getPositionY() : 0) - gold->getPositionY() - 1147;
        // The three parts run side by side. The sideways move covers the width beyond 1080: 120 on
        // a screen 1200 wide, none at 1080.
        flying->runAction(bw::spawn(bw::seq(bw::delay(1.3f), bw::removeSelf()),
                                    bw::seq(bw::delay(0.5f), bw::moveBy(0.3667f, {0, rise})),
                                    bw::moveBy(0.6f, {w - 1080, 0})));
    }
    // Counting runs from 0.8 s to 1.3 s, the moment the flying coin is removed.
    runAction(bw::seq(bw::delay(0.8f), bw::callFunc([this] { setUpdatePlusCoin(); }), bw::delay(0.5f),
                      bw::callFunc([this] { resetUpdatePlusCoin(); })));
    if (byAd == 1 && gold) {
        if (auto* label = panels::find<bw::Text>(gold, "Text", kFile)) {
            // The label showed the plain reward; it now shows the full claimed amount and pulses
            // until showCompleted stops it.
            label->setString(panels::formatCoins(completedCoin));
            label->runAction(bw::repeatForever(bw::seq(bw::scaleTo(0.1667f, 1.6f), bw::scaleTo(0.1667f, 1))));
        }
    }
}

void InGameLayer::setUpdatePlusCoin() {
    schedule([this](float dt) { updatePlusCoin(dt); }, kTick, kPlusCoin);
}

void InGameLayer::updatePlusCoin(float dt) {
    // dt is measured against the tick, so a late call catches up: 0.04 s at 4 coins per tick adds
    // 8. The sum can overshoot, so both figures below are capped: at 104 counted of 100, none are
    // left and 100 are added to the gold.
    plusCoinCounted += (dt / kTick) * plusCoinStep;
    bw::Node* root = panel(this);
    if (!root) return;
    const float left = std::max(completedCoin - plusCoinCounted, 0.0f);
    if (bw::Node* gold = root->getChildByName("Node_Gold")) panels::setText(gold, "Text", panels::formatCoins(left), kFile);
    // Summed in double: a float cannot hold large gold amounts to the coin.
    const double shown = goldBeforeClaim + std::min<double>(plusCoinCounted, completedCoin);
    if (bw::Node* counter = root->getChildByName("Button_Gold")) {
        panels::setText(counter, "Text", panels::formatCoins(shown), kFile);
    }
}

void InGameLayer::resetUpdatePlusCoin() {
    // Comes before the panel check, so the ticks end even when there is no panel.
    unschedule(kPlusCoin);
    bw::Node* root = panel(this);
    if (!root) return;
    if (bw::Node* gold = root->getChildByName("Node_Gold")) gold->setVisible(false);
    if (bw::Node* next = root->getChildByName("Button_Next_Level")) {
        // The way to the next level appears only here, once the coins have been counted.
        next->setOpacity(0);
        next->setVisible(true);
        next->runAction(bw::fadeIn(0.3f));
    }
    if (bw::Node* counter = root->getChildByName("Button_Gold")) {
        // The ticks may have stopped a little short of the total, so the exact sum is written
        // last.
        panels::setText(counter, "Text", panels::formatCoins(goldBeforeClaim + static_cast<double>(completedCoin)), kFile);
    }
}

// Returns true only for the button it handles; false leaves the release to the caller.
bool panels::releaseCompleted(InGameLayer* layer, bw::Widget* button, const std::string& name) {
    DataManager* data = DataManager::getInstance();
    // Claim and no-thanks are the layer's own dispatch.
    if (name != "Button_Next_Level") return false;
    button->stopAllActions();
    button->setVisible(false);
    playSound("sound/on.wav");
    layer->showCompleted(false);
    if (data->getLevel() != data->getOriginalLevel()) {
        // Replaying an earlier level: no upgrade; the last of a chapter leaves play.
        if (data->getChapterLastLevel(data->getLevel())) {
            layer->exitInGame();
        } else {
            data->addLevel();
            layer->setInGameStart(true);
        }
    } else if (data->getLevelData(2) < 1) {
        // At the player's own level, a getLevelData(2) below 1 means no upgrade panel. Unlike in a
        // replay, addChaperLevel is called as well.
        data->addLevel();
        data->addChaperLevel();
        layer->setInGameStart(true);
    } else {
        // The level is not raised on this path; showUpgrade takes over from here.
        layer->showUpgrade(true);
    }
    return true;
}
