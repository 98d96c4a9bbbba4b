// The end of a chapter and the start of the next: the graduation screen, the photo screen
// (the graduate's photo, or the newcomer's goal physique) and the new member arriving
// through the door.
#include <filesystem>

#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "ingame/InGameLayer.h"
#include "ingame/InGamePanels.h"
#include "scene/GameScene.h"

namespace {

constexpr const char* kGraduationFile = "csb/Graduation.csb";
constexpr const char* kSnsFile = "csb/Sns.csb";
constexpr const char* kNewMemberFile = "csb/NewMember.csb";
constexpr float kWallStep = 153;
// Seconds before the go button appears when the photo screen is opened behind the newcomer's
// arrival.
constexpr float kGoButtonDelay = 2.0557f;

// Null when the layer's parent is not a GameScene, so callers test the result before using it.
GameScene* gameScene(const InGameLayer* layer) { return dynamic_cast<GameScene*>(layer->getParent()); }

CharacterLayer* characterLayer(const InGameLayer* layer) {
    GameScene* scene = gameScene(layer);
    return scene ? scene->getCharacter() : nullptr;
}

// A member skeleton for a screen, or null without a character layer.
std::unique_ptr<bw::SkeletonNode> newMember(const InGameLayer* layer, bool goal, float scale) {
    CharacterLayer* character = characterLayer(layer);
    if (!character) {
        bw::log(bw::LogLevel::Error, "graduation: no character layer to draw the member with");
        return nullptr;
    }
    std::unique_ptr<bw::SkeletonNode> member = character->createCharacter(goal, -1);
    if (!member) return nullptr;
    // The screens find their member by this name: putMember to replace it, removeChildNamed to
    // drop it, setGraduationIdleAni to animate it.
    member->setName("SPINE");
    member->setPosition(0, 0);
    member->setScale(scale);
    return member;
}

// Replaces the skeleton "SPINE" of `holder` with `member` (shown screens never stack two).
bw::SkeletonNode* putMember(bw::Node* holder, std::unique_ptr<bw::SkeletonNode> member, int z = 0) {
    if (!holder) return nullptr;
    // The old skeleton goes first, even when there is no new one, so a failed creation leaves the
    // holder empty rather than showing the previous member.
    if (bw::Node* old = holder->getChildByName("SPINE")) old->removeFromParent();
    if (!member) return nullptr;
    // The holder owns the skeleton from here on. The returned pointer is only borrowed and must
    // not be used after the skeleton is removed.
    return holder->addChild(std::move(member), z);
}

// Does nothing for a null parent or an absent child, so the hide paths can call it without
// checking what was shown.
void removeChildNamed(bw::Node* parent, const char* name) {
    if (!parent) return;
    if (bw::Node* child = parent->getChildByName(name)) child->removeFromParent();
}

float windowHeight() { return panels::windowSize().height; }

// Tiles a wall picture 153 apart across the screen's width (the first tile is the file's).
void tileWall(bw::Node* bg, bw::ImageView* wall, float width) {
    const float wallWidth = wall->getContentSize().width;
    // The division is cut to a whole number, and a wall without width gets no copies. A screen 720
    // wide with a wall 153 wide gives 4 copies, at 153, 306, 459 and 612, which reach 765 and so
    // cover the right edge.
    const int n = wallWidth > 0 ? static_cast<int>(width / wallWidth) : 0;
    for (int i = 1; i <= n; ++i) {
        std::unique_ptr<bw::ImageView> tile = wall->clone();
        // Only x is set here; the caller has to place the wall at its height before tiling.
        tile->setPositionX(kWallStep * i);
        bg->addChild(std::move(tile));
    }
}

// Keeps the photo: the photo area of the frame as it stands (the whole frame when the
// screen has no photo area), as a PNG under photos/ of the save directory.
void savePhoto(int chapter, const bw::Node* photoArea) {
    bw::Renderer* renderer = bw::Director::getInstance()->getRenderer();
    if (!renderer) {
        bw::log(bw::LogLevel::Info, "photo: no renderer, nothing to save");
        return;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(bw::saveDirectory()) / "photos";
    // The error code form does not throw. A folder that could not be made shows up later, as a
    // failed save.
    std::filesystem::create_directories(folder, error);
    std::filesystem::path file;
    // Takes the first free number, so earlier photos of a chapter are kept: with chapter_2_1.png
    // and chapter_2_2.png there, the next is chapter_2_3.png. exists answers false on an error,
    // which ends the search as well.
    for (int n = 1; n < 10000; ++n) {
        file = folder / ("chapter_" + std::to_string(chapter) + "_" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file, error)) break;
    }
    renderer->captureNextFrame();  // a window keeps only the frame it was asked for
    // Draws at once, while the photo screen is still up; the caller hides it and drops its member
    // right after this function returns.
    bw::Director::getInstance()->drawScene();
    const bool saved = photoArea ? renderer->saveScreenshotArea(file.string(), photoArea->getWorldBoundingBox())
                                 : renderer->saveScreenshot(file.string());
    if (!saved) return;  // the renderer has logged why
    bw::log(bw::LogLevel::Info, "photo: saved %s", file.string().c_str());
    bw::trace("photo", bw::TraceFields().add("path", file.string()));
}

}  // namespace

