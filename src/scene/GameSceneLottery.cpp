// The chapter-end delivery: the finished chapter's gym group is saved as open, the trainer
// steps in, a box is delivered (skippable), a tap opens it and the menu shows the new
// equipment popping into the room.
#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "outgame/OutGameLayer.h"
#include "scene/GameScene.h"
#include "services/ZoSoundManager.h"

namespace {

constexpr const char* kWhere = "csb/GameScene.csb lottery";
constexpr const char* kLotteryJson = "spine/lottery.json";
constexpr const char* kLotteryAtlas = "spine/lottery.atlas";
constexpr const char* kEffectJson = "spine/effect.json";
constexpr const char* kEffectAtlas = "spine/effect.atlas";
// Both lottery skeletons use this height, so the background and the box share one origin and their
// animations stay lined up.
constexpr float kSkeletonY = 1170;

// Looks the node up afresh on each call instead of keeping a pointer. A missing tree or node is
// logged here and comes back as null, which callers have to test.
bw::Node* lotteryNode(const GameScene* scene) {
    bw::Node* tree = scene->getChildByName("GameScene");
    // It sits at the tree's root: a direct look first spares a walk through the whole menu.
    bw::Node* node = tree ? tree->getChildByName("Node_Lottery") : nullptr;
    if (tree && !node) node = tree->findDescendant("Node_Lottery");
    if (!node) bw::log(bw::LogLevel::Error, "%s: node Node_Lottery not found", kWhere);
    return node;
}

// Stays silent when `lottery` itself is null, because lotteryNode has already logged that; only a
// missing child gets its own line.
bw::Node* part(const bw::Node* lottery, const char* name) {
    bw::Node* node = lottery ? lottery->findDescendant(name) : nullptr;
    if (lottery && !node) bw::log(bw::LogLevel::Error, "%s: node %s not found", kWhere, name);
    return node;
}

bw::Node* part(const GameScene* scene, const char* name) { return part(lotteryNode(scene), name); }

// Gives null without a line of its own when the child is absent or is not a skeleton. The trainer
// is optional, so callers test the result and carry on.
bw::SkeletonNode* skeleton(const GameScene* scene, const char* name) {
    bw::Node* lottery = lotteryNode(scene);
    return lottery ? dynamic_cast<bw::SkeletonNode*>(lottery->findDescendant(name)) : nullptr;
}

// The gym group the current chapter delivers, or 0 (with a log line) when out of range.
int chapterGymGroup() {
    DataManager* data = DataManager::getInstance();
    const int chapter = data->getCurrentChapter();
    if (chapter < 1 || chapter > DataManager::kChapterCount) {
        bw::log(bw::LogLevel::Error, "lottery: chapter %d has no gym group", chapter);
        return 0;
    }
    // Chapters count from 1 and the table from 0: chapter 1 reads entry 0, and the last chapter
    // reads entry kChapterCount - 1.
    return data->chapterGymGroup[static_cast<size_t>(chapter - 1)];
}

void play(const char* path) { ZoSoundManager::getInstance()->playEffect(path, false); }

}  // namespace

// Builds the skeletons once and leaves box, trainer and both buttons hidden; startLottery only
// shows and animates them. The names given here are the keys that later lookups use, so a rename
// has to be made in both places. Each holder is optional: a missing one drops its own part and the
// rest is still built.
void GameScene::initLottery() {
    // The scene's overlays are built here once; the video rewards are wired to it with them.
    panels::connectAdRewards();
    bw::Node* lottery = lotteryNode(this);
    if (!lottery) return;
    lottery->setPositionX(DataManager::getInstance()->screenWidth * 0.5f);
    if (bw::Node* holder = part(lottery, "spine_bg")) {
        auto bg = bw::SkeletonNode::create(kLotteryJson, kLotteryAtlas, 1.0f);
        bg->setName("LOTTERY_BG");
        bg->setPosition(0, kSkeletonY);
        bg->setSkin("default");
        holder->addChild(std::move(bg));
    }
    if (bw::Node* holder = part(lottery, "spine")) {
        auto box = bw::SkeletonNode::create(kLotteryJson, kLotteryAtlas, 1.0f);
        box->setName("LOTTERY");
        box->setPosition(0, kSkeletonY);
        box->setSkin("default");
        box->setVisible(false);
        // Passes the box's animation events to onEvent, which acts on the zoom cues of one
        // delivery.
        box->setEventListener([this](const bw::TrackEntry& entry, const bw::AnimationEvent& event) { onEvent(entry, event); });
        holder->addChild(std::move(box));
    }
    CharacterLayer* character = getCharacter();
    bw::Node* holder = part(lottery, "Node_Character");
    if (character && holder) {
        // No name is set here, yet later steps look for SPINE_TRAINER, so createTrainer has to
        // supply that name.
        if (std::unique_ptr<bw::SkeletonNode> trainer = character->createTrainer()) {
            trainer->setVisible(false);
            trainer->setAnimation(0, "idle_1", true);
            holder->addChild(std::move(trainer));
        }
    }
    if (auto* skip = dynamic_cast<bw::Button*>(part(lottery, "Button_Skip_Lottery"))) {
        skip->setVisible(false);
        // Sized to the visible area, so skipping does not depend on hitting a small target.
        skip->setContentSize(bw::Director::getInstance()->getVisibleSize());
        skip->addClickEventListener([this](bw::Widget* sender) { onClick(sender); });
    }
    if (auto* tap = dynamic_cast<bw::Button*>(part(lottery, "Button_Lottery_Tap"))) {
        tap->setVisible(false);
        tap->addClickEventListener([this](bw::Widget* sender) { onClick(sender); });
    }
}

