// The menu's other screens: the level list (cards, button names, states, replays), the
// album (slots and the pop-up) and the settings switches.
#include <cstdio>
#include <filesystem>

#include "OutGameTestSupport.h"
#include "character/CharacterLayer.h"
#include "data/DataManager.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace {

using outgametest::OutGameTest;

// Both numbers count from zero and take two digits: chapter 0, level 2 gives Button_Level_00_02.
// That is 18 characters, well within the buffer, and snprintf would cut a longer name instead of
// overrunning it.
std::string levelButton(int chapter, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "Button_Level_%02d_%02d", chapter, level);
    return name;
}

// Finds the parts of the level list by name. The lookups count chapters and levels from zero, as
// the node names do, while reach and the data methods count from one, so chapter 2 is card(1).
class LevelListTest : public OutGameTest {
protected:
    bw::Node* card(int c) const { return node("Node_Level/ScrollView")->findDescendant("List_" + std::to_string(c)); }
    bw::Node* chapterPanel(int c) const { return card(c)->getChildByPath("Panel/Panel_Chapter"); }
    // Null when the name is missing or belongs to another kind of node, but the card itself must
    // exist, because its panel is used without a check.
    bw::Button* button(int c, int j) const {
        return dynamic_cast<bw::Button*>(chapterPanel(c)->getChildByName(levelButton(c, j)));
    }
    // Chapter `chapter` reached with its member joined, playing its `level`-th level.
    void reach(int chapter, int level) {
        setSavedInt("SAVE_CHAPTER", chapter);
        data().setOpenNewMember(chapter, true);
        // Turns a chapter and a level within it into the running level number. Progress and the
        // current level are both set to it, so the player stands exactly at the furthest level.
        const int total = data().getTotalLevel(chapter, level);
        setSavedInt("SAVE_ORIGINAL_LEVEL", total);
        data().setLevel(total);
    }
};

TEST(LevelListLayout, CardHeightsGrowByARowOfFourLevels) {
    const struct {
        int levels;
        float height;
    } cases[] = {{1, 655}, {2, 873}, {8, 873}, {9, 1091}, {12, 1091}, {13, 1309}, {16, 1309}};
    // The counts sit at the edges where a row is added: 8 to 9 and 12 to 13 levels each add 218 to
    // the height, while 9 and 12 give the same 1091.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(OutGameLayer::levelCardHeight(c.levels), c.height) << c.levels;
}

TEST(LevelListLayout, ButtonNamesCarryZeroBasedChapterAndLevel) {
    const struct {
        const char* name;
        bool ok;
        int chapter, level;
    } cases[] = {{"Button_Level_00_02", true, 0, 2},  {"Button_Level_15_11", true, 15, 11},
                 {"Button_Level_Back", false, 0, 0},  {"Button_Level_1_2", false, 0, 0},
                 {"Button_Level_0a_02", false, 0, 0}, {"Button_Level_00_02x", false, 0, 0}};
    // The rejected names each break one rule: no numbers at all, one digit instead of two, a
    // letter among the digits, and text after the last digit. The output values are checked for
    // accepted names alone.
    for (const auto& c : cases) {
        int chapter = -1, level = -1;
        EXPECT_EQ(OutGameLayer::parseLevelButtonName(c.name, &chapter, &level), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(chapter, c.chapter) << c.name;
            EXPECT_EQ(level, c.level) << c.name;
        }
    }
}

TEST_F(LevelListTest, CardsHoldOneNumberedButtonPerLevelAndEveryChapterHasItsMember) {
    // The first number on the current card. Numbering runs on across chapters: if the first had 8
    // levels, the second card would begin at 9.
    int number = 1;
    for (int c = 0; c < DataManager::kChapterCount; ++c) {
        const int levels = data().getChapterTotalLevel(c + 1);
        // The height comes from the same function the layout test pins down, so this checks that
        // the card really uses it.
        EXPECT_FLOAT_EQ(card(c)->getChildByName("Panel")->getContentSize().height,
                        OutGameLayer::levelCardHeight(levels));
        for (int j = 0; j < levels; ++j) {
            bw::Button* b = button(c, j);
            ASSERT_NE(b, nullptr) << levelButton(c, j);
            EXPECT_EQ(textOf(b->getChildByName("Text")), std::to_string(number + j));
        }
        number += levels;
        // The list draws and saves every chapter's member on the first start.
        const std::string key = "SAVE_CHAPTER_MEMBER_" + std::to_string(c + 1);
        // The default of -99 is what an unwritten key would return, so any other result shows that
        // a member was saved.
        EXPECT_NE(bw::KeyValueStore::getInstance()->getIntegerForKey(key.c_str(), -99), -99) << key;
    }
}

