// The menu and its gym room: rooms and arrows, equipment groups with the new-room sequence,
// the button dispatch, the back key, the play flow and damaged saved values.
#include <algorithm>
#include <set>

#include "OutGameTestSupport.h"
#include "data/DataManager.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Widget.h"

namespace {

using outgametest::OutGameTest;

// Helpers for reading the menu's state. The tests change the saved data, call the layer or press a
// button, then step time and look at nodes, sounds and animations.
class OutGameMenuTest : public OutGameTest {
protected:
    // Any number other than 1 gives the second room's node.
    bw::Node* room(int n) const { return node(n == 1 ? "Node_OutGame/BG_1" : "Node_OutGame/BG_2"); }
    bw::Node* newRoomPanel() const { return node("Panel_New_BG"); }
    // Counts the effect nodes under the panel whether or not the panel itself is visible, which
    // lets a test see an effect that plays on the hidden panel.
    int effects() const {
        int count = 0;
        for (bw::Node* child : newRoomPanel()->getChildren()) count += child->getName() == "EFFECT";
        return count;
    }
    // A missing skeleton gives an empty string, which fails both the exact and the prefix
    // comparisons below.
    std::string animationOf(const char* name) const {
        auto* skeleton = dynamic_cast<bw::SkeletonNode*>(find(name));
        return skeleton ? skeleton->getCurrentAnimationName() : "";
    }
    // Writes all eight flags, so groups above `last` are closed as well: openGroups(3) opens 1 to
    // 3 and closes 4 to 8.
    void openGroups(int last) {
        for (int g = 1; g <= 8; ++g) data().setOpenGymGroup(g, g <= last);
    }
};

TEST_F(OutGameMenuTest, SetBGShowsOneRoomAndAnyOtherNumberNone) {
    const struct {
        int room;
        bool first, second;
    } cases[] = {{1, true, false}, {2, false, true}, {3, false, false}, {0, false, false}};
    // The rows run on one layer, so each call must also hide what the row before it showed; room 3
    // comes after room 2 and has to leave both hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        layer->setBG(c.room);
        EXPECT_EQ(room(1)->isVisible(), c.first);
        EXPECT_EQ(room(2)->isVisible(), c.second);
    }
}

TEST_F(OutGameMenuTest, ArrowsWaitForASecondRoomThenSwitchRoomsWithinThePlayableOnes) {
    // The data allows three rooms, but the number of opened rooms is still one, and the arrows
    // depend on that one too.
    data().playableBg = 3;
    layer->showOutGame(true);
    EXPECT_FALSE(shown(layer->centerNode)) << "one room open, however many the data allows";

    data().playableBg = 2;
    data().setOutgameBGNum(2);
    // Rebuilds the menu with two rooms open and two playable, so both conditions for the arrows
    // hold.
    restart();
    EXPECT_TRUE(shown(layer->centerNode));
    ASSERT_TRUE(press("Button_Right"));
    EXPECT_EQ(data().getCurrentBGNum(), 2);
    EXPECT_TRUE(room(2)->isVisible());
    EXPECT_FALSE(room(1)->isVisible());
    ASSERT_TRUE(press("Button_Right"));
    EXPECT_EQ(data().getCurrentBGNum(), 2) << "no room beyond playable_bg";
    // Two presses from room 2: the first goes to room 1 and the second has to stay there, the
    // lower end of the range.
    ASSERT_TRUE(press("Button_Left"));
    ASSERT_TRUE(press("Button_Left"));
    EXPECT_EQ(data().getCurrentBGNum(), 1);
    EXPECT_TRUE(room(1)->isVisible());
}