// Resets the whole stage, then runs a timed sequence: the trainer appears at 0.33 s, the box is
// delivered at 2.33 s, and the cheer and the tap prompt come at 5 s. The group is saved first, so
// skipping or quitting during the show does not lose it.
void GameScene::startLottery() {
    const int group = chapterGymGroup();
    if (group > 0) DataManager::getInstance()->setOpenGymGroup(group, true);  // saved before anything plays
    bw::Node* lottery = lotteryNode(this);
    bw::SkeletonNode* bg = skeleton(this, "LOTTERY_BG");
    bw::SkeletonNode* box = skeleton(this, "LOTTERY");
    bw::SkeletonNode* trainer = skeleton(this, "SPINE_TRAINER");
    if (bw::Node* skip = part(this, "Button_Skip_Lottery")) skip->setVisible(true);
    if (bw::Node* tap = part(this, "Button_Lottery_Tap")) tap->setVisible(false);
    if (bg) bg->setVisible(true);
    if (box) box->setVisible(false);
    if (trainer) trainer->setVisible(false);
    if (lottery) lottery->setVisible(true);
    skipLotteryEnabled = true;
    tapLotteryEnabled = false;
    // Kept in a member because onEvent needs to know which delivery is playing after this method
    // has returned.
    deliverNum = bw::randomInt(1, 4);
    const std::string delivery = "lottery_deliver_" + std::to_string(deliverNum);
    const std::string cheer = "hurray_" + std::to_string(bw::randomInt(1, 3));
    // Only delivery 2 reads this flag, so only that delivery needs it cleared.
    if (deliverNum == 2) lotteryZoomed = false;
    if (bg) bg->setAnimation(0, "lottery_start", false);
    // The sequence runs on the box, so without one there is nothing to time. The skip button is
    // already live and still leads to readyLotteryTap, which copes with a missing box.
    if (!box) return;
    // Clears a sequence left from an earlier run, whose steps would otherwise fire in the middle
    // of this one.
    box->stopAllActions();
    // Running this on the box lets readyLotteryTap cancel the remaining steps with one
    // stopAllActions when the player skips.
    box->runAction(bw::seq(
        bw::delay(0.3333f), bw::callFunc([trainer] {
            if (!trainer) return;
            trainer->setVisible(true);
            trainer->setAnimation(0, "idle_5", true);
        }),
        bw::delay(2.0f), bw::callFunc([bg, box, delivery] {
            if (bg) bg->setAnimation(0, "lottery_deliver_bg", false);
            box->setVisible(true);
            box->setAnimation(0, delivery, false);
        }),
        bw::delay(2.6667f), bw::callFunc([trainer, cheer] {
            if (trainer) trainer->setAnimation(0, cheer, false);
        }),
        bw::callFunc([this] { readyLotteryTap(); })));
}

// Delivery 2 sends its zoom event for both directions, and lotteryZoomed tells them apart: the
// first event scales the whole node to 1.9, later ones bring it back to 1.0, each over 0.8 s.
void GameScene::onEvent(const bw::TrackEntry&, const bw::AnimationEvent& event) {
    if (deliverNum != 2 || !event.data || event.getName() != "zoom") return;
    bw::Node* lottery = lotteryNode(this);
    if (!lottery) return;
    if (!lotteryZoomed) {
        lotteryZoomed = true;
        lottery->runAction(bw::scaleTo(0.8f, 1.9f));
    } else {
        lottery->runAction(bw::scaleTo(0.8f, 1.0f));
    }
}

