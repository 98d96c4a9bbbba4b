// The whole game scene built from the committed scene files, skeletons and pictures: every
// node the scene and the menu look up exists with the kind they expect, and building and
// walking every menu screen writes no line about a missing file, node or animation.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "outgame/OutGameLayer.h"

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class GameSceneFilesTest : public scenetest::SceneTest {};

// Puts each captured line on its own indented row, so a failed check on the log shows exactly what
// was written. An empty log gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

// Builds the scene once and compares it with a table of slash paths and kinds. The paths in the
// table start below the GameScene node; the toast, a level card and an album slot are checked
// separately afterwards.
TEST_F(GameSceneFilesTest, EveryNodeTheMenuLooksUpExistsWithItsKind) {
    // The capture has to exist before startScene, or lines logged while the scene is being built
    // would be missed.
    bw::LogCapture logs;
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    bw::Node* root = scene->getChildByName("GameScene");
    ASSERT_NE(root, nullptr);
    // To cover another node, add its path and the text its kind() returns. Nested paths also prove
    // the parents: Node_Down/Button_Play/Text needs both the Node_Down node and the button to
    // exist under Node_OutGame.
    const struct {
        const char* path;
        const char* kind;
    } nodes[] = {
        {"bg_ingame", "Sprite"},
        {"Node_BG_Back/BG_BACK", "Skeleton"},
        {"Node_BG_Front/BG_FRONT", "Skeleton"},
        {"Node_BG_Judge/BG_JUDGE", "Skeleton"},
        {"BG_Down", "Panel"},
        {"BG_Down/Node_Character/blue_on", "Panel"},
        {"BG_Down/Node_Character/SPINE", "Skeleton"},
        {"BG_Down/Node_Character/SPINE_TRAINER", "Skeleton"},
        {"Node_Lottery", "Node"},
        {"Panel_New_BG", "Panel"},
        {"Node_OutGame/BG_1/Panel_BG/wall", "ImageView"},
        {"Node_OutGame/BG_2/Panel_BG/wall", "ImageView"},
        {"Node_OutGame/BG_1/Node_BG/obj1", "ImageView"},
        {"Node_OutGame/BG_1/Node_BG/obj4", "ImageView"},
        {"Node_OutGame/BG_1/img_1_1", "ImageView"},
        {"Node_OutGame/BG_1/img_5_2", "ImageView"},
        {"Node_OutGame/BG_1/img_16", "ImageView"},
        {"Node_OutGame/BG_2/img_17_1", "ImageView"},
        {"Node_OutGame/BG_2/img_34", "ImageView"},
        {"Node_OutGame/Node_Top/Button_Setup", "Button"},
        {"Node_OutGame/Node_Top/Button_Album", "Button"},
        {"Node_OutGame/Node_Top/Button_Neon", "Button"},
        {"Node_OutGame/Node_Top/neon_off", "Skeleton"},
        {"Node_OutGame/Node_Center/Button_Left", "Button"},
        {"Node_OutGame/Node_Center/Button_Right", "Button"},
        {"Node_OutGame/Node_Down/Button_Menu", "Button"},
        {"Node_OutGame/Node_Down/Button_Play/Text", "Text"},
        {"Node_Level/Panel_BG", "Panel"},
        {"Node_Level/Button_Level_Back", "Button"},
        {"Node_Level/Text_Title", "Text"},
        {"Node_Level/Line", "ImageView"},
        {"Node_Level/ScrollView", "ScrollView"},
        {"Node_Album/Panel_BG", "Panel"},
        {"Node_Album/Button_Album_Back", "Button"},
        {"Node_Album/Text_Title", "Text"},
        {"Node_Album/Line", "ImageView"},
        {"Node_Album/ScrollView", "ScrollView"},
        {"Node_Album/Node_AlbumPop/Panel_Black", "Panel"},
        {"Node_Album/Node_AlbumPop/Panel_Popup/Text_Hobby_Title", "Text"},
        {"Node_Album/Node_AlbumPop/Panel_Popup/Button_AlbumDetail_Close", "Button"},
        {"Node_Album/Node_AlbumPop/Panel_Popup/Node_Character", "Node"},
        {"Node_Setting/Panel_BG", "Panel"},
        {"Node_Setting/Node_Top/Text_Title", "Text"},
        {"Node_Setting/Node_Top/Button_Setting_Back", "Button"},
        {"Node_Setting/Node_Top/Button_Sound", "Button"},
        {"Node_Setting/Node_Top/Button_Sound_Off", "Button"},
        {"Node_Setting/Node_Top/Button_Haptic", "Button"},
        {"Node_Setting/Node_Top/Button_Haptic_Off", "Button"},
    };
    // A missing node ends the test at once, since the next line reads through the pointer. A wrong
    // kind is only recorded, so one run can report several of them. Both messages carry the path,
    // as the line number alone would not tell which row failed.
    for (const auto& n : nodes) {
        bw::Node* found = root->getChildByPath(n.path);
        ASSERT_NE(found, nullptr) << n.path;
        EXPECT_STREQ(found->kind(), n.kind) << n.path;
    }
    // The toast is a direct child of the scene and not of the GameScene node, so it cannot be a
    // row in the table above.
    bw::Node* toast = scene->getChildByName("Toast");
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->getChildByPath("toast/Text"), nullptr);
    EXPECT_STREQ(toast->getChildByPath("toast/Text")->kind(), "Text");

    // A level card and an album slot, as the screens fill them.
    bw::Node* card = root->getChildByPath("Node_Level/ScrollView")->findDescendant("List_0");
    // The card is searched for by name at any depth of the scroll view, and the paths below are
    // then relative to the card.
    ASSERT_NE(card, nullptr);
    // The literals differ in length, but std::pair deduces const char* for both halves, so all
    // entries share one type and can form a single list.
    for (const auto& n : {std::pair{"Panel/Panel_Chapter/Member/Image", "ImageView"},
                          std::pair{"Panel/Panel_Chapter/Panel_Progress/Progress", "LoadingBar"},
                          std::pair{"Panel/Panel_Chapter/Panel_Progress/Text_Progress", "Text"},
                          std::pair{"Panel/Panel_Chapter/Panel_Completed/Text", "Text"},
                          std::pair{"Panel/Panel_Chapter/Button_Level_00_00/Text", "Text"},
                          std::pair{"Panel/Panel_Lock/Node_Lock/Text_Level", "Text"}}) {
        bw::Node* found = card->getChildByPath(n.first);
        ASSERT_NE(found, nullptr) << n.first;
        EXPECT_STREQ(found->kind(), n.second) << n.first;
    }
    // Slot 15 carries its number in its button's name too, so the path below has to use the same
    // 15.
    bw::Node* slot = root->getChildByPath("Node_Album/ScrollView")->findDescendant("Panel_Member_15");
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot->getChildByPath("Button_Member_15/Image")->kind(), "ImageView");
    EXPECT_STREQ(slot->getChildByPath("Button_Lock/Name/Text")->kind(), "Text");
    // Checked last, so the capture covers building the scene as well as all the lookups above.
    EXPECT_TRUE(logs.lines().empty()) << joined(logs.lines());
}

