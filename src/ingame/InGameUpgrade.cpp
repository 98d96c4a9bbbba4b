// The muscle upgrade: a copy of the member poses and grows one grade, the chapter's bar
// fills, and the button saves the grade and the level progress, then plays on or graduates.
#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "scene/GameScene.h"

namespace {

constexpr const char* kFile = "csb/Upgrade.csb";
constexpr const char* kMuscleUpgrade = "MUSCLE_UPGRADE";
constexpr float kTick = 0.05f;
constexpr float kWallStep = 153;

bw::Node* screen(const InGameLayer* layer) { return layer->getChildByName("Upgrade"); }

// The character layer belongs to the scene, so it is reached through this layer's parent. The
// result is null while the parent is no GameScene, and callers test it on each use.
CharacterLayer* characterLayer(const InGameLayer* layer) {
    auto* scene = dynamic_cast<GameScene*>(layer->getParent());
    return scene ? scene->getCharacter() : nullptr;
}

bw::LoadingBar* progressBar(const InGameLayer* layer) {
    bw::Node* root = screen(layer);
    return root ? panels::find<bw::LoadingBar>(root, "Progress", kFile) : nullptr;
}

}  // namespace

// The screen's own member, or null.
static bw::SkeletonNode* upgradeMember(const InGameLayer* layer) {
    // The lookup goes by the name "SPINE" that initUpgrade gives the member, and any missing link
    // in the chain ends in null, which callers treat as having no member to animate.
    bw::Node* root = screen(layer);
    bw::Node* holder = root ? root->findDescendant("Node_Character") : nullptr;
    return holder ? dynamic_cast<bw::SkeletonNode*>(holder->getChildByName("SPINE")) : nullptr;
}

// Builds the screen once under the name "Upgrade", which screen() and the helpers based on it
// search for. Nodes absent from the panel are skipped one by one, so the rest still gets laid out.
void InGameLayer::initUpgrade() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    bw::Node* root = addChild(panels::loadPanel(kFile, "Upgrade"));

    bw::Node* bg = panels::findNode(root, "Panel_BG", kFile);
    if (bg) {
        bg->setContentSize(panels::windowSize());
        if (auto* wall = panels::find<bw::ImageView>(bg, "Wall_0", kFile)) {
            const float wallWidth = wall->getContentSize().width;
            // The copies fill the width right of the first picture. On a screen 1080 wide, a
            // picture 154 wide gives int(7.01) = 7 copies at x 153, 306 and so on to 1071. A width
            // of zero gives no copies instead of a division by zero.
            const int n = wallWidth > 0 ? static_cast<int>(w / wallWidth) : 0;
            for (int i = 1; i <= n; ++i) {
                std::unique_ptr<bw::ImageView> tile = wall->clone();
                tile->setAnchorPoint({0, 0});
                tile->setPosition(kWallStep * i, 495);
                bg->addChild(std::move(tile));
            }
        }
        if (bw::Node* ground = panels::findNode(bg, "Ground", kFile)) ground->setContentSize({w, 495});
        if (bw::Node* object = panels::findNode(bg, "Object", kFile)) {
            object->setPositionX(w * 0.5f);
            // The wall copies join the panel after Object, so the raised order keeps them from
            // being drawn over it.
            object->setLocalZOrder(1);
        }
    }
    for (const char* name : {"Text", "Panel_Progress"}) {
        if (bw::Node* node = panels::findNode(root, name, kFile)) {
            node->setPositionX(w * 0.5f);
            data->setAdjustPosY(node);
        }
    }
    if (auto* button = panels::find<bw::Button>(root, "Button_Upgrade", kFile)) {
        // The button starts hidden and showUpgrade reveals it after its animation. releaseUpgrade
        // relies on this, as it ignores a release while the button is invisible.
        button->setVisible(false);
        button->setPositionX(w * 0.5f);
        panels::listenTouches(button, this);
    }
    if (bw::Node* holder = panels::findNode(root, "Node_Character", kFile)) {
        holder->setPositionX(w * 0.5f);
        if (CharacterLayer* character = characterLayer(this)) {
            if (std::unique_ptr<bw::SkeletonNode> member = character->createCharacter(false, -1)) {
                member->setName("SPINE");
                member->setPosition(0, 0);
                member->setScale(1.4f);
                holder->addChild(std::move(member));
            }
        }
    }
}