// Loads the graduation panel, fits it to the window and centres its parts. showGraduation later
// fills in the member and the text, finding the panel by the name Graduation.
void InGameLayer::initGraduation() {
    const float w = DataManager::getInstance()->screenWidth;
    bw::Node* root = addChild(panels::loadPanel(kGraduationFile, "Graduation"));
    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kGraduationFile)) {
        bg->setContentSize(panels::windowSize());
        if (bw::Node* wall = panels::findNode(bg, "Wall", kGraduationFile)) wall->setContentSize(panels::windowSize());
        for (const char* name : {"Object_0", "Object_1", "Object_2"}) {
            if (bw::Node* object = panels::findNode(bg, name, kGraduationFile)) object->setPositionX(w * 0.5f);
        }
        if (bw::Node* ground = panels::findNode(bg, "Ground", kGraduationFile)) ground->setContentSize({w, 495});
    }
    for (const char* name : {"Talk_Bubble", "Node_Character", "Node_Effect"}) {
        if (bw::Node* node = panels::findNode(root, name, kGraduationFile)) node->setPositionX(w * 0.5f);
    }
    if (bw::Node* effect = root->findDescendant("Node_Effect")) setEffectAnimation(effect, {0, 0}, "graduation", 0, true);
    if (auto* button = panels::find<bw::Button>(root, "Button_Graduation", kGraduationFile)) {
        // The button is as large as the window, so a tap anywhere on the screen counts.
        button->setContentSize(panels::windowSize());
        button->addClickEventListener([this](bw::Widget* sender) { onClick(sender); });
        // Stays hidden until showGraduation brings it up.
        button->setVisible(false);
    }
}

void InGameLayer::showGraduation(bool show) {
    bw::Node* root = getChildByName("Graduation");
    if (!root) return;
    root->setVisible(show);
    bw::Node* holder = root->findDescendant("Node_Character");
    if (!show) {
        // The skeleton lives only as long as the screen is shown; the next showing makes a new one
        // for the chapter of that time.
        removeChildNamed(holder, "SPINE");
        return;
    }
    DataManager* data = DataManager::getInstance();
    const int chapter = data->getCurrentChapter();
    panels::playSound("sound/graduate.wav");
    if (bw::SkeletonNode* member = putMember(holder, newMember(this, false, 1.4f))) {
        member->setAnimation(0, data->getMemberPosing(chapter), false);
        // The pose plays once, then after 2 s the idle animation takes over. The callback looks
        // the member up again instead of keeping its pointer, so it does nothing if the member has
        // gone.
        member->runAction(bw::seq(bw::delay(2.0f), bw::callFunc([this] { setGraduationIdleAni(); })));
    }
    if (bw::Node* bubble = panels::findNode(root, "Talk_Bubble", kGraduationFile)) {
        bubble->stopAllActions();
        bubble->setScale(0.5f);
        // The moves below are relative, so the height has to be reset on each showing or the
        // bubble would climb by 17 every time. It ends at 1208 + 17 - 10 + 10 = 1225.
        bubble->setPositionY(1208);
        bubble->runAction(bw::seq(bw::scaleTo(0.1667f, 1), bw::scaleTo(0.1f, 1, 0.9f), bw::scaleTo(0.1333f, 1),
                                  bw::scaleTo(0.1f, 1, 0.95f), bw::scaleTo(0.1f, 1)));
        // Runs beside the scaling above, as a second sequence on the same node.
        bubble->runAction(bw::seq(bw::moveBy(0.1667f, {0, 17}), bw::moveBy(0.1f, {0, -10}), bw::moveBy(0.1f, {0, 10})));
        panels::setText(bubble, "Text", panels::text(data->getMemberString(chapter, 4)), kGraduationFile);
    }
    if (bw::Node* button = root->getChildByName("Button_Graduation")) {
        button->stopAllActions();
        button->setVisible(false);
        // The short wait keeps the tap that led here from also closing the screen at once.
        button->runAction(bw::seq(bw::delay(0.1f), bw::show()));
    }
}