// Opens the screens one after another without closing any, on a save with all eight groups open,
// and expects a silent log. Missing pictures or effects would show up as captured lines, not as
// failed lookups.
TEST_F(GameSceneFilesTest, WalkingEveryMenuScreenLogsNothingMissing) {
    bw::LogCapture logs;
    // Two rooms open with everything in them, so every picture and effect is asked for.
    for (int g = 1; g <= 8; ++g) data().setOpenGymGroup(g, true);
    // The groups and the room are set before startScene, so the scene is already built on this
    // progress.
    data().setOutgameBGNum(2);
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    OutGameLayer* layer = scene->getOutGame();
    ASSERT_NE(layer, nullptr);
    layer->showObjectGroup(8, true, true);
    // Game time has to pass here and after the screens below, so that what they start over several
    // frames also runs while the log is being captured.
    advance(2.5);
    layer->showLevel(true);
    layer->showAlbum(true);
    layer->showAlbumDetail(true, 1);
    layer->showSetting(true);
    advance(5.0);
    // Guards against an empty success: if the album popup had never opened, the log could be
    // silent for the wrong reason.
    ASSERT_TRUE(scene->getChildByName("GameScene")->getChildByPath("Node_Album/Node_AlbumPop")->isVisible());
    // Room 2 is asked for again through the layer, this time on a scene that is already running.
    layer->setBG(2);
    scene->showToast(true);
    advance(1.0);
    EXPECT_TRUE(logs.lines().empty()) << joined(logs.lines());
}

}  // namespace