TEST_F(OutGameMenuTest, AGroupPopsInWithFlashAndSoundThenTheCastCheers) {
    clearTrace();
    layer->showObjectGroup(1, true, true);
    // Object 1 is two pictures, 2 to 4 one each; every picture gets its flash.
    for (const char* name : {"img_1_1", "img_1_2", "img_2", "img_3", "img_4"}) {
        bw::Node* image = room(1)->getChildByName(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(image->isVisible()) << name;
        EXPECT_NE(image->getChildByName("flash"), nullptr) << name;
    }
    ASSERT_NE(room(1)->getChildByName("img_5_1"), nullptr);
    EXPECT_FALSE(room(1)->getChildByName("img_5_1")->isVisible());
    // Counts the pop sounds played since clearTrace, so the two checks below see a running total.
    auto pops = [this] {
        const std::vector<std::string> played = sounds();
        return std::count(played.begin(), played.end(), "sound/item_set.wav");
    };
    // The two steps bracket the pop-in: nothing has sounded at 1.9 seconds, and by 2.5 seconds the
    // five pictures have given four sounds, since object 1's two pictures share one.
    advance(1.9);
    EXPECT_EQ(pops(), 0);
    advance(0.6);
    EXPECT_EQ(pops(), 4) << "one pop sound per object, from its first picture";
    // rfind with position 0 returns 0 just when the string starts with the prefix, so whichever
    // swag_ or hurray_ animation is picked will pass.
    EXPECT_EQ(animationOf("SPINE_TRAINER").rfind("swag_", 0), 0u) << animationOf("SPINE_TRAINER");
    EXPECT_EQ(animationOf("SPINE").rfind("hurray_", 0), 0u) << animationOf("SPINE");
    EXPECT_EQ(effects(), 1) << "the room-clear effect plays on the hidden panel";
    // At 4.5 seconds both the room effect and the flashes must have removed themselves.
    advance(2.0);
    EXPECT_EQ(effects(), 0);
    EXPECT_EQ(room(1)->getChildByName("img_2")->getChildByName("flash"), nullptr) << "the flash removes itself";
}

TEST_F(OutGameMenuTest, GroupsAboveEightDoNothingNotEvenTheCheer) {
    // A cheer that was merely delayed would show up as one more running action on the layer, so an
    // equal count proves that nothing was scheduled either.
    const size_t before = layer->getNumberOfRunningActions();
    layer->showObjectGroup(9, true, true);
    layer->showObjectGroup(12, true, false);
    EXPECT_EQ(layer->getNumberOfRunningActions(), before);
}

TEST_F(OutGameMenuTest, TheFourthGroupOpensTheNewRoomOnItsTimeline) {
    data().playableBg = 2;
    openGroups(3);
    // The menu is rebuilt with three groups in place, so the fourth is the one that completes the
    // room.
    restart();
    data().setOpenGymGroup(4, true);
    layer->showObjectGroup(4, true, true);
    // The saved room numbers change at once, while the pictures switch later; leaving in between
    // would still keep the new room.
    EXPECT_EQ(data().getOutgameBGNum(), 2);
    EXPECT_EQ(data().getCurrentBGNum(), 2);
    EXPECT_TRUE(newRoomPanel()->isVisible());
    EXPECT_TRUE(room(1)->isVisible()) << "the switch waits for the room effect";

    // The looks fall at 4.05, 4.85 and 6.05 seconds, each 0.05 past the moment it checks, so frame
    // rounding cannot put it too early.
    advance(4.05);
    EXPECT_TRUE(room(2)->isVisible());
    EXPECT_FALSE(room(1)->isVisible());
    EXPECT_FALSE(shown(layer->centerNode));
    advance(0.8);
    EXPECT_TRUE(shown(layer->centerNode)) << "arrows at 4.8 s";
    EXPECT_TRUE(newRoomPanel()->isVisible());
    advance(1.2);
    EXPECT_FALSE(newRoomPanel()->isVisible()) << "panel hidden at 6 s";
    EXPECT_EQ(effects(), 0);
}

TEST_F(OutGameMenuTest, AStartWithThreeOpenGroupsShowsThemStillAndSchedulesThreeHiddenRoomChecks) {
    openGroups(3);
    restart();
    // Object 1 is left out because its pictures are named img_1_1 and img_1_2. Object 5 also has
    // numbered pictures, hence the added _1.
    for (int object = 2; object <= 16; ++object) {
        const std::string name = "img_" + std::to_string(object) + (object == 5 ? "_1" : "");
        bw::Node* image = room(1)->getChildByName(name);
        ASSERT_NE(image, nullptr);
        // Three groups of four objects make 12, so objects 13 to 16, the fourth group, stay
        // hidden.
        EXPECT_EQ(image->isVisible(), object <= 12) << object;
        EXPECT_EQ(image->getChildByName("flash"), nullptr) << "no pop-in at start";
    }
    advance(2.05);
    // One effect for each open group, on a panel that stays hidden because the room is not
    // complete.
    EXPECT_EQ(effects(), 3);
    EXPECT_FALSE(newRoomPanel()->isVisible());
    EXPECT_EQ(data().getOutgameBGNum(), 1);
}

TEST_F(OutGameMenuTest, EachMenuButtonOpensOrClosesItsScreenWithItsSound) {
    const struct {
        const char* button;
        // A pointer to member, so the table can name a screen before there is a layer to read it
        // from.
        bw::Node* OutGameLayer::*screen;
        bool visibleAfter;
        const char* sound;
    } cases[] = {
        {"Button_Menu", &OutGameLayer::levelNode, true, "sound/on.wav"},
        {"Button_Level_Back", &OutGameLayer::levelNode, false, "sound/off.wav"},
        {"Button_Album", &OutGameLayer::albumNode, true, "sound/on.wav"},
        {"Button_Album_Back", &OutGameLayer::albumNode, false, "sound/off.wav"},
        {"Button_Setup", &OutGameLayer::settingNode, true, "sound/on.wav"},
        {"Button_Setting_Back", &OutGameLayer::settingNode, false, "sound/off.wav"},
    };
    // The order of the rows matters: each back button closes the screen that the row before it
    // opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for each row, so the sound list must hold this press's single sound and nothing
        // else.
        clearTrace();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ((layer->*c.screen)->isVisible(), c.visibleAfter);
        EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
        EXPECT_TRUE(layer->outGameNode->isVisible()) << "no button here starts play";
    }
}