void InGameLayer::setGraduationIdleAni() {
    bw::Node* root = getChildByName("Graduation");
    bw::Node* holder = root ? root->findDescendant("Node_Character") : nullptr;
    if (auto* member = holder ? dynamic_cast<bw::SkeletonNode*>(holder->getChildByName("SPINE")) : nullptr) {
        member->setAnimation(0, "idle_1", true);
    }
}

// Builds the photo screen, which serves both the graduate and the newcomer; showSNS sets what
// differs between them. Most heights are measured down from the top of the screen: on one 1600
// high, Text_Likes lies at 210 and Text_Sub at 160.
void InGameLayer::initSNS() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    const float h = data->screenHeight;
    bw::Node* root = addChild(panels::loadPanel(kSnsFile, "SNS"));
    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kSnsFile)) {
        bg->setPositionY(windowHeight());
        bg->setContentSize(panels::windowSize());
    }
    if (bw::Node* top = panels::findNode(root, "Top", kSnsFile)) {
        // Read before the resize, because both the position and the new height come from it: a bar
        // 120 high is placed at h - 120 and becomes 200 high.
        const float own = top->getContentSize().height;
        top->setPositionY(h - own);
        top->setContentSize({w, own + 80});
        if (bw::Node* icon = panels::findNode(top, "Icon_1", kSnsFile)) icon->setPositionX(w * 0.5f);
        if (bw::Node* icon = panels::findNode(top, "Icon_2", kSnsFile)) icon->setPositionX(w - 40);
    }
    if (bw::Node* n = panels::findNode(root, "Img_Member", kSnsFile)) n->setPositionY(h - 256);
    if (bw::Node* n = panels::findNode(root, "Text_Name", kSnsFile)) n->setPositionY(h - 253);
    if (bw::Node* n = panels::findNode(root, "more", kSnsFile)) n->setPosition(w - 84, h - 248);
    if (bw::Node* n = panels::findNode(root, "Panel_Photo", kSnsFile)) n->setPosition(w * 0.5f, h - 1310);
    if (bw::Node* n = panels::findNode(root, "Node_Spine", kSnsFile)) {
        n->setPositionY(h - 1385);
        setEffectAnimation(n, {0, 0}, "textup", 0, true);
    }
    if (bw::Node* n = panels::findNode(root, "Text_Likes", kSnsFile)) n->setPositionY(h - 1390);
    if (bw::Node* n = panels::findNode(root, "Text_Sub", kSnsFile)) n->setPositionY(h - 1440);
    if (auto* share = panels::find<bw::Button>(root, "Button_Share", kSnsFile)) {
        share->setPositionX(w * 0.5f);
        // This button and Button_Share_No are answered by name in panels::releaseGraduation, not
        // in onClick.
        panels::listenTouches(share, this);
        data->setAdjustPosY(share);
        panels::setText(share, "Text_Coin", panels::formatInt(data->coinShare), kSnsFile);
    }
    if (auto* no = panels::find<bw::Button>(root, "Button_Share_No", kSnsFile)) {
        no->setPositionX(w * 0.5f);
        panels::listenTouches(no, this);
        data->setAdjustPosY(no);
    }
}

