/*
 * Runs the gym screen outside play: two rooms, their objects with pop-in and cheer animations, and
 * the buttons leading to levels, album, settings and play. init registers input, while initBG
 * finds the scene's nodes and must run before showOutGame and playFlow, which use outGameNode
 * unchecked. Releases on listened widgets reach onTouch, which chooses by node name and passes
 * unknown names to onSettingButton. The chosen room is stored through DataManager and shown by
 * setBG, so code that changes rooms has to do both.
 */
#include "outgame/OutGameLayer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGameNodes.h"
#include "outgame/OutGameShared.h"
#include "scene/GameScene.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace {

// Group g holds the gym objects kGroupBounds[g] to kGroupBounds[g + 1] - 1.
constexpr std::array<int, 10> kGroupBounds = {0, 1, 5, 9, 13, 17, 21, 25, 30, 35};
// Groups 1 to 8 are valid. Group 8 reads kGroupBounds[9], the last entry, so a further group needs
// a new bound as well as a higher count.
constexpr int kGroupCount = 8;
// Objects drawn as two pictures ("img_%d_1", "img_%d_2").
bool isTwoImageObject(int object) { return object == 1 || object == 5 || object == 17; }

// The cheer begins as the new objects finish their first squash, since showObject waits 1.9667 s
// and then scales for 0.0333 s. Keep the two in step.
constexpr float kCheerDelay = 2.0f;
constexpr float kRoomClearDelay = 2.0f;
constexpr float kNeonOnSeconds = 0.63333f;

// The format must hold exactly one %d, as in "img_%d" with 12 for "img_12". Results beyond 63
// characters are cut off by snprintf.
std::string numbered(const char* format, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

bw::Size windowSize() { return bw::Director::getInstance()->getVisibleSize(); }

void playSound(const char* path) { ZoSoundManager::getInstance()->playEffect(path, false); }

}  // namespace

OutGameLayer::OutGameLayer() = default;
OutGameLayer::~OutGameLayer() = default;