TEST_F(OutGameMenuTest, ThePressAnimationShrinksThenSettles) {
    bw::Node* button = find("Button_Setup");
    // Sends the touch-down alone, so the scale is measured without a release and the screen change
    // it brings.
    layer->onTouch(dynamic_cast<bw::Widget*>(button), bw::TouchEventType::Began);
    // Four frames in, the button is close to its smallest size; 0.2 seconds later it must be back
    // at exactly 1.
    advance(1.0 / 15);
    EXPECT_NEAR(button->getScaleX(), 0.86f, 0.03f);
    advance(0.2);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(OutGameMenuTest, TheNeonSignLightsUpAndGoesBackToItsDimLoop) {
    // The node keeps the name neon_off whatever it plays, so the argument is the node and the
    // result is the animation.
    EXPECT_EQ(animationOf("neon_off"), "neon_off");
    ASSERT_TRUE(press("Button_Neon"));
    EXPECT_EQ(animationOf("neon_off"), "neon_on");
    advance(0.7);
    EXPECT_EQ(animationOf("neon_off"), "neon_off");
}

TEST_F(OutGameMenuTest, TheBackKeyClosesTheTopScreenAndDoesNothingOnTheBareMenu) {
    EXPECT_FALSE(layer->onBackKey());
    EXPECT_TRUE(layer->outGameNode->isVisible());

    // With two screens open, one key press must close just the settings, and the next one the
    // level list.
    layer->showLevel(true);
    layer->showSetting(true);
    EXPECT_TRUE(layer->onBackKey());
    EXPECT_FALSE(layer->settingNode->isVisible());
    EXPECT_TRUE(layer->levelNode->isVisible());
    EXPECT_TRUE(layer->onBackKey());
    EXPECT_FALSE(layer->levelNode->isVisible());

    // In the album the pop-up closes first.
    layer->showAlbum(true);
    layer->showAlbumDetail(true, 1);
    // The pop-up is not visible in the frame that opens it, so time has to pass before the back
    // key can close it.
    advance(0.1);
    bw::Node* pop = node("Node_Album/Node_AlbumPop");
    ASSERT_TRUE(pop->isVisible());
    EXPECT_TRUE(layer->onBackKey());
    EXPECT_FALSE(pop->isVisible());
    EXPECT_TRUE(layer->albumNode->isVisible());
    EXPECT_TRUE(layer->onBackKey());
    EXPECT_FALSE(layer->albumNode->isVisible());
    // With everything closed again the key is reported as unused, as at the start.
    EXPECT_FALSE(layer->onBackKey());
}

TEST_F(OutGameMenuTest, PlayResumesAtTheFurthestLevel) {
    // The current level and the furthest one differ on purpose, so that starting at 3 proves which
    // of them Play uses.
    data().setLevel(1);
    setSavedInt("SAVE_ORIGINAL_LEVEL", 3);
    ASSERT_TRUE(press("Button_Play"));
    EXPECT_EQ(data().getLevel(), 3);
    EXPECT_FALSE(layer->outGameNode->isVisible());
    EXPECT_TRUE(node("bg_ingame")->isVisible()) << "play started";
}

TEST_F(OutGameMenuTest, WithEveryLevelDonePlayReplaysARandomPlayableLevel) {
    const int playable = data().playableLevel;
    // With one playable level the last check could never pass, so the test stops here.
    ASSERT_GT(playable, 1);
    std::vector<int> seen;
    for (int round = 0; round < 12; ++round) {
        // One past the last playable level stands for everything done. It is set again in each
        // round, and the menu is shown again because Play hides it.
        setSavedInt("SAVE_ORIGINAL_LEVEL", playable + 1);
        layer->outGameNode->setVisible(true);
        ASSERT_TRUE(press("Button_Play"));
        const int level = data().getLevel();
        EXPECT_GE(level, 1);
        EXPECT_LE(level, playable);
        seen.push_back(level);
    }
    // Even with two levels drawn evenly, twelve equal results would come up once in 2048 runs.
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 1u) << "drawn, not fixed";
}