// Shows the photo screen in one of two forms. With graduation true it has the graduate's photo and
// both buttons; otherwise it has the goal physique and a single go button. shareAtOnce matters
// only in the second form, where it puts the screen in place with its button ready.
void InGameLayer::showSNS(bool show, bool graduation, bool shareAtOnce) {
    bw::Node* root = getChildByName("SNS");
    if (!root) return;
    // Stops a slide begun by showNewMemberMove, which would otherwise go on moving the screen.
    root->stopAllActions();
    root->setVisible(show);
    bw::Node* holder = root->findDescendant("Panel_Photo");
    // The member stands inside Panel_Photo, the area savePhoto cuts out, so it is part of the
    // saved picture.
    holder = holder ? holder->getChildByName("Node_Character") : nullptr;
    if (!show) {
        removeChildNamed(holder, "SPINE");
        return;
    }
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    const int chapter = data->getCurrentChapter();
    auto* share = dynamic_cast<bw::Button*>(root->getChildByName("Button_Share"));
    auto* no = dynamic_cast<bw::Button*>(root->getChildByName("Button_Share_No"));
    bw::Node* shareText = share ? share->getChildByName("Text_Share") : nullptr;
    bw::Node* coinIcon = share ? share->getChildByName("Icon_Coin") : nullptr;
    bw::Node* coinText = share ? share->getChildByName("Text_Coin") : nullptr;
    // Drops a delayed show left from an earlier opening, which could bring the button up at the
    // wrong moment.
    if (share) share->stopAllActions();
    if (graduation) {
        // showNewMember may have left the screen a window height up, so it is brought back here.
        root->setPosition(0, 0);
        if (share) {
            share->setPositionY(242);
            share->setVisible(true);
            buttonEffect(share);
        }
        if (auto* label = dynamic_cast<bw::Text*>(shareText)) {
            label->setString(panels::text("str_btn_share"));
            // The label sits further left here to leave room for the coin icon and amount; without
            // them, in the other form, it moves to 303.
            label->setPositionX(184);
        }
        if (coinIcon) coinIcon->setVisible(true);
        if (coinText) coinText->setVisible(true);
        if (no) {
            no->setVisible(true);
            no->setTitleText(panels::text("str_btn_gonext"));
        }
        setEffectAnimation(root, {w * 0.5f, 0}, "graduation_flash", 0.6667f, false);
        runAction(bw::seq(bw::delay(0.1f), bw::callFunc([] { panels::playSound("sound/shutter.wav"); })));
    } else {
        if (share) {
            share->setPositionY(192);
            if (shareAtOnce) {
                root->setPosition(0, 0);
                share->setVisible(true);
            } else {
                share->setVisible(false);
                // The position is left alone in this case: showNewMember parks the screen above
                // the window and showNewMemberMove slides it in.
                share->runAction(bw::seq(bw::delay(kGoButtonDelay), bw::show()));
            }
        }
        if (auto* label = dynamic_cast<bw::Text*>(shareText)) {
            label->setString(panels::text("str_btn_go"));
            label->setPositionX(303);
        }
        if (coinIcon) coinIcon->setVisible(false);
        if (coinText) coinText->setVisible(false);
        if (no) no->setVisible(false);
    }
    if (auto* face = dynamic_cast<bw::ImageView*>(root->getChildByName("Img_Member"))) {
        face->loadTexture("code/" + data->getMemberString(chapter, 5) + ".png");
    }
    panels::setText(root, "Text_Name", panels::text(data->getMemberString(chapter, 0)), kSnsFile);
    panels::setText(root, "Text_Sub", panels::text(data->getChapterString(1, -1)), kSnsFile);
    // The goal body is asked for when this is not a graduation, so a newcomer's photo shows what
    // is aimed at and a graduate's the member as reached.
    if (bw::SkeletonNode* member = putMember(holder, newMember(this, !graduation, 1.3f))) {
        member->setAnimation(0, data->getChapterPhoto(-1), false);
    }
}

void InGameLayer::initNewMember() {
    const float w = DataManager::getInstance()->screenWidth;
    bw::Node* root = addChild(panels::loadPanel(kNewMemberFile, "NewMember"));
    if (bw::Node* bg = panels::findNode(root, "Panel_BG", kNewMemberFile)) {
        bg->setContentSize(panels::windowSize());
        if (auto* wall = panels::find<bw::ImageView>(bg, "Wall_0", kNewMemberFile)) {
            // Has to come before tileWall, which gives the copies an x but no height of their own.
            wall->setPositionY(windowHeight());
            tileWall(bg, wall, w);
        }
        if (bw::Node* ground = panels::findNode(bg, "Ground", kNewMemberFile)) {
            ground->setContentSize({w, 495});
            // The wall copies were added after the ground, so it is raised to stay in front of
            // them.
            ground->setLocalZOrder(1);
        }
    }
    for (const char* name : {"Door", "Node_Character", "Text_Name"}) {
        if (bw::Node* node = panels::findNode(root, name, kNewMemberFile)) node->setPositionX(w * 0.5f);
    }
    if (bw::Node* spine = panels::findNode(root, "Node_Spine", kNewMemberFile)) {
        spine->setPositionX(w * 0.5f);
        // Raised so that the door, thought and tap effects are drawn over the other parts of the
        // screen.
        spine->setLocalZOrder(1);
    }
    if (auto* button = panels::find<bw::Button>(root, "Button_Skip_NewMember", kNewMemberFile)) {
        button->setContentSize(panels::windowSize());
        button->addClickEventListener([this](bw::Widget* sender) { onClick(sender); });
        button->setVisible(false);
    }
}

