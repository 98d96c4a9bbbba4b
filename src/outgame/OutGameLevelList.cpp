// The level list: one card per chapter in a scroll list, with progress, locks and one
// button per level numbered across the whole game.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "outgame/OutGameLayer.h"
#include "outgame/OutGameShared.h"
#include "scene/GameScene.h"
#include "services/ZoTextManager.h"

namespace {

// Builds the scrolling chapter list once, refreshes it from the player's progress on each opening,
// and starts a level chosen from it. initLevel lays out a card per chapter and names the card and
// its level buttons by 0-based index; showLevel finds them again by those same names, so it needs
// initLevel to have run. Both walk the chapters in order with a running count n, which gives a
// level its number in the whole game. playPreLevel takes 1-based numbers, while
// parseLevelButtonName gives 0-based ones.
constexpr const char* kFont = "font/Quillet.ttf";
constexpr const char* kCardFile = "csb/NodeLevelList.csb";
constexpr int kCards = DataManager::kChapterCount;
// Vertical space above each card. It is added to the total height, subtracted again when the cards
// are placed, and used in the scroll offset, so the three must agree.
constexpr float kCardGap = 52;
// Space kept below the last card; the height sum starts from it, and the placing loop ends exactly
// on it.
constexpr float kListBottom = 666;
// Grid steps for the level buttons. The row step equals the 218 that levelCardHeight adds per
// extra row; change them together.
constexpr float kButtonColumn = 240, kButtonRow = 218;

// The index is 0-based: chapter 1 is "List_0".
std::string cardName(int c) { return "List_" + std::to_string(c); }

// "Button_Level_%02d_%02d" without a formatter or the heap: the names are made for every
// level button, to name it and to find it again.
class LevelButtonName {
public:
    // Chapter 0, level 9 gives "Button_Level_00_09", the form that parseLevelButtonName accepts.
    // Both arguments are 0-based.
    LevelButtonName(int c, int j) {
        constexpr std::string_view prefix = "Button_Level_";
        end_ = std::copy(prefix.begin(), prefix.end(), text_);
        twoDigits(c);
        *end_++ = '_';
        twoDigits(j);
    }
    // The view points into this object's buffer, which has no terminating zero. It is valid only
    // while the object lives; a temporary passed as an argument lasts until that call's full
    // expression ends.
    operator std::string_view() const { return {text_, static_cast<size_t>(end_ - text_)}; }

private:
    // Pads 0 to 9 with a zero and writes other values as they are, so 100 would take three digits
    // and the parser would reject the name by its length.
    void twoDigits(int v) {
        if (v >= 0 && v < 10) *end_++ = '0';
        end_ = std::to_chars(end_, text_ + sizeof text_, v).ptr;
    }
    // Large enough for the 13-character prefix, the underscore and two ints of up to 11
    // characters, 36 in all.
    char text_[48];
    char* end_;
};

std::string text(const std::string& key) { return ZoTextManager::getInstance()->getStringForKey(key); }

// Callers pass child lookups straight in; a node that does not cast to a Text is left alone.
void setText(bw::Node* node, const std::string& value) {
    if (auto* label = bw::nodeCast<bw::Text>(node)) label->setString(value);
}

void showNode(bw::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A centred outlined label for the progress and completed bars.
std::unique_ptr<bw::Text> barLabel(const char* name, bw::Color4B colour, bw::Color4B outline) {
    // The text starts empty because showLevel fills it on each opening, finding the label by the
    // name given here.
    auto label = bw::Text::create("", kFont, 60);
    label->setTextVerticalAlignment(bw::TextVAlignment::Center);
    label->setPosition(456, 49);
    label->setTextColor(colour);
    label->enableOutline(outline, 10);
    label->setName(name);
    return label;
}

// Null when the level node or its scroll view is absent; both callers check for that before
// touching cards.
bw::ScrollView* levelScroll(bw::Node* levelNode) {
    return levelNode ? bw::nodeCast<bw::ScrollView>(levelNode->getChildByName("ScrollView")) : nullptr;
}

}  // namespace

// Two rows of four fit in the base height of 873, and each further row adds 218. Levels 5 to 8
// give q = 0 and 873; 9 to 12 give q = 1 and 1091. Integer division truncates toward zero, so 2 to
// 4 levels also get 873.
float OutGameLayer::levelCardHeight(int levels) {
    const int q = (levels - 5) / 4;
    return static_cast<float>(q * 218 + 873);
}

// "Button_Level_02_09" yields chapter 2 and level 9, still 0-based. "Button_Level_Back" shares the
// prefix but has 17 characters, so the length test turns it away. On false the outputs are left
// untouched.
bool OutGameLayer::parseLevelButtonName(const std::string& name, int* chapter, int* level) {
    // "Button_Level_CC_LL": two decimal digits at 13-14 and at 16-17.
    if (name.size() != 18 || name.compare(0, 13, "Button_Level_") != 0 || name[15] != '_') return false;
    for (size_t i : {13u, 14u, 16u, 17u}) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    *chapter = (name[13] - '0') * 10 + (name[14] - '0');
    *level = (name[16] - '0') * 10 + (name[17] - '0');
    return true;
}

// Call it once per scene tree: every call appends a new set of cards and labels. It needs
// levelNode set, and leaves progress, locks and translated texts to showLevel.
void OutGameLayer::initLevel() {
    if (!levelNode) return;
    DataManager* data = DataManager::getInstance();
    const float W = data->screenWidth, H = data->screenHeight;
    const bw::Size window = bw::Director::getInstance()->getVisibleSize();
    if (bw::Node* bg = levelNode->getChildByName("Panel_BG")) bg->setContentSize(window);
    if (bw::Node* back = levelNode->getChildByName("Button_Level_Back")) {
        back->setPositionY(H - 68);
        listen(back);
    }
    if (bw::Node* title = levelNode->getChildByName("Text_Title")) title->setPosition(W * 0.5f, H - 73);
    if (bw::Node* line = levelNode->getChildByName("Line")) line->setPositionY(H - 150);
    bw::ScrollView* scroll = levelScroll(levelNode);
    if (!scroll) {
        bw::log(bw::LogLevel::Error, "csb/GameScene.csb: Node_Level has no ScrollView; the level list stays empty");
        return;
    }
    // The position and height of H - 150 keep the list below the line, leaving the top 150 units
    // to the title and back button.
    scroll->setPosition(W * 0.5f, H - 150);
    scroll->setContentSize({1080, H - 150});
    scroll->setScrollBarEnabled(false);

    // First pass: build the cards and add up the height. Positions run from the top down, so none
    // can be set until the total is known.
    float total = kListBottom;
    int n = 1;
    std::vector<bw::Node*> cards;
    // The card file is read once and cloned per chapter; a missing file is one line (the
    // loader's) and sixteen empty cards.
    const std::unique_ptr<bw::Node> cardTemplate = bw::loadSceneFile(kCardFile);
    for (int c = 0; c < kCards; ++c) {
        const int levels = data->getChapterTotalLevel(c + 1);
        const float h = levelCardHeight(levels);
        std::unique_ptr<bw::Node> loaded = cardTemplate ? cardTemplate->clone() : bw::Node::create();
        loaded->setName(cardName(c));
        // The scroll view takes ownership here; cards keeps plain pointers for the placing pass.
        bw::Node* card = scroll->addChild(std::move(loaded));
        cards.push_back(card);

        bw::Node* panel = card->getChildByName("Panel");
        bw::Node* chapter = panel ? panel->getChildByName("Panel_Chapter") : nullptr;
        bw::Node* lock = panel ? panel->getChildByName("Panel_Lock") : nullptr;
        // The panel and both Back nodes get the same height h, and the chapter and lock parts move
        // up to y = h, so a card grows with its number of levels.
        if (panel) panel->setContentSize({975, h});
        if (chapter) {
            chapter->setPositionY(h);
            if (bw::Node* progress = chapter->getChildByName("Panel_Progress")) {
                progress->addChild(barLabel("Text_Progress", {255, 222, 0, 255}, {0, 10, 216, 255}));
            }
            if (bw::Node* completed = chapter->getChildByName("Panel_Completed")) {
                completed->addChild(barLabel("Text", {255, 252, 37, 255}, {0, 154, 22, 255}));
            }
            outgame::loadPortrait(bw::nodeCast<bw::ImageView>(chapter->getChildByPath("Member/Image")), c + 1);
            if (bw::Node* back = chapter->getChildByName("Back")) back->setContentSize({975, h});
        }
        if (lock) {
            if (bw::Node* back = lock->getChildByName("Back")) back->setContentSize({975, h});
            lock->setPositionY(h);
        }

        auto* templateButton = chapter ? bw::nodeCast<bw::Button>(chapter->getChildByName("Button_Level")) : nullptr;
        if (templateButton) {
            // The template stays in the card, hidden, purely as the source for the clones; that is
            // why a clone is made visible explicitly.
            templateButton->setVisible(false);
            for (int j = 0; j < levels; ++j) {
                std::unique_ptr<bw::Button> button = templateButton->clone();
                // Four buttons to a row, filling left to right and then downward. For j = 5 the
                // column is 1 and the row is 1, giving x = 367.5 and y = 136.
                button->setPosition((j % 4) * kButtonColumn + 127.5f, (j / 4) * -kButtonRow + 354);
                button->setName(LevelButtonName(c, j));
                button->setVisible(true);
                bw::Button* added = chapter->addChild(std::move(button));
                listen(added);
                // Numbering continues across chapters: if the first chapter has 5 levels, the
                // second one's buttons start at 6.
                setText(added->getChildByName("Text"), std::to_string(n + j));
            }
        }
        n += levels;
        total += h + kCardGap;
    }
    scroll->setInnerContainerSize({1080, total});

    // Second pass, from the top down. With just two cards of height 873 the total would be 666 + 2
    // * 925 = 2516, putting them at y = 2464 and 1539, and y would end at 666. The heights must
    // match those of the first pass for this to work out.
    float y = total;
    for (int c = 0; c < kCards; ++c) {
        y -= kCardGap;
        cards[static_cast<size_t>(c)]->setPosition(540, y);
        y -= levelCardHeight(data->getChapterTotalLevel(c + 1));
    }

    if (bw::Node* soon = scroll->getChildByName("Panel_CommingSoon")) {
        // Left empty here; showLevel sets the translated notice each time the list opens.
        auto label = bw::Text::create("", kFont, 80);
        label->setTextHorizontalAlignment(bw::TextHAlignment::Center);
        label->setTextVerticalAlignment(bw::TextVAlignment::Center);
        label->setLineHeight(120);
        label->setPosition(495, 169);
        label->setTextColor({255, 223, 76, 255});
        label->enableOutline({241, 20, 134, 255}, 14);
        label->setName("Text");
        soon->addChild(std::move(label));
    }
}

// Hiding only changes visibility. Showing recomputes every card, so progress made since the last
// opening appears without rebuilding any nodes.
void OutGameLayer::showLevel(bool show) {
    if (!levelNode) return;
    levelNode->setVisible(show);
    if (!show) return;
    DataManager* data = DataManager::getInstance();
    bw::ScrollView* scroll = levelScroll(levelNode);
    if (!scroll) return;

    // cur decides which chapters are unlocked, saved divides completed chapters from the one in
    // progress and later ones, and k is how far the player has got within the saved chapter.
    const int cur = data->getCurrentChapter();
    const int saved = outgame::savedChapter();
    const int original = data->getOriginalLevel();
    const int k = data->getTotalLevelToLevel(original);
    const int current = data->getLevel();
    int n = 1;
    for (int c = 0; c < kCards; ++c) {
        const int ch = c + 1;
        const int levels = data->getChapterTotalLevel(ch);
        bw::Node* card = scroll->getChildByName(cardName(c));
        bw::Node* panel = card ? card->getChildByName("Panel") : nullptr;
        bw::Node* chapter = panel ? panel->getChildByName("Panel_Chapter") : nullptr;
        bw::Node* lock = panel ? panel->getChildByName("Panel_Lock") : nullptr;
        if (!chapter || !lock) {
            // An incomplete card is skipped, but its levels still count; otherwise the numbers in
            // all later chapters would shift.
            n += levels;
            continue;
        }

        if (ch == cur) {
            // Scrolls so that the current chapter's card is in view. The offset is measured from
            // the bottom while the percentage runs from the top, hence 100 minus. With inner 20000
            // and view 1770 the range is 18230; a card at y = 19948 with a content height of 0
            // gives offset 18230 and so 0 percent, the top. Content no taller than the view has no
            // range to divide by and uses 0.
            const float inner = scroll->getInnerContainerSize().height;
            const float view = scroll->getContentSize().height;
            const float range = inner - view;
            const float offset = card->getPositionY() - card->getContentSize().height - view + kCardGap;
            scroll->jumpToPercentVertical(range > 0 ? 100 - offset * 100 / range : 0);
        }

        setText(chapter->getChildByName("Text_Name"), text(data->getMemberString(ch, 0)));
        setText(chapter->getChildByName("Text_Goal"), text(data->getChapterString(0, ch)));
        outgame::loadPortrait(bw::nodeCast<bw::ImageView>(chapter->getChildByPath("Member/Image")), ch);

        bw::Node* progress = chapter->getChildByName("Panel_Progress");
        bw::Node* completed = chapter->getChildByName("Panel_Completed");
        auto* bar = progress ? bw::nodeCast<bw::LoadingBar>(progress->getChildByName("Progress")) : nullptr;
        bw::Node* progressText = progress ? progress->getChildByName("Text_Progress") : nullptr;
        // Exactly one of the two bars is shown: completed before the saved chapter, progress from
        // it onward.
        if (ch < saved) {
            showNode(progress, false);
            showNode(completed, true);
            if (completed) setText(completed->getChildByName("Text"), text("str_bar_completed"));
        } else {
            showNode(progress, true);
            showNode(completed, false);
            if (ch == saved) {
                // The current chapter's level count; 0 while no member has joined yet.
                const int inChapter = data->getCurrentChapter() >= 1 ? data->getChapterTotalLevel(0) : 0;
                // k = 3 in a chapter of 10 gives 30 percent and the text "3/10". The check avoids
                // dividing by a count of 0, in which case the bar stays empty.
                if (bar) bar->setPercent(inChapter > 0 ? k * 100.0f / inChapter : 0);
                setText(progressText, std::to_string(k) + "/" + std::to_string(inChapter));
            } else {
                if (bar) bar->setPercent(0);
                setText(progressText, "0/" + std::to_string(levels));
            }
        }

        if (bw::Node* templateButton = chapter->getChildByName("Button_Level")) templateButton->setVisible(false);
        for (int j = 0; j < levels; ++j) {
            auto* button = bw::nodeCast<bw::Button>(chapter->getChildByName(LevelButtonName(c, j)));
            if (!button) continue;
            // Texture and colour go back to the normal look first, because the button may still
            // carry the progress look from an earlier opening.
            button->loadTextures("ui/levels/levels_clear.png", "ui/levels/levels_clear.png", "ui/levels/levels_lock.png");
            auto* label = bw::nodeCast<bw::Text>(button->getChildByName("Text"));
            if (label) label->setTextColor({0, 192, 255, 255});
            bool enabled = false;
            // In an unlocked chapter other than the saved one every level can be played; in the
            // saved chapter only the first k can. Locked chapters keep all their buttons disabled.
            if (ch <= cur) {
                if (ch != saved) {
                    enabled = true;
                } else if (j < k) {
                    enabled = true;
                    // Compares whole-game numbers: with n = 11 and k = 3, levels 11 to 13 are
                    // enabled, and a current level of 13 marks the button at j = 2. A current
                    // level in another chapter marks nothing.
                    if (n + j == current) {
                        button->loadTextures("ui/levels/levels_progress.png", "ui/levels/levels_progress.png",
                                             "ui/levels/levels_lock.png");
                        if (label) label->setTextColor({0, 221, 32, 255});
                    }
                }
            }
            button->setEnabled(enabled);
        }

        showNode(lock->getChildByName("Back"), true);
        bw::Node* name = chapter->getChildByName("Text_Name");
        bw::Node* goal = chapter->getChildByName("Text_Goal");
        if (ch <= cur) {
            showNode(name, true);
            showNode(goal, true);
            lock->setVisible(false);
        } else {
            // The real name and goal are hidden while locked, and the lock panel shows its own
            // placeholder texts instead.
            showNode(name, false);
            showNode(goal, false);
            lock->setVisible(true);
            setText(lock->getChildByName("Text_Name_Lock"), text("str_name_locked"));
            setText(lock->getChildByName("Text_Goal_Lock"), text("str_goal_locked"));
            if (bw::Node* note = lock->getChildByName("Node_Lock")) {
                note->setVisible(true);
                // initLevel put the lock panel at y = card height, so this places the note
                // according to the card's height as well as the panel's own.
                note->setPositionY((lock->getContentSize().height - lock->getPositionY()) * 0.5f);
                setText(note->getChildByName("Text_Complete"), text("str_desc_reqchap1"));
                // n - 1 is the last level before this chapter, the one its unlock text refers to.
                // After chapters of 5 and 10 levels, n is 16 and the text gets 15.
                setText(note->getChildByName("Text_Level"),
                        ZoTextManager::getInstance()->getStringForKey("str_desc_reqchap2", n - 1));
            }
        }
        n += levels;
    }
    if (bw::Node* soon = scroll->getChildByName("Panel_CommingSoon")) {
        setText(soon->getChildByName("Text"), text("str_notice_soon"));
    }
}

// Both arguments are 1-based, so indices read from a button name need 1 added. The level is stored
// and the member prepared before setStart, which comes last.
void OutGameLayer::playPreLevel(int chapter, int level) {
    DataManager* data = DataManager::getInstance();
    data->setLevel(data->getTotalLevel(chapter, level));
    if (outGameNode) outGameNode->setVisible(false);
    GameScene* game = scene();
    // Only a chapter before the current one swaps the member; replaying a level of the current
    // chapter keeps the character and muscle grades as they are.
    if (chapter < data->getCurrentChapter()) {
        // Sets the five muscle grades to the goal tiers of the replayed chapter before its member
        // is created.
        for (int m = 0; m < 5; ++m) data->resetMuscleGrade(m, data->getChapterGoalTier(m, chapter), false);
        CharacterLayer* character = game ? game->getCharacter() : nullptr;
        if (character && character->characterNode) {
            // The old member goes first, so that the name "SPINE" belongs to one child and later
            // lookups find the new one. If createCharacter returns null, no member takes its
            // place.
            if (bw::Node* old = character->characterNode->getChildByName("SPINE")) old->removeFromParent();
            std::unique_ptr<bw::SkeletonNode> member = character->createCharacter(true, chapter);
            if (member) {
                member->setName("SPINE");
                member->setPosition(data->screenWidth, 0);
                // Ownership moves to characterNode, so the listeners are set through the pointer
                // addChild returns; member is empty after the move.
                bw::SkeletonNode* added = character->characterNode->addChild(std::move(member), 3);
                character->setListeners(added);
            }
        }
    }
    if (game) game->setStart();
}