TEST_F(LevelListTest, StatesFollowTheSavedProgress) {
    // One position gives all three states: chapter 1 finished, chapter 2 under way and chapter 3
    // locked.
    reach(2, 2);
    layer->showLevel(true);
    // Chapter 1 finished: the completed bar, every button open.
    EXPECT_TRUE(shown(chapterPanel(0)->getChildByName("Panel_Completed")));
    EXPECT_FALSE(shown(chapterPanel(0)->getChildByName("Panel_Progress")));
    for (int j = 0; j < data().getChapterTotalLevel(1); ++j) EXPECT_TRUE(button(0, j)->isEnabled()) << j;
    // Chapter 2 in progress at its second level: two buttons open, the second marked.
    const int levels2 = data().getChapterTotalLevel(2);
    EXPECT_EQ(textOf(chapterPanel(1)->getChildByPath("Panel_Progress/Text_Progress")), "2/" + std::to_string(levels2));
    EXPECT_TRUE(button(1, 0)->isEnabled());
    EXPECT_TRUE(button(1, 1)->isEnabled());
    // Index 2 is the chapter's third level, the first one beyond the progress set above.
    EXPECT_FALSE(button(1, 2)->isEnabled());
    EXPECT_EQ(button(1, 1)->getNormalTextureName(), "ui/levels/levels_progress.png");
    EXPECT_EQ(button(1, 0)->getNormalTextureName(), "ui/levels/levels_clear.png");
    EXPECT_FALSE(card(1)->getChildByPath("Panel/Panel_Lock")->isVisible());
    // Chapter 3 locked, asking for the last level of chapter 2.
    bw::Node* lock = card(2)->getChildByPath("Panel/Panel_Lock");
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(button(2, 0)->isEnabled());
    // Levels are numbered across chapters, so the last one of chapter 2 is the sum of both
    // chapters' counts.
    const int lastOfChapter2 = data().getChapterTotalLevel(1) + levels2;
    EXPECT_EQ(textOf(lock->getChildByPath("Node_Lock/Text_Level")),
              ZoTextManager::getInstance()->getStringForKey("str_desc_reqchap2", lastOfChapter2));
}

TEST_F(LevelListTest, EveryOpeningScrollsBackToTheCurrentChapter) {
    // Chapter 5 lies far enough down the list that its scroll position cannot be the top, which
    // the check above zero confirms.
    reach(5, 1);
    layer->showLevel(true);
    auto* scroll = dynamic_cast<bw::ScrollView*>(node("Node_Level/ScrollView"));
    const float atCurrent = scroll->getScrolledPercentVertical();
    EXPECT_GT(atCurrent, 0.0f);
    // Moves the list away and hides the screen directly, so the position can come back just
    // through the second showLevel.
    scroll->jumpToBottom();
    layer->levelNode->setVisible(false);
    layer->showLevel(true);
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentVertical(), atCurrent);
}

TEST_F(LevelListTest, TheThirdButtonOfTheFirstChapterStartsItsThirdLevel) {
    reach(1, 3);
    layer->showLevel(true);
    // The button is given by zero-based numbers and the level below by one-based ones; both mean
    // the third level of the first chapter.
    ASSERT_TRUE(pressNode(button(0, 2)));
    EXPECT_EQ(data().getLevel(), data().getTotalLevel(1, 3));
    EXPECT_FALSE(layer->levelNode->isVisible());
    EXPECT_FALSE(layer->outGameNode->isVisible());
    EXPECT_TRUE(node("bg_ingame")->isVisible()) << "play started";
}

TEST_F(LevelListTest, AReplayOfAFinishedChapterBringsItsMemberAtItsGoal) {
    // Chapter 3 is in progress, so chapter 1 counts as finished and chapter 3 does not.
    reach(3, 1);
    bw::Node* holder = scene->getCharacter()->characterNode;
    bw::Node* before = holder->getChildByName("SPINE");
    layer->playPreLevel(3, 1);
    // Comparing pointers tells whether the character node was kept or replaced, which its name
    // cannot show, as both are called SPINE.
    EXPECT_EQ(holder->getChildByName("SPINE"), before) << "the chapter in progress keeps the current member";

    layer->playPreLevel(1, 2);
    EXPECT_EQ(data().getLevel(), data().getTotalLevel(1, 2));
    EXPECT_NE(holder->getChildByName("SPINE"), before);
    // The member of a finished chapter appears with all five muscles at the grade that chapter
    // aims for, not at the player's present grades.
    for (int m = 0; m < 5; ++m) EXPECT_EQ(data().getMuscleGrade(m, false), data().getChapterGoalTier(m, 1)) << m;
}

