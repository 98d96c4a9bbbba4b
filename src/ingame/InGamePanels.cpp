/*
 * Gives the play screen's panels shared lookups, text, sound and touch wiring, and carries two
 * kinds of event back to the play screen. Button releases go through releasePanelButton, which
 * offers the name to one panel after another until one takes it. Video rewards arrive through
 * hooks that find the running scene at that moment and call the matching method on its play
 * screen. The coin and bar functions keep no state and work from their arguments alone.
 */
#include "ingame/InGamePanels.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "app/AnalyticsManager.h"
#include "engine/app/Director.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "ingame/InGameLayer.h"
#include "scene/GameScene.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace panels {

// A null root is logged like a missing name, so lookups can be chained without a test between
// them.
bw::Node* findNode(const bw::Node* root, const std::string& name, const char* where) {
    bw::Node* node = root ? root->findDescendant(name) : nullptr;
    if (!node) bw::log(bw::LogLevel::Error, "%s: node %s not found", where, name.c_str());
    return node;
}

std::unique_ptr<bw::Node> loadPanel(const char* file, const char* rootName) {
    std::unique_ptr<bw::Node> root = bw::loadSceneFile(file);
    // The result is never null, which lets callers hand it to addChild and use the returned node
    // directly.
    if (!root) root = bw::Node::create();
    root->setName(rootName);
    root->setVisible(false);
    return root;
}

std::string text(const std::string& key) { return ZoTextManager::getInstance()->getStringForKey(key); }

void setText(const bw::Node* root, const std::string& name, const std::string& value, const char* where) {
    if (auto* label = find<bw::Text>(root, name, where)) label->setString(value);
}

void playSound(const char* path) { ZoSoundManager::getInstance()->playEffect(path, false); }

void logEvent(const char* name) { AnalyticsManager::getInstance()->sendLogEvent(name, ""); }

void listenTouches(bw::Widget* widget, InGameLayer* layer) {
    if (!widget) return;
    // The listener keeps a bare pointer to the layer, so the layer has to live as long as the
    // widget can be touched.
    widget->addTouchEventListener([layer](bw::Widget* sender, bw::TouchEventType type) { layer->onTouch(sender, type); });
}

bw::Size windowSize() { return bw::Director::getInstance()->getWinSize(); }

std::string formatInt(int value) { return std::to_string(value); }

std::string formatCoins(double value) {
    char buffer[64];
    // Rounds to the nearest whole number, unlike goldToAdd, which cuts: 1999.6 prints as 2000 but
    // adds 1999.
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

bw::Node* patternNode(const InGameLayer* layer) {
    if (!layer->nodeCenter || layer->noteCount < 1) return nullptr;
    return layer->nodeCenter->getChildByName("Node_" + std::to_string(layer->noteCount));
}

bool videoOnScreen() { return ZoAdsManager::getInstance()->adOnScreen; }

bool requestVideo(int kind) { return ZoAdsManager::getInstance()->showAdReward(kind); }

namespace {

GameScene* runningGameScene() { return dynamic_cast<GameScene*>(bw::Director::getInstance()->getRunningScene()); }

InGameLayer* runningPlayScreen(const char* reward) {
    GameScene* scene = runningGameScene();
    InGameLayer* layer = scene ? scene->getInGame() : nullptr;
    if (!layer) bw::log(bw::LogLevel::Warn, "ads: %s reward with no play screen running; dropped", reward);
    return layer;
}

}  // namespace

void connectAdRewards() {
    // The hooks capture nothing, so one registration keeps working when the game scene is replaced
    // by another.
    ZoAdsManager::Hooks hooks;
    hooks.showToast = [](bool show) {
        if (GameScene* scene = runningGameScene()) scene->showToast(show);
    };
    hooks.getCompletedCoin = [](int byAd) {
        if (InGameLayer* layer = runningPlayScreen("coin bonus")) layer->getCompletedCoin(byAd);
    };
    hooks.setHintAds = [](int type) {
        if (InGameLayer* layer = runningPlayScreen("free hint")) layer->setHintAds(type);
    };
    hooks.setContinue = [] {
        if (InGameLayer* layer = runningPlayScreen("continue")) layer->setContinue();
    };
    ZoAdsManager::getInstance()->setHooks(std::move(hooks));
}

float claimCoins(int levelCoin, bool byAd, float adBonus) {
    const float base = static_cast<float>(levelCoin);
    return byAd ? adBonus * base : base;
}

int goldToAdd(float coins, int gold, bool* clamped) {
    // Set before the early return, so a caller's flag has a definite value on each path.
    if (clamped) *clamped = false;
    if (!(coins > 0)) return 0;  // also a claim that is not a number
    const double whole = std::trunc(static_cast<double>(coins));
    // Worked in double because a float cannot hold INT_MAX exactly. With gold at 2147483000 the
    // room is 647, so a claim of 1000 adds 647 and sets `clamped`. Negative gold counts as 0.
    const double room = static_cast<double>(INT_MAX) - static_cast<double>(gold < 0 ? 0 : gold);
    if (whole > room) {
        if (clamped) *clamped = true;
        return static_cast<int>(room);
    }
    return static_cast<int>(whole);
}

// With 4 muscle levels and 1 done, one upgrade is worth 25: the bar goes from 25 to 50 in steps of
// about 1.04.
UpgradeBar upgradeBar(int totalMuscleUps, int muscleUpsDone, int chapterLevels, int chapterLevelsDone) {
    UpgradeBar bar;
    // A chapter without muscle-growing levels would divide by zero: one upgrade fills it.
    const float per = 100.0f / static_cast<float>(totalMuscleUps > 0 ? totalMuscleUps : 1);
    bar.step = per / 24.0f;
    bar.start = per * static_cast<float>(muscleUpsDone);
    bar.target = per + per * static_cast<float>(muscleUpsDone);
    // The chapter's last level fills the bar whatever the count says; the step stays that of a
    // single upgrade.
    if (chapterLevels == chapterLevelsDone + 1) bar.target = 100.0f;
    return bar;
}

}  // namespace panels

bool InGameLayer::releasePanelButton(bw::Widget* button, const std::string& name) {
    if (!button) return false;
    // The first handler that returns true ends the search, so a name used in two panels would go
    // to the earlier one.
    return panels::releaseHint(this, button, name) || panels::releaseSkip(this, button, name) ||
           panels::releasePause(this, button, name) || panels::releaseCompleted(this, button, name) ||
           panels::releaseUpgrade(this, button, name) || panels::releaseGraduation(this, button, name);
}
