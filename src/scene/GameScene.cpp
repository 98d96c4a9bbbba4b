/*
 * Builds the game's scene and switches it between menu and play. init() loads the stage tree
 * first, then adds the character, menu and play layers, the lottery and the toast as children.
 * Children are later found again by name, so the names set here are what ties the methods
 * together. setStart() and resetStart() move the same stage node between two heights and handle
 * the member node named SPINE under Node_Character. Most lookups tolerate null, so a layer or node
 * that failed to load drops its part and the rest goes on.
 */
#include "scene/GameScene.h"

#include <new>

#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/sceneio/ScenePrefetch.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Text.h"
#include "character/CharacterLayer.h"
#include "ingame/InGameLayer.h"
#include "outgame/OutGameLayer.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace {

constexpr const char* kSceneFile = "csb/GameScene.csb";
constexpr const char* kToastFile = "csb/NodeToast.csb";
constexpr const char* kStageJson = "spine/bg_spine.json";
constexpr const char* kStageAtlas = "spine/bg_spine.atlas";
constexpr float kToastY = 830;
constexpr float kToastSeconds = 2.0f;
constexpr float kStageMoveSeconds = 0.2f;
constexpr float kStagePlayY = 342;
constexpr float kStageMenuY = 492;

// A node of `root`'s tree by name at any depth, with one log line when it is missing.
bw::Node* findNode(const bw::Node* root, const char* name) {
    // A null root is treated like a missing node: it logs and returns null, so callers need just
    // one check.
    bw::Node* node = root ? root->findDescendant(name) : nullptr;
    if (!node) bw::log(bw::LogLevel::Error, "%s: node %s not found", kSceneFile, name);
    return node;
}

}  // namespace

std::span<const std::string> GameScene::sceneFiles() {
    // prefetchFiles() picks from this list by position: entry 0 is the scene tree, entry 1 the
    // level card, and everything from entry 2 on goes last. Reordering the list changes what is
    // read early.
    static const std::string files[] = {kSceneFile,          "csb/NodeLevelList.csb", "csb/Pause.csb",
                                        "csb/Continue.csb",  "csb/Completed.csb",     "csb/Upgrade.csb",
                                        "csb/Graduation.csb", "csb/NewMember.csb",    "csb/Sns.csb",
                                        kToastFile};
    return files;
}

void GameScene::prefetchFiles() {
    // In the order init() first needs them: the two workers take them in turn, so the file
    // the build reaches next is parsed, or being parsed, by the time it gets there.
    const std::span<const std::string> scenes = sceneFiles();
    bw::prefetchSceneFiles(scenes.first(1));  // the scene's tree, then the stage on it
    bw::prefetchSkeletonData(kStageJson, kStageAtlas);
    bw::prefetchSkeletonData("spine/member.json", "spine/member.atlas");
    bw::prefetchSkeletonData("spine/trainer.json", "spine/trainer.atlas");
    bw::prefetchSceneFiles(scenes.subspan(1, 1));  // the level card
    bw::prefetchSkeletonData("spine/effect.json", "spine/effect.atlas");
    bw::prefetchSkeletonData("spine/lottery.json", "spine/lottery.atlas");
    bw::prefetchSceneFiles(scenes.subspan(2));  // the play-screen panels and the toast: small
}

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

std::unique_ptr<GameScene> GameScene::createScene() {
    // The nothrow form returns null when memory runs out, so that case and a failed init() both
    // reach the caller as nullptr.
    std::unique_ptr<GameScene> scene(new (std::nothrow) GameScene());
    if (!scene || !scene->init()) return nullptr;
    return scene;
}

bool GameScene::init() {
    // The menu music starts at the end of the build: the sound library loads meanwhile.
    bw::AudioEngine::prepare();
    setName("Game");
    // Runs before any layer is built, so a room opened now is already stored when the layers are
    // made.
    checkOutgameBGNum();
    initData();
    initBG();
    initCharacter();
    initOutGame();
    initInGame();
    initLottery();
    initToast();
    // The no-video toast shows on whichever game scene is running when it is asked for.
    ZoAdsManager::Hooks hooks = ZoAdsManager::getInstance()->getHooks();
    hooks.showToast = [](bool show) {
        if (auto* scene = dynamic_cast<GameScene*>(bw::Director::getInstance()->getRunningScene())) {
            scene->showToast(show);
        }
    };
    ZoAdsManager::getInstance()->setHooks(std::move(hooks));
    // The layer is absent when its own init() failed; the scene then still opens, without the
    // menu.
    if (OutGameLayer* outGame = getOutGame()) outGame->showOutGame(true);
    ZoSoundManager::getInstance()->playBGM(true);
    scheduleUpdate();
    return true;
}