TEST_F(LevelListTest, AMissingPortraitShowsThePlaceholderWithOneLine) {
    const int member = data().getChapterMemberIndex(1);
    // Column 6 holds the portrait's file name without folder or extension; the log line checked
    // below shows the full path made from it. The change must come before the restart, which
    // builds the list again.
    data().memberTexts[member][6] = "no_such_portrait";
    logs.clear();
    restart();
    layer->showLevel(true);
    layer->showAlbum(true);
    auto* portrait = dynamic_cast<bw::ImageView*>(chapterPanel(0)->getChildByPath("Member/Image"));
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getTextureName(), "ui/common/portrait_missing.png");
    // The name alone would not show that the placeholder picture was loaded, so the texture is
    // checked too.
    EXPECT_NE(portrait->getTexture(), nullptr);
    EXPECT_EQ(logs.count("code/no_such_portrait.png"), 1) << "the level list and the album share one line";
}

TEST_F(LevelListTest, AMissingCardFileLeavesTheListEmptyWithOneLineAndTheMenuWorks) {
    // The content tree without csb/NodeLevelList.csb.
    namespace fs = std::filesystem;
    // Builds a second content folder inside the test's save folder, leaving the real one
    // untouched.
    const fs::path res = fs::path(BRAWNLY_SOURCE_DIR) / "res";
    const fs::path copy = fs::path(saveDir()) / "res";
    fs::create_directories(copy / "csb");
    for (const fs::directory_entry& entry : fs::directory_iterator(res)) {
        // Everything but csb is linked, not copied. csb has to be a real folder, because a link to
        // it would bring the left-out file back.
        if (entry.path().filename() != "csb") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    }
    for (const char* file : {"GameScene.csb", "NodeToast.csb"}) fs::copy_file(res / "csb" / file, copy / "csb" / file);
    // The old search paths go first; otherwise the missing file would still be found in the real
    // content folder.
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath(copy.string());
    logs.clear();
    restart();
    EXPECT_EQ(logs.count("csb/NodeLevelList.csb"), 1) << "one line, not one per card";
    layer->showLevel(true);
    EXPECT_TRUE(layer->levelNode->isVisible());
    // The empty list must still open and close, and Play must still start, so one missing file
    // does not block the menu.
    ASSERT_TRUE(press("Button_Level_Back"));
    EXPECT_FALSE(layer->levelNode->isVisible());
    ASSERT_TRUE(press("Button_Play"));
    EXPECT_TRUE(node("bg_ingame")->isVisible());
}

// Reads the album's slots, which count from zero: slot n belongs to chapter n + 1.
class AlbumTest : public OutGameTest {
protected:
    bw::Node* slot(int n) const {
        return node("Node_Album/ScrollView")->findDescendant("Panel_Member_" + std::to_string(n));
    }
    bool open(int n) const {
        bw::Node* member = slot(n)->getChildByName("Button_Member_" + std::to_string(n));
        // Open takes both signs, the member's button visible and the lock hidden, so a slot that
        // shows both or neither counts as closed.
        return member && member->isVisible() && !slot(n)->getChildByName("Button_Lock")->isVisible();
    }
};

TEST_F(AlbumTest, SlotsOpenForFinishedChaptersWhoseMemberJoined) {
    layer->showAlbum(true);
    for (int n = 0; n < 16; ++n) EXPECT_FALSE(open(n)) << "first start, slot " << n;
    EXPECT_EQ(textOf(slot(0)->getChildByPath("Button_Lock/Name/Text")),
              ZoTextManager::getInstance()->getStringForKey("str_name_locked"));

    // Chapter 2 in progress means chapter 1 is finished. The album was already built once, so the
    // second showAlbum has to refresh the slots.
    setSavedInt("SAVE_CHAPTER", 2);
    layer->showAlbum(true);
    EXPECT_TRUE(open(0));
    EXPECT_FALSE(open(1)) << "the chapter in progress stays locked";
    // The data holds a text key, not the name itself, so the expected string goes through the text
    // manager.
    EXPECT_EQ(textOf(slot(0)->getChildByPath("Name/Text")),
              ZoTextManager::getInstance()->getStringForKey(data().getMemberString(1, 0)));
}