// Makes the member of the saved chapter the current one. The chapter and the muscle grades are
// changed before any skeleton is made, so that the new skeletons are created from the newcomer's
// data; keep that order.
void InGameLayer::setNewMember() {
    DataManager* data = DataManager::getInstance();
    const float w = data->screenWidth;
    // The saved chapter is the one reached; its member joins now.
    data->setOpenNewMember(bw::KeyValueStore::getInstance()->getIntegerForKey("SAVE_CHAPTER", 1), true);
    // The newcomer starts from the basic tiers of the chapter, not from what the graduate had
    // reached.
    for (int i = 0; i < DataManager::kMuscleCount; ++i) data->resetMuscleGrade(i, data->getChapterBasicTier(i, -1), true);

    CharacterLayer* character = characterLayer(this);
    if (character && character->characterNode) {
        if (bw::SkeletonNode* member = putMember(character->characterNode, newMember(this, false, 1.0f), 3)) {
            // Placed a full screen width to the right of the holder's origin, not at the origin
            // where newMember puts it.
            member->setPosition(w, 0);
            // The skeleton replaced above took its listeners with it, so the new one needs its
            // own.
            character->setListeners(member);
        }
    }
    if (bw::Node* upgrade = getChildByName("Upgrade")) {
        // The upgrade screen keeps a skeleton of its own, which would go on showing the graduate
        // if it were not replaced too.
        putMember(upgrade->findDescendant("Node_Character"), newMember(this, false, 1.4f));
    }
    // Tells releaseGraduation that the next press of Button_Share is the newcomer's go, not a
    // share. It is cleared there.
    newMemberJoined = true;
}

// Opens or closes the newcomer's arrival. Opening also prepares the photo screen and parks it
// above the window, so showNewMemberMove can slide both. Closing leaves the photo screen visible,
// as it is the next thing the player sees.
void InGameLayer::showNewMember(bool show) {
    bw::Node* root = getChildByName("NewMember");
    bw::Node* sns = getChildByName("SNS");
    if (!root) return;
    root->stopAllActions();
    if (sns) sns->stopAllActions();
    bw::Node* holder = root->getChildByName("Node_Character");
    bw::Node* spine = root->getChildByName("Node_Spine");
    if (!show) {
        root->setVisible(false);
        removeChildNamed(holder, "SPINE");
        removeChildNamed(spine, "new_door");
        return;
    }
    root->setVisible(true);
    DataManager* data = DataManager::getInstance();
    showSNS(true, false, false);
    root->setPosition(0, 0);
    // showSNS leaves the position alone when called this way, so it is set here: in a window 1600
    // high the photo screen waits at y 1600, just out of view.
    if (sns) sns->setPosition(0, windowHeight());
    if (bw::SkeletonNode* member = putMember(holder, newMember(this, false, 1.4f))) member->setAnimation(0, "idle_1", true);
    if (spine) {
        // Removes a door left from an earlier showing, so that two never play on top of each
        // other.
        removeChildNamed(spine, "new_door");
        setEffectAnimation(spine, {0, 0}, "new_door", 0, false);
    }
    // The sound, the tap hint, the name and the button all wait the same 0.5 s, so they come in
    // together.
    runAction(bw::seq(bw::delay(0.5f), bw::callFunc([this] {
                          panels::playSound("sound/newcommer.wav");
                          showNewMemberTap();
                      })));
    if (auto* name = dynamic_cast<bw::Text*>(root->getChildByName("Text_Name"))) {
        name->stopAllActions();
        // Starts from nothing so that the name pops up when its delay ends; the other scale steps
        // give it a small bounce.
        name->setScale(0);
        name->setVisible(true);
        name->setString(panels::text(data->getMemberString(data->getCurrentChapter(), 0)));
        name->runAction(bw::seq(bw::delay(0.5f), bw::scaleTo(0.1667f, 1), bw::scaleTo(0.1666f, 0.9f, 1),
                                bw::scaleTo(0.1f, 1)));
    }
    if (bw::Node* button = root->getChildByName("Button_Skip_NewMember")) {
        button->stopAllActions();
        button->setVisible(false);
        button->runAction(bw::seq(bw::delay(0.5f), bw::show()));
    }
}