// Serves both buttons and tells them apart by node name. The two flags are checked as well as
// visibility, so a click that arrives in the wrong phase is dropped.
void GameScene::onClick(bw::Widget* sender) {
    if (!sender) return;
    const std::string& name = sender->getName();
    if (name == "Button_Skip_Lottery") {
        if (skipLotteryEnabled) readyLotteryTap();
    } else if (name == "Button_Lottery_Tap") {
        if (tapLotteryEnabled) setLotteryTap();
    }
}

// Reached from the end of the sequence or from a skip. After a skip the delivery step may not have
// run, so the background and box are made visible here rather than assumed to be.
void GameScene::readyLotteryTap() {
    skipLotteryEnabled = false;
    tapLotteryEnabled = true;
    if (bw::SkeletonNode* trainer = skeleton(this, "SPINE_TRAINER")) {
        // Leaves the cheer two seconds before the idle loop returns. It runs on the trainer, so
        // stopping the box's actions below does not cancel it.
        trainer->runAction(bw::seq(bw::delay(2.0f), bw::callFunc([trainer] { trainer->setAnimation(0, "idle_5", true); })));
    }
    if (bw::Node* skip = part(this, "Button_Skip_Lottery")) skip->setVisible(false);
    if (bw::Node* tap = part(this, "Button_Lottery_Tap")) tap->setVisible(true);
    if (bw::SkeletonNode* bg = skeleton(this, "LOTTERY_BG")) bg->setVisible(true);
    if (bw::SkeletonNode* box = skeleton(this, "LOTTERY")) {
        box->stopAllActions();
        box->setVisible(true);
        box->setAnimation(0, "lottery_box_tap", true);
    }
    if (bw::Node* holder = part(this, "spine")) {
        // Removes a leftover effect first, so the holder has a single EFFECT for setLotteryTap to
        // find and remove.
        if (bw::Node* old = holder->getChildByName("EFFECT")) old->removeFromParent();
        auto effect = bw::SkeletonNode::create(kEffectJson, kEffectAtlas, 1.0f);
        effect->setName("EFFECT");
        effect->setPosition(130, 180);
        effect->setSkin("default");
        effect->setAnimation(0, "tap", true);
        holder->addChild(std::move(effect));
    }
}

// Opens the box, closes the lottery over two seconds and has the menu show the new group.
void GameScene::setLotteryTap() {
    play("sound/item_gain.wav");
    bw::Node* lottery = lotteryNode(this);
    if (lottery) {
        // A zoom may be under way, or a skip may have left the node at 1.9. Stopping its actions
        // and restoring the scale has to come before the closing sequence below, which runs on the
        // same node and would be stopped too.
        lottery->stopAllActions();
        lottery->setScale(1.0f);
    }
    if (bw::Node* tap = part(this, "Button_Lottery_Tap")) tap->setVisible(false);
    if (bw::SkeletonNode* box = skeleton(this, "LOTTERY")) {
        box->stopAllActions();
        box->setAnimation(0, "lottery_box_open", false);
    }
    if (bw::SkeletonNode* trainer = skeleton(this, "SPINE_TRAINER")) trainer->setVisible(false);
    if (bw::Node* holder = part(this, "spine")) {
        if (bw::Node* effect = holder->getChildByName("EFFECT")) effect->removeFromParent();
    }
    if (lottery) {
        // At 1.2 s the background goes and the game layer is left, while the opened box stays in
        // view; at 2.0 s the whole node hides. Background and game layer are looked up when the
        // step fires.
        lottery->runAction(bw::seq(bw::delay(1.2f), bw::callFunc([this] {
                                       if (bw::SkeletonNode* bg = skeleton(this, "LOTTERY_BG")) bg->setVisible(false);
                                       if (InGameLayer* inGame = getInGame()) inGame->exitInGame();
                                   }),
                                   bw::delay(0.8f), bw::hide()));
    }
    // Worked out again from the current chapter, so the chapter must not change between
    // startLottery and the tap. The menu call is made at once and does not wait for the closing
    // sequence; group 0 skips it.
    const int group = chapterGymGroup();
    if (OutGameLayer* outGame = getOutGame(); outGame && group > 0) outGame->showObjectGroup(group, true, true);
}