void InGameLayer::showUpgrade(bool show) {
    bw::Node* root = screen(this);
    if (!root) return;
    root->setVisible(show);
    if (!show) return;
    DataManager* data = DataManager::getInstance();
    // t counts from one, while muscle indexes count from zero. For t = 3 the grade goes to muscle
    // 2, and the animations are "swag_3" and "effect_swag_3".
    const int t = data->getLevelData(1);
    const int chapter = data->getCurrentChapter();

    panels::setText(root, "Text", panels::text("str_notice_muscleup"), kFile);
    CharacterLayer* character = characterLayer(this);
    if (character) {
        // The stage's member takes the grade at once, while the copy on this screen takes it 0.6 s
        // into its pose, where the player sees it change.
        if (auto* stageMember = dynamic_cast<bw::SkeletonNode*>(findCharacterNode("SPINE"))) {
            character->setMuscle(t - 1, true, stageMember, false, chapter);
        }
    }
    if (bw::SkeletonNode* member = upgradeMember(this)) {
        member->setAnimation(0, "swag_" + std::to_string(t), false);
        // Drops the sequence of an earlier showing, whose late callback would otherwise switch
        // this pose to idle too early.
        member->stopAllActions();
        member->runAction(bw::seq(bw::delay(0.6f), bw::callFunc([this, member, t, chapter] {
                                      if (CharacterLayer* c = characterLayer(this)) c->setMuscle(t - 1, true, member, false, chapter);
                                  }),
                                  bw::delay(0.6f), bw::callFunc([this] { setUpgradeIdleAni(); })));
        setEffectAnimation(member, {0, 0}, "effect_swag_" + std::to_string(t), 1.2f, false);
    }
    runAction(bw::seq(bw::delay(0.3f), bw::callFunc([] { panels::playSound("sound/muscleup.wav"); })));
    if (bw::Node* button = panels::findNode(root, "Button_Upgrade", kFile)) {
        button->stopAllActions();
        button->setVisible(false);
        button->runAction(bw::seq(bw::delay(1.2f), bw::show()));
        panels::setText(button, "Text", panels::text("str_btn_upnext1"), kFile);
    }
    setUpdateUpgradeProgress();
    runAction(bw::seq(bw::delay(1.2f), bw::callFunc([this] { resetUpdateUpgradeProgress(); })));
}

void InGameLayer::setUpgradeIdleAni() {
    if (bw::SkeletonNode* member = upgradeMember(this)) member->setAnimation(0, "idle_1", true);
}

// Reads the counts before releaseUpgrade raises them, so the bar sets out from the progress
// already saved. Start, target and step are kept in members because the scheduled updates and the
// final reset both need them.
void InGameLayer::setUpdateUpgradeProgress() {
    DataManager* data = DataManager::getInstance();
    const panels::UpgradeBar bar = panels::upgradeBar(data->getChapterTotalMuscleUp(0), data->getMuscleUp(),
                                                      data->getChapterTotalLevel(0), data->getChapterLevel());
    upgradeProgressStep = bar.step;
    upgradeProgress = bar.start;
    upgradeProgressTarget = bar.target;
    if (bw::LoadingBar* progress = progressBar(this)) progress->setPercent(upgradeProgress);
    schedule([this](float dt) { updateUpgradeProgress(dt); }, kTick, kMuscleUpgrade);
}

void InGameLayer::updateUpgradeProgress(float dt) {
    // The step is meant for one tick of 0.05 s and is scaled by the real time passed: a late call
    // with dt = 0.1 adds two steps, so the bar's speed does not depend on the frame rate.
    upgradeProgress += (dt / kTick) * upgradeProgressStep;
    if (bw::LoadingBar* progress = progressBar(this)) progress->setPercent(upgradeProgress);
}

// Ends the schedule and sets the exact target, which absorbs any rounding or uneven ticks summed
// up on the way. In 1.2 s there is room for about 24 ticks of 0.05 s.
void InGameLayer::resetUpdateUpgradeProgress() {
    unschedule(kMuscleUpgrade);
    if (bw::LoadingBar* progress = progressBar(this)) progress->setPercent(upgradeProgressTarget);
}

bool panels::releaseUpgrade(InGameLayer* layer, bw::Widget* button, const std::string& name) {
    if (name != "Button_Upgrade") return false;
    // One press per screen saves the grade: the button hides at once and a release that
    // reaches it hidden (a second finger, a queued touch) saves nothing.
    if (!button->isVisible()) return true;
    DataManager* data = DataManager::getInstance();
    button->stopAllActions();
    button->setVisible(false);
    // The level's muscle and grades are read before addLevel moves the level on. The value counts
    // from one, hence the minus one, as in showUpgrade.
    const int muscle = data->getLevelData(1) - 1;
    const int grades = data->getLevelData(2);
    data->addMuscleGrade(muscle, grades);
    data->addLevel();
    data->addChaperLevel();
    data->addMuscleUp();
    playSound("sound/on.wav");
    layer->showUpgrade(false);
    // The comparison comes after addChaperLevel, so it already counts the level just finished:
    // with 10 levels in the chapter, the press that brings the count to 10 goes on to graduation.
    if (data->getChapterTotalLevel(0) != data->getChapterLevel()) {
        layer->setInGameStart(true);
        return true;
    }
    // Graduation opens while the finished chapter is still the current one. The chapter moves on
    // and its two counters are reset after that call, not before.
    layer->showGraduation(true);
    data->addCurrentChapter();
    data->resetChaperLevel();
    data->resetMuscleUp();
    return true;
}