void GameScene::update(float) {}

int GameScene::checkOutgameBGNum() {
    DataManager* data = DataManager::getInstance();
    int n = data->getOutgameBGNum();
    // Each room owns four groups in a row: room 1 has groups 1 to 4 and room 2 has 5 to 8. One
    // closed group is enough to stop.
    for (int g = 4 * n - 3; g <= 4 * n; ++g) {
        if (!data->getOpenGymGroup(g)) return 0;
    }
    // The last playable room stays the last even with all its groups open. A call opens at most
    // one room, so n = 1 can become 2 but not 3.
    if (n >= data->playableBg) return 0;
    data->setOutgameBGNum(n + 1);
    return data->getOutgameBGNum();
}

void GameScene::initData() {
    skipLotteryEnabled = false;
    tapLotteryEnabled = false;
    deliverNum = 0;
    lotteryZoomed = false;
}

void GameScene::initBG() {
    std::unique_ptr<bw::Node> tree = bw::loadSceneFile(kSceneFile);
    // The loader has named the file; an empty tree keeps every later lookup harmless.
    if (!tree) tree = bw::Node::create();
    tree->setName("GameScene");
    bw::Node* root = addChild(std::move(tree));

    const float screenWidth = DataManager::getInstance()->screenWidth;
    if (bw::Node* backdrop = findNode(root, "bg_ingame")) {
        backdrop->setScaleX(screenWidth * 0.1f);
        backdrop->setVisible(false);
    }
    for (const char* name : {"Node_BG_Back", "Node_BG_Front", "Node_BG_Judge", "BG_Down"}) {
        if (bw::Node* node = findNode(root, name)) node->setPositionX(screenWidth * 0.5f);
    }

    struct StageSkeleton {
        const char* name;
        bool visible;
        const char* holder;
    };
    // All three skeletons use the same stage files and differ in holder and visibility. Only the
    // visible one, BG_FRONT, gets an animation here; the other two stay hidden. A missing holder
    // skips its skeleton alone.
    for (const StageSkeleton& s : {StageSkeleton{"BG_BACK", false, "Node_BG_Back"},
                                   StageSkeleton{"BG_FRONT", true, "Node_BG_Front"},
                                   StageSkeleton{"BG_JUDGE", false, "Node_BG_Judge"}}) {
        bw::Node* holder = findNode(root, s.holder);
        if (!holder) continue;
        auto skeleton = bw::SkeletonNode::create(kStageJson, kStageAtlas, 1.0f);
        skeleton->setName(s.name);
        skeleton->setPosition(0, 0);
        skeleton->setVisible(s.visible);
        // addChild() takes over ownership and empties the unique_ptr, so the returned pointer is
        // the one to use from here on.
        bw::SkeletonNode* added = holder->addChild(std::move(skeleton));
        if (s.visible) added->setAnimation(0, "blue_ground_open", false);
    }
}

void GameScene::initCharacter() {
    auto layer = std::make_unique<CharacterLayer>();
    // A layer that fails is dropped before it joins the scene. getCharacter() then returns null,
    // which resetStart() checks for.
    if (!layer->init()) return;
    layer->setName("CharacterLayer");
    CharacterLayer* added = addChild(std::move(layer));
    // Must follow addChild(): the layer may search its parent's tree for its nodes, and it has no
    // parent until it is added.
    added->initData();
}

void GameScene::initOutGame() {
    auto layer = std::make_unique<OutGameLayer>();
    if (!layer->init()) return;
    layer->setName("OutGameLayer");
    OutGameLayer* added = addChild(std::move(layer));
    added->initBG();
}

void GameScene::initInGame() {
    auto layer = std::make_unique<InGameLayer>();
    if (!layer->init()) return;
    layer->setName("InGameLayer");
    InGameLayer* added = addChild(std::move(layer));
    // Called once the layer is in the scene, in the same order as for the other two layers.
    added->initBG();
}

