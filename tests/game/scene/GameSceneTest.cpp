// The game scene: its children in order, the room check, the toast and menu <-> play.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "outgame/OutGameLayer.h"

namespace {

class GameSceneTest : public scenetest::SceneTest {};

TEST_F(GameSceneTest, BuildsItsChildrenInOrderAndFindsItsLayers) {
    GameScene* scene = startScene();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> names;
    for (bw::Node* child : scene->getChildren()) names.push_back(child->getName());
    const std::vector<std::string> expected = {"GameScene", "CharacterLayer", "OutGameLayer", "InGameLayer", "Toast"};
    // The lottery may add nothing at the root; the five named children keep this order.
    std::vector<std::string> named;
    for (const std::string& n : names) {
        if (std::find(expected.begin(), expected.end(), n) != expected.end()) named.push_back(n);
    }
    EXPECT_EQ(named, expected);
    EXPECT_NE(scene->getOutGame(), nullptr);
    EXPECT_NE(scene->getCharacter(), nullptr);
    EXPECT_NE(scene->getInGame(), nullptr);
}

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
        for (int g = 1; g <= 8; ++g) data().setOpenGymGroup(g, g <= c.openGroups);
        data().setOutgameBGNum(1);
        data().playableBg = c.playableBg;
        EXPECT_EQ(GameScene::checkOutgameBGNum(), c.first);
        EXPECT_EQ(GameScene::checkOutgameBGNum(), c.second);
        EXPECT_EQ(data().getOutgameBGNum(), c.roomAfter);
    }
}

}  // namespace