TEST_F(AlbumTest, ThePopUpShowsAfterItsMemberIsInAndHoldsOneMemberAfterTwoOpens) {
    setSavedInt("SAVE_CHAPTER", 2);
    layer->showAlbum(true);
    ASSERT_TRUE(press("Button_Member_0"));
    bw::Node* pop = node("Node_Album/Node_AlbumPop");
    // Checked with no frame in between: the pop-up must stay hidden until its member has been put
    // in, and 0.1 seconds later it is visible.
    EXPECT_FALSE(pop->isVisible());
    advance(0.1);
    EXPECT_TRUE(pop->isVisible());
    ASSERT_TRUE(press("Button_AlbumDetail_Close"));
    EXPECT_FALSE(pop->isVisible());
    // The second opening puts a member into a holder that was already used, so the first one must
    // have been taken out.
    ASSERT_TRUE(press("Button_Member_0"));
    advance(0.1);
    bw::Node* holder = pop->getChildByPath("Panel_Popup/Node_Character");
    runFrames(1);
    int members = 0;
    // Counts the nodes named SPINE, as a leftover member would carry the same name as the new one.
    for (bw::Node* child : holder->getChildren()) members += child->getName() == "SPINE";
    EXPECT_EQ(members, 1);
    EXPECT_EQ(textOf(pop->getChildByPath("Panel_Popup/Text_Name")),
              ZoTextManager::getInstance()->getStringForKey(data().getMemberString(1, 0)));
}

// Each switch is a pair of buttons in one place, the second with _Off added to its name, and just
// one of the two is visible at a time.
class SettingsTest : public OutGameTest {
protected:
    bw::Node* pairButton(const char* name) const { return node(std::string("Node_Setting/Node_Top/") + name); }
    bool visible(const char* name) const { return pairButton(name)->isVisible(); }
};

TEST_F(SettingsTest, SwitchesSwapTheirPairAndSurviveARelaunch) {
    layer->showSetting(true);
    EXPECT_TRUE(visible("Button_Sound"));
    EXPECT_TRUE(visible("Button_Haptic"));
    // Cleared once before both switches, so the empty sound list further down covers the sound
    // switch and the vibration switch together.
    clearTrace();
    ASSERT_TRUE(pressNode(pairButton("Button_Sound")));
    EXPECT_FALSE(ZoSoundManager::getInstance()->getSound());
    EXPECT_TRUE(visible("Button_Sound_Off"));
    EXPECT_FALSE(visible("Button_Sound"));
    ASSERT_TRUE(pressNode(pairButton("Button_Haptic")));
    EXPECT_FALSE(ZoSoundManager::getInstance()->getVibration());
    EXPECT_TRUE(visible("Button_Haptic_Off"));
    EXPECT_TRUE(sounds().empty()) << "turning sound off makes no click, and silence stays silent";

    // The relaunch reads the switches from saved values, so all four buttons are checked again for
    // a pair that shows both or neither.
    relaunch();
    EXPECT_TRUE(visible("Button_Sound_Off"));
    EXPECT_FALSE(visible("Button_Sound"));
    EXPECT_TRUE(visible("Button_Haptic_Off"));
    EXPECT_FALSE(visible("Button_Haptic"));

    // With sound off the vibration switch still buzzes once, without a sound.
    clearTrace();
    ASSERT_TRUE(pressNode(pairButton("Button_Haptic_Off")));
    // The switch turns vibration on before it buzzes, since with the setting still off there would
    // be nothing to count.
    EXPECT_EQ(vibrations(), 1);
    EXPECT_TRUE(sounds().empty());
    // Turning sound on clicks (the flag is set first) and starts a music track.
    ASSERT_TRUE(pressNode(pairButton("Button_Sound_Off")));
    const std::vector<std::string> played = sounds();
    // The order matters here: the click comes first, then the music. The track is matched by its
    // prefix, so whichever one is chosen passes.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "sound/on.wav");
    EXPECT_EQ(played[1].rfind("sound/bg", 0), 0u) << played[1];
    EXPECT_TRUE(visible("Button_Sound"));
}

}  // namespace