void GameScene::initToast() {
    std::unique_ptr<bw::Node> toast = bw::loadSceneFile(kToastFile);
    // An empty node still takes the name Toast, so showToast() works on it and simply shows
    // nothing.
    if (!toast) toast = bw::Node::create();
    toast->setPosition(bw::Director::getInstance()->getVisibleSize().width * 0.5f, kToastY);
    toast->setVisible(false);
    toast->setName("Toast");
    addChild(std::move(toast));
}

OutGameLayer* GameScene::getOutGame() const { return dynamic_cast<OutGameLayer*>(getChildByName("OutGameLayer")); }

CharacterLayer* GameScene::getCharacter() const {
    return dynamic_cast<CharacterLayer*>(getChildByName("CharacterLayer"));
}

InGameLayer* GameScene::getInGame() const { return dynamic_cast<InGameLayer*>(getChildByName("InGameLayer")); }

void GameScene::setStart() {
    bw::Node* root = getChildByName("GameScene");
    const float screenWidth = DataManager::getInstance()->screenWidth;
    if (bw::Node* backdrop = findNode(root, "bg_ingame")) backdrop->setVisible(true);
    if (InGameLayer* inGame = getInGame()) {
        inGame->setInGameStart(false);
        inGame->setAnimationStart(1);
    }
    if (bw::Node* stage = findNode(root, "BG_Down")) {
        // Lowers the stage by 150 units, from 492 to 342, while the holder below scales to full
        // size in the same 0.2 s.
        stage->runAction(bw::moveTo(kStageMoveSeconds, {screenWidth * 0.5f, kStagePlayY}));
        if (bw::Node* holder = stage->findDescendant("Node_Character")) {
            holder->runAction(bw::scaleTo(kStageMoveSeconds, 1.0f));
            if (bw::Node* member = holder->getChildByName("SPINE")) {
                // Ends whatever was still moving the member, which could otherwise override the
                // position set next. An x of screenWidth, measured from the holder, puts it a full
                // screen width to the side.
                member->stopAllActions();
                member->setPosition(screenWidth, 0);
                member->setLocalZOrder(3);
            }
        }
    }
}

void GameScene::resetStart() {
    ZoSoundManager::getInstance()->playBGM(false);
    bw::Node* root = getChildByName("GameScene");
    DataManager* data = DataManager::getInstance();
    if (bw::Node* backdrop = findNode(root, "bg_ingame")) backdrop->setVisible(false);
    bw::Node* stage = findNode(root, "BG_Down");
    if (stage) stage->runAction(bw::moveTo(kStageMoveSeconds, {data->screenWidth * 0.5f, kStageMenuY}));

    CharacterLayer* character = getCharacter();
    bw::Node* holder = stage ? stage->findDescendant("Node_Character") : nullptr;
    if (character && holder) {
        // The old member goes first, so that a single child carries the name SPINE and lookups by
        // name cannot hit the outgoing one. If no new member can be made, the holder stays empty.
        if (bw::Node* old = holder->getChildByName("SPINE")) old->removeFromParent();
        std::unique_ptr<bw::SkeletonNode> member = character->createCharacter(false, -1);
        if (member) {
            member->setName("SPINE");
            member->setPosition(0, 590);
            bw::SkeletonNode* added = holder->addChild(std::move(member), 0);
            // Position and listeners are set on the node after it has joined the holder, through
            // the pointer addChild() returned, as member no longer owns it.
            data->setAdjustPosY(added);
            character->setListeners(added);
        }
    }
    if (OutGameLayer* outGame = getOutGame()) {
        if (outGame->outGameNode) outGame->outGameNode->setVisible(true);
    }
}

void GameScene::showToast(bool show) {
    bw::Node* toast = getChildByName("Toast");
    if (!toast) return;
    // Cancels the hide left from an earlier call, which would otherwise cut the new showing short.
    toast->stopAllActions();
    toast->setVisible(show);
    if (!show) return;
    // A tree without this path, or with another kind of node there, keeps its text; the timed hide
    // below runs all the same.
    if (auto* text = dynamic_cast<bw::Text*>(toast->getChildByPath("toast/Text"))) {
        text->setString(ZoTextManager::getInstance()->getStringForKey("str_message_noads"));
    }
    toast->runAction(bw::seq(bw::delay(kToastSeconds), bw::hide()));
}
