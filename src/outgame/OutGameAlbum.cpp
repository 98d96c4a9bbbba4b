// The album: sixteen member slots, three to a row; a graduated member's slot opens a
// pop-up with the member in the chapter's photo pose at the chapter's goal muscles.

#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "outgame/OutGameLayer.h"
#include "outgame/OutGameShared.h"
#include "scene/GameScene.h"
#include "services/ZoTextManager.h"

namespace {

// Slots count from zero and chapters from one, so slot n belongs to chapter n + 1 throughout the
// album.
constexpr int kSlots = DataManager::kChapterCount;
constexpr float kAlbumHeight = 2910;

// "Panel_Member_3": a slot's name and its number.
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

std::string text(const std::string& key) { return ZoTextManager::getInstance()->getStringForKey(key); }

void setText(bw::Node* node, const std::string& value) {
    if (auto* label = bw::nodeCast<bw::Text>(node)) label->setString(value);
}

bw::ScrollView* albumScroll(bw::Node* albumNode) {
    return albumNode ? bw::nodeCast<bw::ScrollView>(albumNode->getChildByName("ScrollView")) : nullptr;
}

}  // namespace

// Lays out the album from the first slot as a pattern: clone it, then give each slot's button its
// own name, listener and portrait. showAlbum later finds the slots and buttons by the names set
// here.
void OutGameLayer::initAlbum() {
    if (!albumNode) return;
    DataManager* data = DataManager::getInstance();
    const float W = data->screenWidth, H = data->screenHeight;
    if (bw::Node* bg = albumNode->getChildByName("Panel_BG")) bg->setContentSize(bw::Director::getInstance()->getVisibleSize());
    if (bw::Node* back = albumNode->getChildByName("Button_Album_Back")) {
        back->setPositionY(H - 68);
        listen(back);
    }
    if (bw::Node* title = albumNode->getChildByName("Text_Title")) title->setPosition(W * 0.5f, H - 73);
    if (bw::Node* line = albumNode->getChildByName("Line")) line->setPositionY(H - 150);
    bw::ScrollView* scroll = albumScroll(albumNode);
    if (!scroll) {
        bw::log(bw::LogLevel::Error, "csb/GameScene.csb: Node_Album has no ScrollView; the album stays empty");
        return;
    }
    scroll->setPosition(W * 0.5f, H - 150);
    scroll->setContentSize({1080, H - 150});
    scroll->setInnerContainerSize({1080, kAlbumHeight});
    scroll->setScrollBarEnabled(false);

    // All copies are made before any button is renamed. The loop after this one looks for
    // "Button_Member" in each slot, and a copy of an already renamed slot would not have it.
    auto* first = bw::nodeCast<bw::Panel>(scroll->getChildByName("Panel_Member_0"));
    if (first) {
        first->setPosition(54, 2856);
        for (int n = 1; n < kSlots; ++n) {
            std::unique_ptr<bw::Panel> slot = bw::cloneAs<bw::Panel>(*first);
            // Slot 4 is in column 1, row 1: x = 343.5 + 54 = 397.5 and y = 2910 - (467 + 54) =
            // 2389. For n = 0 the formula gives 54 and 2856, the place set for the first slot
            // above.
            slot->setPosition((n % 3) * 343.5f + 54, kAlbumHeight - ((n / 3) * 467 + 54));
            slot->setName(numbered("Panel_Member_", n));
            scroll->addChild(std::move(slot));
        }
    }
    for (int n = 0; n < kSlots; ++n) {
        bw::Node* slot = scroll->getChildByName(numbered("Panel_Member_", n));
        bw::Node* button = slot ? slot->getChildByName("Button_Member") : nullptr;
        if (!button) continue;
        // The number in the name is how a touch tells which member was chosen: onTouch reads it
        // back from the text after "Button_Member_".
        button->setName(numbered("Button_Member_", n));
        listen(button);
        outgame::loadPortrait(bw::nodeCast<bw::ImageView>(button->getChildByName("Image")), n + 1);
    }
    if (auto* soon = bw::nodeCast<bw::Panel>(scroll->getChildByName("Panel_Soon"))) {
        // Slot 15 stands alone in the last row at x 54, y 521, so this panel and its copy take the
        // two free columns beside it, at x 397.5 and 741.
        soon->setPosition(397.5f, 521);
        std::unique_ptr<bw::Panel> second = bw::cloneAs<bw::Panel>(*soon);
        second->setPosition(741, 521);
        scroll->addChild(std::move(second));
    }
    initAlbumDetail();
}

