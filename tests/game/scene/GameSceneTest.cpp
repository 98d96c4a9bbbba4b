// The game scene: its children in order, the room check, the toast and menu <-> play.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/ui/Text.h"
#include "outgame/OutGameLayer.h"
#include "services/ZoTextManager.h"

namespace {

// Uses the shared fixture as it is, so each test starts from a fresh world with the bundled data
// parsed.
class GameSceneTest : public scenetest::SceneTest {};

TEST_F(GameSceneTest, BuildsItsChildrenInOrderAndFindsItsLayers) {
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> names;
    for (bw::Node* child : scene->getChildren()) names.push_back(child->getName());
    const std::vector<std::string> expected = {"GameScene", "CharacterLayer", "OutGameLayer", "InGameLayer", "Toast"};
    // The lottery may add nothing at the root; the five named children keep this order.
    std::vector<std::string> named;
    // Keeps only the expected names, in the order they were found. An extra child is ignored,
    // while a missing, repeated or swapped one makes the lists differ.
    for (const std::string& n : names) {
        if (std::find(expected.begin(), expected.end(), n) != expected.end()) named.push_back(n);
    }
    EXPECT_EQ(named, expected);
    EXPECT_NE(scene->getOutGame(), nullptr);
    EXPECT_NE(scene->getCharacter(), nullptr);
    EXPECT_NE(scene->getInGame(), nullptr);
}

// The call returns the room it has just opened, or 0 when nothing changes. In the first case
// groups 1 to 4 are open and two rooms are allowed, so the first call gives 2, the second gives 0,
// and the saved room stays 2.
TEST_F(GameSceneTest, CheckOutgameBGNumOpensTheSecondRoomOnlyWhenAllowed) {
    struct Case {
        const char* what;
        int playableBg;
        int openGroups;  // groups 1..openGroups are open
        int first, second, roomAfter;
    };
    const Case cases[] = {
        {"all four open, two rooms allowed", 2, 4, 2, 0, 2},
        {"all eight open, two rooms allowed", 2, 8, 2, 0, 2},
        {"one room allowed", 1, 4, 0, 0, 1},
        {"group 4 still closed", 2, 3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All eight groups are written for every case, closed ones included, because the
        // DataManager is shared and the previous case's groups would otherwise stay open.
        for (int g = 1; g <= 8; ++g) data().setOpenGymGroup(g, g <= c.openGroups);
        data().setOutgameBGNum(1);
        data().playableBg = c.playableBg;
        // These two calls must stay in this order: the first may change the saved room, and that
        // change is what makes the second return 0.
        EXPECT_EQ(GameScene::checkOutgameBGNum(), c.first);
        EXPECT_EQ(GameScene::checkOutgameBGNum(), c.second);
        EXPECT_EQ(data().getOutgameBGNum(), c.roomAfter);
    }
}

TEST_F(GameSceneTest, TheToastShowsTwoSecondsAndASecondCallRestartsTheTimer) {
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    bw::Node* toast = scene->getChildByName("Toast");
    auto* text = dynamic_cast<bw::Text*>(toast->getChildByPath("toast/Text"));
    ASSERT_NE(text, nullptr);
    scene->showToast(true);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(text->getString(), ZoTextManager::getInstance()->getStringForKey("str_message_noads"));
    advance(1.5);
    scene->showToast(true);
    advance(1.9);
    EXPECT_TRUE(toast->isVisible()) << "3.4 s after the first call, 1.9 s after the second";
    // This is 2.1 s after the second call, just past its two seconds.
    advance(0.2);
    EXPECT_FALSE(toast->isVisible());

    // The label is changed while the toast is up, so the last check shows that hiding does not
    // write the text again.
    scene->showToast(true);
    text->setString("kept");
    scene->showToast(false);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(text->getString(), "kept");
}

TEST_F(GameSceneTest, SetStartLowersTheStageAndResetStartBringsTheMenuAndMemberBack) {
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    bw::Node* root = scene->getChildByName("GameScene");
    bw::Node* stage = root->getChildByName("BG_Down");
    bw::Node* holder = stage->getChildByName("Node_Character");
    // Hidden by hand, so the last check of this test passes only if the menu has been shown again
    // since.
    scene->getOutGame()->outGameNode->setVisible(false);
    scene->setStart();
    EXPECT_TRUE(root->getChildByName("bg_ingame")->isVisible());
    // The stage is read only after 0.25 s. It stands at 342 during play and at 492 on the menu,
    // 150 units apart.
    advance(0.25);
    EXPECT_FLOAT_EQ(stage->getPositionY(), 342);
    bw::Node* member = holder->getChildByName("SPINE");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getLocalZOrder(), 3);

    scene->resetStart();
    advance(0.25);
    EXPECT_FALSE(root->getChildByName("bg_ingame")->isVisible());
    EXPECT_FLOAT_EQ(stage->getPositionY(), 492);
    // Looked up again instead of reusing member, so the test does not rely on the old node
    // surviving the return to the menu.
    bw::Node* back = holder->getChildByName("SPINE");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(back->getPositionY(), 590 * data().screenRatio);
    EXPECT_TRUE(scene->getOutGame()->outGameNode->isVisible());
}

}  // namespace