void InGameLayer::showNewMemberTap() {
    bw::Node* root = getChildByName("NewMember");
    if (bw::Node* spine = root ? root->getChildByName("Node_Spine") : nullptr) {
        // Clears an earlier hint first, so repeated calls leave a single looping effect.
        removeChildNamed(spine, "tap");
        setEffectAnimation(spine, {300, 0}, "tap", 0, true);
    }
}

// Leads from the arrival to the photo screen. Both screens wait 1.6333 s and then move down
// together for 0.8 s, so the photo screen follows directly above the one that leaves.
void InGameLayer::showNewMemberMove() {
    bw::Node* root = getChildByName("NewMember");
    if (!root) return;
    bw::Node* sns = getChildByName("SNS");
    const float height = windowHeight();
    if (bw::Node* spine = root->getChildByName("Node_Spine")) {
        if (bw::Node* think = setEffectAnimation(spine, {0, 0}, "new_think", 0, false)) {
            // 2.4333 s is the wait plus the slide (1.6333 + 0.8), so the thought lasts until the
            // screen is out of view.
            think->runAction(bw::seq(bw::delay(2.4333f), bw::removeSelf()));
        }
        removeChildNamed(spine, "tap");
    }
    root->runAction(bw::seq(bw::delay(1.6333f), bw::moveTo(0.8f, {0, -height})));
    if (sns) {
        // Closing the arrival comes last in the sequence, because showNewMember(false) hides it
        // and removes its member; sooner, it would vanish during the slide.
        sns->runAction(bw::seq(bw::delay(1.6333f), bw::moveTo(0.8f, {0, 0}),
                               bw::callFunc([this] { showNewMember(false); })));
    }
    if (bw::Node* name = root->getChildByName("Text_Name")) {
        name->stopAllActions();
        name->setVisible(false);
    }
}

// Answers the two window-sized buttons, told apart by name; a sender with another name is ignored.
void InGameLayer::onClick(bw::Widget* sender) {
    if (!sender) return;
    const std::string& name = sender->getName();
    if (name == "Button_Graduation") {
        showSNS(true, true, true);
        showGraduation(false);
    } else if (name == "Button_Skip_NewMember") {
        panels::playSound("sound/on.wav");
        // Hidden at once, so that a second tap cannot start the slide again.
        sender->setVisible(false);
        showNewMemberMove();
    }
}

// Handles the release of the two photo screen buttons and returns true if the name was one of
// them, or false so that the caller knows it was not handled here.
bool panels::releaseGraduation(InGameLayer* layer, bw::Widget* button, const std::string& name) {
    GameScene* scene = gameScene(layer);
    if (name == "Button_Share") {
        button->stopAllActions();
        // Hidden before the photo is taken, which keeps it out of a whole-frame picture.
        button->setVisible(false);
        // Sharing keeps the photo on the device; no coins are paid for it.
        if (!layer->newMemberJoined) {
            bw::Node* sns = layer->getChildByName("SNS");
            // Has to come before showSNS(false), which hides the screen and removes the member
            // from the photo.
            savePhoto(DataManager::getInstance()->getCurrentChapter(), sns ? sns->findDescendant("Panel_Photo") : nullptr);
        }
        layer->showSNS(false, false, false);
        if (layer->newMemberJoined) {
            // Reset before the new start, so that at the next graduation this button saves a photo
            // again.
            layer->newMemberJoined = false;
            if (scene) scene->setStart();
        } else if (scene) {
            // After a graduation the lottery comes next, whether or not the photo was shared.
            scene->startLottery();
        }
        return true;
    }
    if (name == "Button_Share_No") {
        // The flag is not looked at here, because showSNS hides this button in the newcomer's
        // form.
        layer->showSNS(false, false, false);
        if (scene) scene->startLottery();
        return true;
    }
    return false;
}