void OutGameLayer::initAlbumDetail() {
    bw::Node* pop = albumNode ? albumNode->getChildByName("Node_AlbumPop") : nullptr;
    if (!pop) return;
    if (bw::Node* black = pop->getChildByName("Panel_Black")) black->setContentSize(bw::Director::getInstance()->getVisibleSize());
    listen(pop->getChildByPath("Panel_Popup/Button_AlbumDetail_Close"));
}

// Each opening works out the slots' state again, so a member graduated since the last visit
// appears without rebuilding the album. Closing only hides the node.
void OutGameLayer::showAlbum(bool show) {
    if (!albumNode) return;
    albumNode->setVisible(show);
    if (!show) return;
    DataManager* data = DataManager::getInstance();
    bw::ScrollView* scroll = albumScroll(albumNode);
    if (!scroll) return;
    const int saved = outgame::savedChapter();
    for (int n = 0; n < kSlots; ++n) {
        const int ch = n + 1;
        bw::Node* slot = scroll->getChildByName(numbered("Panel_Member_", n));
        if (!slot) continue;
        // Both conditions must hold. With a saved chapter of 4, chapters 1 to 3 can open if their
        // member is marked as open, and chapter 4 stays locked. The button and the lock are
        // opposites, so a slot shows one of them.
        const bool open = ch < saved && data->getOpenNemMember(ch);
        bw::Node* button = slot->getChildByName(numbered("Button_Member_", n));
        bw::Node* lock = slot->getChildByName("Button_Lock");
        if (button) button->setVisible(open);
        if (lock) lock->setVisible(!open);
        if (open) {
            setText(slot->getChildByPath("Name/Text"), text(data->getMemberString(ch, 0)));
        } else if (lock) {
            setText(lock->getChildByPath("Name/Text"), text("str_name_locked"));
        }
    }
}

// Fills the pop-up for a chapter counted from one. It is hidden first, whatever show says, so the
// old member and texts are not seen changing; closing ends there and ignores the chapter.
void OutGameLayer::showAlbumDetail(bool show, int chapter) {
    bw::Node* pop = albumNode ? albumNode->getChildByName("Node_AlbumPop") : nullptr;
    if (!pop) return;
    pop->setVisible(false);
    if (!show) return;
    DataManager* data = DataManager::getInstance();
    bw::Node* popup = pop->getChildByName("Panel_Popup");
    if (!popup) return;
    setText(popup->getChildByName("Text_Name"), text(data->getMemberString(chapter, 0)));
    setText(popup->getChildByName("Text_Desc"), text(data->getMemberString(chapter, 3)));
    setText(popup->getChildByName("Text_Hobby_Title"), text("str_title_hobby"));
    setText(popup->getChildByName("Text_Hobby"), text(data->getMemberString(chapter, 2)));

    bw::Node* holder = popup->getChildByName("Node_Character");
    if (holder) {
        // The previous member goes before the next is made. Otherwise members would pile up in the
        // holder, and a search for "SPINE" could find the old one.
        if (bw::Node* old = holder->getChildByName("SPINE")) {
            old->stopAllActions();
            old->removeFromParent();
        }
    }
    // createCharacter is handed a chapter but no grades, so the five goal tiers are put into
    // DataManager before it is called. Moving this loop below the call would build the member
    // without them.
    for (int m = 0; m < 5; ++m) data->resetMuscleGrade(m, data->getChapterGoalTier(m, chapter), false);
    CharacterLayer* character = scene() ? scene()->getCharacter() : nullptr;
    if (holder && character) {
        std::unique_ptr<bw::SkeletonNode> member = character->createCharacter(true, chapter);
        if (member) {
            member->setName("SPINE");
            member->setPosition(0, 0);
            member->setScale(1.1f);
            // The photo pose plays once, without looping.
            member->setAnimation(0, data->getChapterPhoto(chapter), false);
            holder->addChild(std::move(member), 3);
        }
    }
    // The pop-up appears 0.05 s later, when its texts and member are already in place.
    pop->runAction(bw::seq(bw::delay(0.05f), bw::show()));
}
