// Scene files: every kind and property loads; broken files load nothing and say where.
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class SceneReader : public test::WorldTest {};

TEST_F(SceneReader, TheDemoFixtureLoadsEveryKindWithItsProperties) {
    std::unique_ptr<Node> root = loadSceneFile("tests/fixtures/demo/demo.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Demo");
    EXPECT_EQ(root->getContentSize(), Size(1080, 1920));

    auto* star = dynamic_cast<Sprite*>(root->getChildByName("Star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTextureName(), "tests/fixtures/demo/star.png");
    EXPECT_EQ(star->getContentSize(), Size(96, 96)) << "size from the picture";
    EXPECT_FLOAT_EQ(star->getScaleX(), 1.5f);

    auto* go = dynamic_cast<Button*>(root->getChildByName("Button_Go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getTitleText(), "Pump!");
    EXPECT_EQ(go->getPressedTextureName(), "tests/fixtures/demo/button_pressed.png");

    auto* count = dynamic_cast<Text*>(root->getChildByName("Text_Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "Reps: 0");

    auto* bg = dynamic_cast<Panel*>(root->getChildByName("Panel_BG"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getBackgroundColor(), (Color3B{0x2b, 0x21, 0x40}));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(root->getChildAt(0), bg) << "negative z draws first";

    auto* scroll = dynamic_cast<ScrollView*>(root->getChildByName("ScrollView"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1080, 1460));
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("Card_11"), nullptr) << "children go to the inner container";
    EXPECT_NE(dynamic_cast<LoadingBar*>(root->getChildByName("Bar_Energy")), nullptr);
}

TEST_F(SceneReader, BrokenFilesLoadNothingAndNameTheFileAndTheNodePath) {
    struct Case { const char* json; const char* expected; };
    const Case cases[] = {
        {"{\"root\": {\"name\": \"A\", \"children\": [", "malformed JSON at offset"},
        {"[1, 2]", "no \"root\" node object"},
        {"{\"root\": {\"name\": \"A\", \"children\": [{\"name\": \"B\", \"kind\": \"Gizmo\"}]}}", "node A/B: unknown kind \"Gizmo\""},
        {"{\"root\": {\"name\": \"A\", \"children\": [{\"name\": \"B\", \"children\": [{\"name\": \"C\", \"position\": [1]}]}]}}",
         "node A/B/C: \"position\" must be [x, y]"},
        {"{\"root\": {\"name\": \"A\", \"opacity\": 300}}", "node A: \"opacity\" must be 0..255"},
        {"{\"root\": {\"name\": \"A\", \"kind\": \"Text\", \"hAlign\": \"middle\"}}", "\"hAlign\" must be left, center or right"},
        {"{\"root\": {\"name\": \"A\", \"children\": {\"name\": \"B\"}}}", "\"children\" must be an array"},
        {"{\"root\": {\"name\": \"A\", \"kind\": \"Button\", \"title\": {\"size\": \"big\"}}}", "title: \"size\" must be a number"},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        EXPECT_EQ(loadSceneFromString(c.json, "csb/Broken.csb"), nullptr) << c.json;
        ASSERT_EQ(capture.lines().size(), 1u) << c.json;
        EXPECT_TRUE(capture.contains("csb/Broken.csb")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.expected)) << capture.lines()[0];
    }
}

TEST_F(SceneReader, AMissingFileLogsOneLineAndAMissingPictureStillLoadsTheNode) {
    {
        LogCapture capture;
        EXPECT_EQ(loadSceneFile("csb/Nowhere.csb"), nullptr);
        EXPECT_EQ(capture.count("csb/Nowhere.csb"), 1);
    }
    LogCapture capture;
    auto root = loadSceneFromString(
        "{\"root\": {\"name\": \"A\", \"children\": [{\"name\": \"S\", \"kind\": \"Sprite\", \"texture\": \"ui/none.png\"},"
        "{\"name\": \"T\", \"kind\": \"Sprite\", \"texture\": \"ui/none.png\"}]}}",
        "csb/Pictures.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName("S"), nullptr);
    EXPECT_EQ(capture.count("ui/none.png"), 1) << "a missing picture is reported once";
}

TEST_F(SceneReader, TypedValuesAndDefaultsApply) {
    auto root = loadSceneFromString(
        "{\"root\": {\"name\": \"R\", \"children\": [{\"name\": \"N\", \"tag\": 4, \"position\": [10, 20], \"anchor\": [0.5, 1],"
        "\"size\": [30, 40], \"scale\": [2, 3], \"rotation\": 45, \"opacity\": 128, \"color\": [1, 2, 3], \"visible\": false, \"z\": 2}]}}",
        "inline");
    ASSERT_NE(root, nullptr);
    Node* n = root->getChildByName("N");
    EXPECT_EQ(n->getTag(), 4);
    EXPECT_EQ(n->getPosition(), Vec2(10, 20));
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(n->getContentSize(), Size(30, 40));
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getRotation(), 45);
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(n->getColor(), (Color3B{1, 2, 3}));
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getLocalZOrder(), 2);
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)) << "plain nodes anchor at their corner";
}

}  // namespace
}  // namespace bw