// Returns null when init fails, so the caller must test the result before adding it to the scene.
std::unique_ptr<OutGameLayer> OutGameLayer::create() {
    auto layer = std::make_unique<OutGameLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

// No scene nodes are looked up here, because create calls it before the layer has a parent and
// sceneNode searches through the parent.
bool OutGameLayer::init() {
    if (!bw::Layer::init()) return false;
    bw::EventDispatcher& dispatcher = bw::Director::getInstance()->getEventDispatcher();
    bw::TouchListener listener;
    listener.onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener.onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener.onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    dispatcher.addLayerTouchListener(this, std::move(listener));
    // The key test comes first, so other keys never reach onBackKey. Its result becomes the
    // listener's answer on whether the key was used.
    dispatcher.addKeyListener([this](const std::string& key) { return (key == "back" || key == "escape") && onBackKey(); },
                              this);
    return true;
}

void OutGameLayer::update(float) {}
// Returning false claims no touch for the layer itself. The buttons get theirs through the widget
// listeners set in listen.
bool OutGameLayer::onTouchBegan(bw::Touch*, bw::Event*) { return false; }
void OutGameLayer::onTouchMoved(bw::Touch*, bw::Event*) {}
void OutGameLayer::onTouchEnded(bw::Touch*, bw::Event*) {}
void OutGameLayer::initData() {}

GameScene* OutGameLayer::scene() const { return bw::nodeCast<GameScene>(getParent()); }

// The path starts below the parent's child named "GameScene". A missing node is logged and
// returned as null, so the caller decides whether it can go on without it.
bw::Node* OutGameLayer::sceneNode(const std::string& path) const {
    bw::Node* root = getParent() ? getParent()->getChildByName("GameScene") : nullptr;
    bw::Node* node = root ? root->getChildByPath(path) : nullptr;
    if (!node) bw::log(bw::LogLevel::Error, "csb/GameScene.csb: node GameScene/%s not found", path.c_str());
    return node;
}

// Room 1 is BG_1 and any other number gives BG_2. Returns null until initBG has set outGameNode.
bw::Node* OutGameLayer::roomNode(int room) const {
    return outGameNode ? outGameNode->getChildByName(room == 1 ? "BG_1" : "BG_2") : nullptr;
}

// A missing child or one that is no widget is skipped, which lets callers pass the result of
// getChildByName straight in.
void OutGameLayer::listen(bw::Node* node) {
    auto* widget = bw::nodeCast<bw::Widget>(node);
    if (!widget) return;
    widget->addTouchEventListener([this](bw::Widget* sender, bw::TouchEventType type) { onTouch(sender, type); });
}

// Order matters throughout: the nodes are found first, then the init methods hook the buttons
// inside them, and the opened objects are placed last because some take their height from walls
// and decorations adjusted here.
void OutGameLayer::initBG() {
    DataManager* data = DataManager::getInstance();
    const bw::Size window = windowSize();
    outGameNode = sceneNode("Node_OutGame");
    if (!outGameNode) outGameNode = addChild(bw::Node::create());
    setBG(outgame::currentRoom());

    for (int room = 1; room <= 2; ++room) {
        // Centres the room's 1080 width: a window 1440 wide shifts it by 180, and one narrower
        // than 1080 gives a negative shift that crops both sides evenly.
        if (bw::Node* bg = roomNode(room)) bg->setPositionX((window.width - 1080) * 0.5f);
    }
    if (bw::Node* room1 = roomNode(1)) {
        if (bw::Node* wall = room1->getChildByPath("Panel_BG/wall")) {
            wall->setContentSize({1620, window.height - 1252});
            data->setAdjustPosY(wall);
        }
        if (bw::Node* decoration = room1->getChildByName("Node_BG")) {
            bw::Node* obj2 = decoration->getChildByName("obj2");
            data->setAdjustPosY(decoration->getChildByName("obj1"));
            data->setAdjustPosY(obj2);
            if (obj2) {
                // obj3 and obj4 are set relative to obj2, so this has to follow obj2's own
                // adjustment above.
                if (bw::Node* obj3 = decoration->getChildByName("obj3")) obj3->setPositionY(obj2->getPositionY() + 481);
                if (bw::Node* obj4 = decoration->getChildByName("obj4")) obj4->setPositionY(obj2->getPositionY() + 327);
            }
        }
    }
    if (bw::Node* room2 = roomNode(2)) data->setAdjustPosY(room2->getChildByPath("Panel_BG/wall"));

    topNode = outGameNode->getChildByName("Node_Top");
    centerNode = outGameNode->getChildByName("Node_Center");
    downNode = outGameNode->getChildByName("Node_Down");
    if (topNode) topNode->setPositionY(data->screenHeight);
    data->setAdjustPosY(centerNode);
    if (downNode) downNode->setPositionX(data->screenWidth * 0.5f);

    levelNode = sceneNode("Node_Level");
    albumNode = sceneNode("Node_Album");
    settingNode = sceneNode("Node_Setting");
    if (bw::Node* panel = sceneNode("Panel_New_BG")) {
        panel->setContentSize(window);
        panel->setVisible(false);
    }

    // The level cards draw each chapter's member on a first start: saved in one commit.
    const bw::KeyValueStore::Batch saves;
    initTop();
    initCenter();
    initDown();
    initLevel();
    initAlbum();
    initSetting();

    const int rooms = outgame::openedRooms();
    // Groups 1 to 4 hold objects 1 to 16 in room 1, and groups 5 to 8 hold 17 to 34 in room 2, the
    // same split showObject makes at object 16. They are restored without the pop-in.
    if (rooms >= 1) {
        for (int g = 1; g <= 4; ++g) {
            if (data->getOpenGymGroup(g)) showObjectGroup(g, true, false);
        }
    }
    if (rooms >= 2) {
        for (int g = 5; g <= 8; ++g) {
            if (data->getOpenGymGroup(g)) showObjectGroup(g, true, false);
        }
    }

    // The neon sign: the play screen's looping effect helper (the play layer itself is
    // built after this one, so the helper is called directly).
    if (topNode) {
        if (bw::Node* neon = ingame::addEffect(topNode, {window.width * 0.5f, -70}, "neon_off", true)) {
            // onNeon finds the sign by this name. It stays the same while the animation changes to
            // neon_on and back.
            neon->setName("neon_off");
        }
    }
}

// Changes visibility and stores nothing, so callers that switch rooms save the number themselves.
void OutGameLayer::setBG(int room) {
    bw::Node* room1 = roomNode(1);
    bw::Node* room2 = roomNode(2);
    if (room1) room1->setVisible(room == 1);
    if (room2) room2->setVisible(room == 2);
}

void OutGameLayer::initTop() {
    if (!topNode) return;
    for (const char* name : {"Button_Setup", "Button_Album", "Button_Neon"}) listen(topNode->getChildByName(name));
    // The button is centred like the sign that initBG adds to the same node, so the two stay
    // together at any window width.
    if (bw::Node* neon = topNode->getChildByName("Button_Neon")) neon->setPositionX(windowSize().width * 0.5f);
}

void OutGameLayer::initCenter() {
    if (!centerNode) return;
    listen(centerNode->getChildByName("Button_Left"));
    bw::Node* right = centerNode->getChildByName("Button_Right");
    listen(right);
    if (right) right->setPositionX(DataManager::getInstance()->screenWidth - 56.5f);
}

void OutGameLayer::initDown() {
    if (!downNode) return;
    listen(downNode->getChildByName("Button_Menu"));
    listen(downNode->getChildByName("Button_Play"));
}

// Refreshes the screen from the saved state; the argument has no effect. It needs outGameNode from
// initBG.
void OutGameLayer::showOutGame(bool) {
    DataManager* data = DataManager::getInstance();
    outGameNode->setVisible(true);
    const bool started = data->getCurrentChapter() >= 1;
    bw::Node* album = topNode ? topNode->getChildByName("Button_Album") : nullptr;
    bw::Node* menu = downNode ? downNode->getChildByName("Button_Menu") : nullptr;
    bw::Node* play = downNode ? downNode->getChildByName("Button_Play") : nullptr;
    if (album) album->setVisible(started);
    if (menu) menu->setVisible(started);
    if (play) {
        // Node_Down stands at the middle of the screen, so 0 centres the play button while it is
        // alone. Once a chapter has started, the menu button shows too and play moves 122 to the
        // right.
        play->setPositionX(started ? 122 : 0);
        if (auto* text = bw::nodeCast<bw::Text>(play->getChildByName("Text"))) {
            text->setString(ZoTextManager::getInstance()->getStringForKey("str_btn_play"));
        }
    }
    // The arrows have a use only when there is a second room to go to.
    if (centerNode) centerNode->setVisible(outgame::openedRooms() > 1);
}

// Shows or hides one group's objects, then starts two delayed steps on this layer: the characters'
// cheer and the room effect. Numbers outside 1 to 8 return before either starts.
void OutGameLayer::showObjectGroup(int group, bool visible, bool animate) {
    if (group > kGroupCount || group < 1) return;
    // The upper bound belongs to the next group: group 7 covers 25 up to but not including 30.
    for (int object = kGroupBounds[group]; object < kGroupBounds[group + 1]; ++object) {
        showObject(object, visible, animate);
    }
    runAction(bw::seq(bw::delay(kCheerDelay), bw::callFunc([this] { setShowObjectAni(0, 1); })));

    if (GameScene::checkOutgameBGNum() != 0) {
        DataManager* data = DataManager::getInstance();
        // The new room's number is stored now, but the picture changes later: clearObjectGroup
        // starts after 2 s and calls openNewBG another 2 s on, under the effect.
        data->setCurrentBGNum(data->getOutgameBGNum());
        if (bw::Node* panel = sceneNode("Panel_New_BG")) panel->setVisible(true);
        runAction(bw::seq(bw::delay(kRoomClearDelay), bw::callFunc([this] { clearObjectGroup(true); })));
    } else {
        runAction(bw::seq(bw::delay(kRoomClearDelay), bw::callFunc([this] { clearObjectGroup(false); })));
    }
}

// Places one object and sets its visibility, with an optional pop-in. An object is one picture or
// two, and both kinds end up in images so that the animation code below handles them alike.
void OutGameLayer::showObject(int object, bool visible, bool animate) {
    DataManager* data = DataManager::getInstance();
    bw::Node* room = roomNode(object <= 16 ? 1 : 2);
    if (!room) return;
    std::vector<bw::Node*> images;
    if (isTwoImageObject(object)) {
        for (int part = 1; part <= 2; ++part) {
            bw::Node* image = room->getChildByName(numbered("img_%d", object) + "_" + std::to_string(part));
            if (!image) continue;
            // Stops a pop-in that is still running and undoes its scale, so the object does not
            // stay squashed or keep growing after this call.
            image->stopAllActions();
            image->setScale(1.0f);
            image->setVisible(visible);
            data->setAdjustPosY(image);
            images.push_back(image);
        }
    } else if (bw::Node* image = room->getChildByName(numbered("img_%d", object))) {
        image->stopAllActions();
        image->setScale(1.0f);
        image->setVisible(visible);
        bw::Node* room1 = roomNode(1);
        bw::Node* wall2 = room->getChildByPath("Panel_BG/wall");
        auto decoration = [room1](const char* name) { return room1 ? room1->getChildByPath(std::string("Node_BG/") + name) : nullptr; };
        // These pictures hang on a wall or decoration that initBG has moved to suit the screen
        // height, so their y is taken from it. If the base is missing, the picture keeps the
        // height it has.
        auto above = [image](bw::Node* base, float offset) {
            if (base) image->setPositionY(base->getPositionY() + offset);
        };
        switch (object) {
            case 10:
                if (bw::Node* obj2 = decoration("obj2")) above(obj2, obj2->getContentSize().height);
                break;
            case 14: above(decoration("obj4"), -111); break;
            case 19: above(wall2, 694); break;
            case 22: above(wall2, 377); break;
            case 24: above(wall2, 535); break;
            case 26: above(wall2, 463); break;
            // Object 32 reads the current height of img_21, so 21 has to be placed first. Showing
            // groups in rising order, as initBG does, takes care of that.
            case 32: above(room->getChildByName("img_21"), 446); break;
            case 33: above(wall2, 292); break;
            default: data->setAdjustPosY(image); break;
        }
        images.push_back(image);
    }
    // Restoring a saved room ends here, with the objects at rest and no sound.
    if (!animate) return;

    bool first = true;
    // Only the first picture carries the sound, so an object made of two does not play it twice.
    for (bw::Node* image : images) {
        std::vector<bw::ActionPtr> popIn;
        // The object waits, squashes, settles and swells, and its sound falls at 1.9667 + 0.0333 +
        // 0.2667 + 0.2333 = 2.5 s. The last step brings it back to full size at about 2.8333 s.
        popIn.push_back(bw::delay(1.9667f));
        popIn.push_back(bw::scaleTo(0.0333f, 1.1f, 0.7f));
        popIn.push_back(bw::scaleTo(0.2667f, 1.0f));
        popIn.push_back(bw::scaleTo(0.2333f, 1.1f));
        if (first) popIn.push_back(bw::callFunc([] { playSound("sound/item_set.wav"); }));
        popIn.push_back(bw::scaleTo(0.3333f, 1.0f));
        image->runAction(bw::sequence(std::move(popIn)));
        first = false;

        auto flash = bw::Sprite::create(numbered("outgame_gym/ob%d_white.png", object));
        const bw::Size size = image->getContentSize();
        flash->setPosition(size.width * 0.5f, size.height * 0.5f);
        flash->setName("flash");
        // As a child of the picture the white flash scales along with it. It starts to fade at
        // 2.4333 s and is gone at 2.8333 s, just as the pop-in ends, and then removes itself.
        bw::Node* added = image->addChild(std::move(flash));
        added->runAction(bw::seq(bw::delay(2.4333f), bw::fadeOut(0.4f), bw::removeSelf()));
    }
}

// Zero picks one of three hurray animations held for 2 s, and any other value one of five swag
// animations held for 1.2 s. The member and the trainer draw separately, so they may differ.
void OutGameLayer::setShowObjectAni(int memberSwag, int trainerSwag) {
    auto choose = [](int swag, std::string* name, float* hold) {
        if (swag != 0) {
            *name = numbered("swag_%d", bw::randomInt(1, 5));
            *hold = 1.2f;
        } else {
            *name = numbered("hurray_%d", bw::randomInt(1, 3));
            *hold = 2.0f;
        }
    };
    std::string memberAni, trainerAni;
    float memberHold = 0, trainerHold = 0;
    choose(memberSwag, &memberAni, &memberHold);
    choose(trainerSwag, &trainerAni, &trainerHold);

    CharacterLayer* character = scene() ? scene()->getCharacter() : nullptr;
    if (!character || !character->characterNode) return;
    struct Cheer {
        const char* node;
        const std::string& animation;
        float hold;
    };
    for (const Cheer& cheer : {Cheer{"SPINE", memberAni, memberHold}, Cheer{"SPINE_TRAINER", trainerAni, trainerHold}}) {
        auto* skeleton = bw::nodeCast<bw::SkeletonNode>(character->characterNode->getChildByName(cheer.node));
        if (!skeleton) continue;
        skeleton->setAnimation(0, cheer.animation, false);
        // The callback fires long after cheer has gone out of scope, so it captures its own copy
        // of the node name.
        std::string node = cheer.node;
        // The cheer plays once, and the hold time is what sends this skeleton back to idle.
        // Changing an animation's length means changing its hold in choose.
        skeleton->runAction(bw::seq(bw::delay(cheer.hold),
                                    bw::callFunc([character, node] { character->setAnimation("idle", false, 1.0f, node); })));
    }
}

// Plays the room effect on Panel_New_BG. With newRoom it runs 2 s of room_clear, swaps the room,
// runs 2 s of room_new and then hides the panel; without it, the effect removes itself after the
// first 2 s.
void OutGameLayer::clearObjectGroup(bool newRoom) {
    bw::Node* panel = sceneNode("Panel_New_BG");
    if (!panel) return;
    const bw::Size window = windowSize();
    auto effect = bw::SkeletonNode::create("spine/effect.json", "spine/effect.atlas", 1.0f);
    effect->setPosition(window.width * 0.5f, window.height * 0.5f);
    effect->setSkin("default");
    effect->setName("EFFECT");
    bw::SkeletonNode* added = panel->addChild(std::move(effect));
    added->setAnimation(0, "room_clear", false);
    if (!newRoom) {
        added->runAction(bw::seq(bw::delay(2.0f), bw::removeSelf()));
        return;
    }
    added->runAction(bw::seq(bw::delay(2.0f), bw::callFunc([this, added] {
                                 // The room changes at the moment one effect gives way to the
                                 // next, so the swap happens between room_clear and room_new.
                                 openNewBG();
                                 added->setAnimation(0, "room_new", false);
                             }),
                             bw::delay(2.0f), bw::callFunc([panel] { panel->setVisible(false); }), bw::removeSelf()));
}

void OutGameLayer::openNewBG() {
    playSound("sound/newroom.wav");
    // Goes to the highest opened room, whichever one was on view before.
    setBG(outgame::openedRooms());
    if (centerNode) centerNode->runAction(bw::seq(bw::delay(0.8f), bw::show()));
    // Two zeros make the member and the trainer both cheer with a hurray, unlike the cheer for new
    // objects, where the trainer gets a swag.
    setShowObjectAni(0, 0);
}

// Common handler for the widgets given to listen. A press only animates; the action waits for the
// release, and the other event types do nothing.
void OutGameLayer::onTouch(bw::Widget* sender, bw::TouchEventType type) {
    if (!sender) return;
    if (type == bw::TouchEventType::Began) {
        // The actions are stopped and the scale reset before each bounce, so quick taps do not
        // stack up and leave the button at the wrong size.
        sender->stopAllActions();
        sender->setScale(1.0f);
        sender->runAction(bw::seq(bw::scaleTo(0.0667f, 0.86f), bw::scaleTo(0.0666f, 1.0f)));
        return;
    }
    if (type != bw::TouchEventType::Ended) return;
    sender->stopAllActions();
    sender->setScale(1.0f);
    sender->runAction(bw::seq(bw::scaleTo(0.1f, 1.1f), bw::scaleTo(0.0666f, 1.0f)));

    DataManager* data = DataManager::getInstance();
    const std::string name = sender->getName();
    // The view borrows the characters of name, so name must stay alive and unchanged for as long
    // as it is used.
    const std::string_view view = name;
    if (name == "Button_Play") {
        playSound("sound/on.wav");
        playFlow();
    } else if (name == "Button_Menu") {
        playSound("sound/on.wav");
        showLevel(true);
    } else if (name == "Button_Left") {
        const int n = outgame::currentRoom();
        // Room 1 is the lower end. The press still bounces the button there, but nothing is stored
        // or switched.
        if (n >= 2) {
            data->setCurrentBGNum(n - 1);
            setBG(n - 1);
        }
    } else if (name == "Button_Right") {
        const int n = outgame::currentRoom();
        // With playableBg at 2, room 1 can move right and room 2 cannot.
        if (n < data->playableBg) {
            data->setCurrentBGNum(n + 1);
            setBG(n + 1);
        }
    } else if (name == "Button_Level_Back") {
        // This exact name has to be tested before the "Button_Level_" prefix below, which it also
        // matches; in the other order the back button would be parsed as a level.
        playSound("sound/off.wav");
        if (levelNode) levelNode->setVisible(false);
    } else if (view.starts_with("Button_Level_")) {
        playSound("sound/on.wav");
        int chapter = 0, level = 0;
        // A name that does not parse leaves the level screen open and starts nothing.
        if (!parseLevelButtonName(name, &chapter, &level)) return;
        if (levelNode) levelNode->setVisible(false);
        // The numbers in the name count from zero and playPreLevel is given them from one: a
        // parsed 2 and 4 start chapter 3, level 5.
        playPreLevel(chapter + 1, level + 1);
    } else if (name == "Button_Album") {
        playSound("sound/on.wav");
        showAlbum(true);
    } else if (name == "Button_Album_Back") {
        playSound("sound/off.wav");
        if (albumNode) albumNode->setVisible(false);
    } else if (name == "Button_AlbumDetail_Close") {
        playSound("sound/off.wav");
        showAlbumDetail(false, 0);
    } else if (name == "Button_Neon") {
        onNeon();
    } else if (view.starts_with("Button_Member_")) {
        playSound("sound/on.wav");
        // "Button_Member_" is 14 characters long, so the number begins at index 14:
        // "Button_Member_4" gives 4 and opens chapter 5. Changing the prefix means changing this
        // offset.
        showAlbumDetail(true, std::atoi(name.c_str() + 14) + 1);
    } else if (name == "Button_Setup") {
        playSound("sound/on.wav");
        showSetting(true);
    } else if (name == "Button_Setting_Back") {
        playSound("sound/off.wav");
        if (settingNode) settingNode->setVisible(false);
    } else {
        onSettingButton(sender, name);
    }
}

void OutGameLayer::onNeon() {
    auto* neon = topNode ? bw::nodeCast<bw::SkeletonNode>(topNode->getChildByName("neon_off")) : nullptr;
    if (!neon) return;
    // A second tap during the flash drops the first tap's pending callback, which would otherwise
    // return the sign to neon_off too early.
    neon->stopAllActions();
    neon->setAnimation(0, "neon_on", false);
    neon->runAction(bw::seq(bw::delay(kNeonOnSeconds), bw::callFunc([neon] { neon->setAnimation(0, "neon_off", true); })));
}

// Closes one thing per key press and returns true if it did. False means nothing was open, so the
// key is left for others to use.
bool OutGameLayer::onBackKey() {
    // The pop-up inside the album closes first, then the screen under it.
    bw::Node* popup = albumNode ? albumNode->getChildByName("Node_AlbumPop") : nullptr;
    if (albumNode && albumNode->isVisible() && popup && popup->isVisible()) {
        playSound("sound/off.wav");
        showAlbumDetail(false, 0);
        return true;
    }
    // The first visible screen in this order closes and the loop ends, so with two open the
    // settings go before the album and the album before the levels.
    for (bw::Node* screen : {settingNode, albumNode, levelNode}) {
        if (screen && screen->isVisible()) {
            playSound("sound/off.wav");
            screen->setVisible(false);
            return true;
        }
    }
    return false;
}

// Chooses what the play button starts: a random finished level, the current one, or the arrival of
// a new member.
void OutGameLayer::playFlow() {
    DataManager* data = DataManager::getInstance();
    // The level is set from getOriginalLevel before the comparison below, so the choice does not
    // rest on whichever level happened to be current.
    data->setLevel(data->getOriginalLevel());
    outGameNode->setVisible(false);
    if (data->getLevel() > data->playableLevel) {
        // Past the last playable level a running number is drawn and split into its chapter and
        // level: with 50 playable levels, d falls between 1 and 50, both included.
        const int d = bw::randomInt(1, data->playableLevel);
        playPreLevel(data->getTotalLevelToClapter(d), data->getTotalLevelToLevel(d));
        return;
    }
    // When the current and saved chapters agree, play starts at once. When they differ, the new
    // member is set up first and then shown, in that order.
    if (data->getCurrentChapter() == outgame::savedChapter()) {
        if (scene()) scene()->setStart();
        return;
    }
    if (InGameLayer* inGame = scene() ? scene()->getInGame() : nullptr) {
        inGame->setNewMember();
        inGame->showNewMember(true);
    }
}