TEST_F(OutGameMenuTest, SavedValuesOutOfRangeAreHeldWithOneLineEachAndTheStoreIsLeftAlone) {
    setSavedInt("SAVE_CURRENT_BG_NUM", 7);
    setSavedInt("SAVE_OUTGAME_BG_NUM", -3);
    setSavedInt("SAVE_CHAPTER", 99);
    // Cleared before the restart, so the counts below cover the restart and the three screens
    // opened after it.
    logs.clear();
    restart();
    layer->showLevel(true);
    layer->showAlbum(true);
    layer->showOutGame(true);
    EXPECT_TRUE(layer->outGameNode->isVisible());
    EXPECT_TRUE(room(2)->isVisible()) << "room 7 is held to room 2";
    EXPECT_FALSE(shown(layer->centerNode)) << "-3 rooms are held to one";
    for (const char* key : {"SAVE_CURRENT_BG_NUM", "SAVE_OUTGAME_BG_NUM", "SAVE_CHAPTER"}) {
        // Several screens may read the same value, yet each key may log just one line.
        EXPECT_EQ(logs.count(std::string("saved ") + key + " ="), 1) << key;
    }
    bw::KeyValueStore& store = *bw::KeyValueStore::getInstance();
    // The default of 0 differs from all three stored values, so a deleted key would fail here as
    // well as a corrected one.
    EXPECT_EQ(store.getIntegerForKey("SAVE_CURRENT_BG_NUM", 0), 7);
    EXPECT_EQ(store.getIntegerForKey("SAVE_OUTGAME_BG_NUM", 0), -3);
    EXPECT_EQ(store.getIntegerForKey("SAVE_CHAPTER", 0), 99);
}

}  // namespace
