// Scene files: every kind and property loads; a bad property or kind says where and the
// rest loads; only a file that is not JSON loads nothing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/sceneio/NodeKinds.h"
#include "engine/sceneio/NodeProperties.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Loads scenes from text or from files and checks both results of a load: the tree that comes back
// and the log lines written on the way, which a LogCapture made before the load collects. A bad
// property does not make a load fail, so the tests on bad input count the lines as well as looking
// at the nodes. For scenes given as text, the second argument is the file name that those lines
// carry. The tests on moved, removed and missing files go through loadSceneFile, where the search
// paths decide what is found.
class SceneReader : public test::WorldTest {};

TEST_F(SceneReader, TheDemoFixtureLoadsEveryKindWithItsProperties) {
    std::unique_ptr<Node> root = loadSceneFile("examples/res/demo.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Demo");
    EXPECT_EQ(root->getContentSize(), Size(1080, 1920));

    // The cast checks that the node was built as the kind the file asks for, not merely that the
    // name exists. ASSERT stops the test before a null pointer would be dereferenced below.
    auto* star = dynamic_cast<Sprite*>(root->getChildByName("Star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTextureName(), "examples/res/star.png");
    EXPECT_EQ(star->getContentSize(), Size(96, 96)) << "size from the picture";
    EXPECT_FLOAT_EQ(star->getScaleX(), 1.5f);

    auto* go = dynamic_cast<Button*>(root->getChildByName("Button_Go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getTitleText(), "Pump!");
    EXPECT_EQ(go->getPressedTextureName(), "examples/res/button_pressed.png");

    auto* count = dynamic_cast<Text*>(root->getChildByName("Text_Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "Reps: 0");

    auto* bg = dynamic_cast<Panel*>(root->getChildByName("Panel_BG"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getBackgroundColor(), (Color3B{0x2b, 0x21, 0x40}));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    // The root's child list follows z-order, so the panel at -1 comes first in it wherever the
    // file lists it.
    EXPECT_EQ(root->getChildAt(0), bg) << "negative z draws first";

    auto* scroll = dynamic_cast<ScrollView*>(root->getChildByName("ScrollView"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1080, 1460));
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("Card_11"), nullptr) << "children go to the inner container";
    EXPECT_NE(dynamic_cast<LoadingBar*>(root->getChildByName("Bar_Energy")), nullptr);
}

TEST_F(SceneReader, OnlyAFileThatIsNotAJsonSceneLoadsNothing) {
    struct Case { const char* json; const char* expected; };
    const Case cases[] = {
        {"{\"root\": {\"name\": \"A\", \"children\": [", "malformed JSON at offset"},
        {"[1, 2]", "no \"root\" node object"},
    };
    // A fresh capture for each case keeps the count of one from including the line of the case
    // before.
    for (const auto& c : cases) {
        LogCapture capture;
        EXPECT_EQ(loadSceneFromString(c.json, "csb/Broken.csb"), nullptr) << c.json;
        // The count is asserted before lines()[0] is used: googletest evaluates a failure message
        // when the check fails, and with no lines that index would be out of range.
        ASSERT_EQ(capture.lines().size(), 1u) << c.json;
        EXPECT_TRUE(capture.contains("csb/Broken.csb")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.expected)) << capture.lines()[0];
    }
}

TEST_F(SceneReader, StringsDecodeAndBadTextIsReportedWhereTheJsonReaderFindsIt) {
    // Escapes before, inside and after runs longer than sixteen bytes, and UTF-8.
    const char* texts[] = {
        "plain",
        "a line that is longer than sixteen bytes",
        "tab\\there, quote \\\" and backslash \\\\ then a long plain tail after them",
        "\\u00e9t\\u00e9 \xc3\xa9t\xc3\xa9 \\n",
        "",
    };
    // Each text is spliced in unescaped, so it is JSON source and not the expected value. The C++
    // literal tab\\there puts a backslash and a t into the file, which must decode to a tab
    // followed by "here". RapidJSON parses the same document, and its result serves as the
    // expected value, so none is written out by hand.
    for (const char* text : texts) {
        const std::string json = std::string("{\"root\": {\"name\": \"A\", \"kind\": \"Label\", \"text\": \"") + text + "\"}}";
        rapidjson::Document expected;
        expected.Parse(json.c_str());
        ASSERT_FALSE(expected.HasParseError()) << json;
        LogCapture capture;
        auto root = loadSceneFromString(json, "csb/Strings.csb");
        ASSERT_NE(root, nullptr) << json;
        // The message reads lines()[0] only when the check fails, and then there is at least one
        // line.
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
        EXPECT_EQ(dynamic_cast<Label*>(root.get())->getString(), expected["root"]["text"].GetString()) << json;
    }
    // Broken strings: the line names the offset and the reason the JSON reader gives.
    const std::string broken[] = {
        std::string("{\"root\": {\"name\": \"a long name with a control\x01 character\"}}"),
        std::string("{\"root\": {\"name\": \"bad escape \\q in a long string\"}}"),
        std::string("{\"root\": {\"name\": \"never closed, and longer than sixteen"),
        [] {
            // The NUL inside the literal would end a string built from a plain char pointer.
            // Passing the array with its size keeps the bytes after it, and the minus one drops
            // the terminator that the compiler adds.
            static const char kText[] = "{\"root\": {\"name\": \"nul\0inside\"}}";
            return std::string(kText, sizeof kText - 1);
        }(),
    };
    // The expected offset and reason come from parsing the same text with RapidJSON, so the cases
    // hold no numbers to keep up to date. Parse stops at the first NUL of c_str(), so in the last
    // case it sees a string that breaks off after "nul", while the loader is handed the whole
    // std::string and must still report the same place and reason.
    for (const std::string& json : broken) {
        rapidjson::Document expected;
        expected.Parse(json.c_str());
        ASSERT_TRUE(expected.HasParseError()) << json;
        LogCapture capture;
        EXPECT_EQ(loadSceneFromString(json, "csb/Strings.csb"), nullptr) << json;
        ASSERT_EQ(capture.lines().size(), 1u) << json;
        // Offset and reason are matched as one piece of text, so a right reason at a wrong offset
        // fails too.
        EXPECT_TRUE(capture.contains("offset " + std::to_string(expected.GetErrorOffset()) + ": " +
                                     rapidjson::GetParseError_En(expected.GetParseError())))
            << capture.lines()[0];
    }
}

TEST_F(SceneReader, ABadPropertyOrKindLogsOneLineNamingFileNodeAndPropertyAndTheRestLoads) {
    // The expected text is matched as a part of the line. It gives the path from the root, A/B,
    // and for a property inside a nested object also the name of that object, as in "node A/B:
    // title:".
    struct Case { const char* node; const char* expected; };
    const Case cases[] = {
        {"{\"name\": \"B\", \"kind\": \"Gizmo\"}", "node A/B: unknown kind \"Gizmo\""},
        {"{\"name\": \"B\", \"position\": [1]}", "node A/B: \"position\" must be [x, y]"},
        {"{\"name\": \"B\", \"opacity\": 300}", "node A/B: \"opacity\" must be 0..255"},
        {"{\"name\": \"B\", \"color\": \"#12ab4z\"}", "node A/B: \"color\" must be \"#rrggbb\" or [r, g, b]"},
        {"{\"name\": \"B\", \"kind\": \"Text\", \"hAlign\": \"middle\"}", "\"hAlign\" must be left, center or right"},
        {"{\"name\": \"B\", \"children\": {\"name\": \"C\"}}", "node A/B: \"children\" must be an array"},
        {"{\"name\": \"B\", \"kind\": \"Button\", \"title\": {\"size\": \"big\"}}", "node A/B: title: \"size\" must be a number"},
        {"{\"name\": \"B\", \"kind\": \"Sprite\", \"textur\": \"x.png\"}", "node A/B: unknown property \"textur\""},
        {"{\"name\": \"B\", \"kind\": \"Button\", \"title\": {\"colour\": \"#ffffff\"}}", "node A/B: title: unknown property \"colour\""},
        {"{\"name\": \"B\", \"kind\": \"Skeleton\"}", "node A/B: a Skeleton needs \"skeleton\" and \"atlas\""},
    };
    for (const auto& c : cases) {
        // The bad node sits between two good ones, each with a property after the bad one.
        std::string json = std::string("{\"root\": {\"name\": \"A\", \"children\": [{\"name\": \"Before\"}, ") + c.node +
                           ", {\"name\": \"After\", \"position\": [5, 6]}]}}";
        // The capture starts before the load and takes in the lines of the whole tree, so a
        // complaint about Before or After would also push the count above one.
        LogCapture capture;
        std::unique_ptr<Node> root = loadSceneFromString(json, "csb/Partial.csb");
        ASSERT_NE(root, nullptr) << c.node;
        // Exactly one line is allowed: a bad value must not be reported a second time as an
        // unknown property, nor lead to further complaints about the same node.
        ASSERT_EQ(capture.lines().size(), 1u) << c.node;
        EXPECT_TRUE(capture.contains("scene file csb/Partial.csb")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.expected)) << capture.lines()[0];
        // Three children are expected in each case, the unknown kind Gizmo included: the node
        // stays in the tree under its name, so code that looks it up still finds it.
        EXPECT_EQ(root->getChildrenCount(), 3u) << c.node;
        ASSERT_NE(root->getChildByName("B"), nullptr) << c.node;
        ASSERT_NE(root->getChildByName("After"), nullptr) << c.node;
        // The position of After shows that reading went on past the bad node and into the
        // properties of the next one.
        EXPECT_EQ(root->getChildByName("After")->getPosition(), Vec2(5, 6)) << c.node;
    }
}

TEST_F(SceneReader, AWrongValueLeavesThatPropertyAtItsDefaultAndKeepsTheOthers) {
    LogCapture capture;
    auto root = loadSceneFromString(
        "{\"root\": {\"name\": \"A\", \"position\": \"left\", \"opacity\": 999, \"rotation\": 30, \"tag\": 7}}",
        "csb/Values.csb");
    ASSERT_NE(root, nullptr);
    // One line is for the position, which is a string, and one for the opacity of 999, which is
    // above 255. Rotation and tag come after both in the text and must still be read.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    // An opacity out of range is dropped and not clamped. The value alone cannot show this, since
    // 999 clamped would also give 255; the line counted above can.
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_EQ(root->getRotation(), 30);
    EXPECT_EQ(root->getTag(), 7);
}

TEST_F(SceneReader, ARepeatedPropertyReadsItsFirstValueAndNoCopyIsReportedUnknown) {
    // A null line means that the load must log nothing. Where a row has no tag or no usable
    // position, the expected value is the node's default: -1 for the tag and (0, 0) for the
    // position.
    struct Case { const char* props; const char* line; Vec2 position; int tag; };
    const Case cases[] = {
        {"\"position\": [1, 2], \"position\": [3, 4]", nullptr, {1, 2}, -1},
        {"\"position\": [1], \"position\": [3, 4]", "\"position\" must be [x, y]", {0, 0}, -1},
        {"\"tag\": 5, \"grit\": 1, \"tag\": 6, \"grit\": 2", "unknown property \"grit\" ignored", {0, 0}, 5},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        auto root = loadSceneFromString(std::string("{\"root\": {\"name\": \"A\", ") + c.props + "}}", "csb/Twice.csb");
        ASSERT_NE(root, nullptr) << c.props;
        // The second row shows that a bad first copy is not replaced by a good later one: [1] is
        // reported, [3, 4] is ignored and the position stays (0, 0). One line in all also means
        // that the later copy is not called unknown. The third row has two copies of "grit" and so
        // two lines, while its second "tag" adds none and the value stays 5.
        if (c.line) {
            // An unknown name is reported once per copy, as the file holds it.
            const size_t copies = std::string(c.props).find("grit") != std::string::npos ? 2u : 1u;
            ASSERT_EQ(capture.lines().size(), copies) << c.props;
            EXPECT_TRUE(capture.contains(c.line)) << capture.lines()[0];
        } else {
            EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
        }
        EXPECT_EQ(root->getPosition(), c.position) << c.props;
        EXPECT_EQ(root->getTag(), c.tag) << c.props;
    }
}

TEST_F(SceneReader, LabelAndSkeletonKindsLoadWithTheirOwnProperties) {
    LogCapture capture;
    auto root = loadSceneFromString(
        "{\"root\": {\"name\": \"A\", \"children\": ["
        "{\"name\": \"Title\", \"kind\": \"Label\", \"text\": \"Brawnly\", \"fontSize\": 48, \"hAlign\": \"right\","
        " \"dimensions\": [400, 100], \"outline\": {\"color\": \"#000000\", \"width\": 3}},"
        "{\"name\": \"Coach\", \"kind\": \"Skeleton\", \"skeleton\": \"spine/trainer.json\", \"atlas\": \"spine/trainer.atlas\","
        " \"skin\": \"basic\", \"animation\": \"walk_in\", \"position\": [540, 200]}]}}",
        "csb/Kinds.csb");
    ASSERT_NE(root, nullptr);
    // An empty log shows that the nested outline and the skeleton's files, skin and animation were
    // all accepted, which the getters below check only in part.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    auto* title = root->getChildByName<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Brawnly");
    EXPECT_EQ(title->getFontSize(), 48);
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_EQ(title->getDimensions(), Size(400, 100));
    EXPECT_EQ(title->getOutlineWidth(), 3);
    auto* coach = root->getChildByName<SkeletonNode>("Coach");
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(coach->getJsonFile(), "spine/trainer.json");
    // No update has run since the load, so the animation named in the file must be set on track 0
    // by the load itself.
    EXPECT_EQ(coach->getCurrentAnimationName(0), "walk_in");
    EXPECT_EQ(coach->getPosition(), Vec2(540, 200));
}

// A kind of the game's own, registered once and then created by scene files and described
// to the driver like the engine's.
class Medal : public Node {
public:
    // This must be the same text as the name registered below, because the scene file asks for the
    // kind by that name.
    const char* kind() const override { return "TestMedal"; }
    // Starts at 0, so the 3 checked later can only have come from the file.
    int grade = 0;
};

TEST_F(SceneReader, TheGameMayRegisterItsOwnKind) {
    // The arguments are the kind's name, the kind it builds on, and the functions that create,
    // read and describe a node. The reading function handles just the medal's own property, and
    // "position" is left to the base kind "Node".
    registerNodeKind(makeNodeKind<Medal>(
        "TestMedal", "Node", [](PropertyReader&) { return std::make_unique<Medal>(); },
        [](Medal& m, PropertyReader& p) -> Node* {
            // Reading "grade" through the reader also marks it as known: the capture below must
            // stay empty, although no engine kind has a property of that name.
            p.readInt("grade", m.grade);
            return nullptr;
        },
        [](const Medal& m, NodeDescription& d) { d.text = "grade " + std::to_string(m.grade); }));
    LogCapture capture;
    auto root = loadSceneFromString(
        "{\"root\": {\"name\": \"A\", \"kind\": \"TestMedal\", \"grade\": 3, \"position\": [1, 2]}}", "csb/Medal.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.lines().empty());
    auto* medal = dynamic_cast<Medal*>(root.get());
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->grade, 3);
    EXPECT_EQ(medal->getPosition(), Vec2(1, 2)) << "the base kind's properties apply too";
    EXPECT_EQ(describeNode(*medal).text, "grade 3");
}

TEST_F(SceneReader, EveryBundledSceneFileLoadsWithoutALogLine) {
    for (const char* name : {"csb/GameScene.csb", "examples/res/demo.csb"}) {
        // The capture is made anew for each file, so a line is reported under the name of the file
        // that caused it.
        LogCapture capture;
        EXPECT_NE(loadSceneFile(name), nullptr) << name;
        // ADD_FAILURE does not end the test, so one run lists all the lines of both files.
        for (const auto& line : capture.lines()) ADD_FAILURE() << name << ": " << line;
    }
}

TEST_F(SceneReader, AMissingFileLogsOneLineAndAMissingPictureStillLoadsTheNode) {
    {
        // The inner scope ends this capture before the next one starts, which keeps the two parts
        // of the test apart.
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
    // S and T name the same picture, so a report for each use would give 2. Both nodes still have
    // to exist.
    EXPECT_EQ(capture.count("ui/none.png"), 1) << "a missing picture is reported once";
}

TEST_F(SceneReader, AFileMovedOrRemovedAfterItsFirstLoadIsLookedUpAgain) {
    // Both folders are on the search path from the start, and the file is in one of them at a
    // time. The order in which they are searched therefore has no influence on the result.
    const std::string first = test::makeTempDir("scene-first"), second = test::makeTempDir("scene-second");
    FileUtils::getInstance()->addSearchPath(first, true);
    FileUtils::getInstance()->addSearchPath(second, true);
    const std::string scene = R"({"root": {"name": "Moving"}})";
    ASSERT_TRUE(writeFile(second + "/csb/Moving.csb", scene));
    // This load has to come before the move: it gives the loader the chance to remember where the
    // file was found, and the steps below fail if a remembered place is used without checking that
    // it still holds the file.
    ASSERT_NE(loadSceneFile("csb/Moving.csb"), nullptr);

    // Moved to the other search path: found there.
    std::remove((second + "/csb/Moving.csb").c_str());
    ASSERT_TRUE(writeFile(first + "/csb/Moving.csb", scene));
    {
        // An empty log is part of the rule: finding the file in its new folder must not leave a
        // "not found" line from the old one.
        LogCapture capture;
        auto root = loadSceneFile("csb/Moving.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getName(), "Moving");
        EXPECT_TRUE(capture.lines().empty());
    }
    // Removed: one line, as for a file that never existed.
    std::remove((first + "/csb/Moving.csb").c_str());
    LogCapture capture;
    EXPECT_EQ(loadSceneFile("csb/Moving.csb"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("scene file not found: csb/Moving.csb"));
}

TEST_F(SceneReader, TypedValuesAndDefaultsApply) {
    // Each value differs from the default of its property, and the x and y parts differ from each
    // other, so a property that was skipped or a pair that was swapped shows up. The numbers are
    // whole or 0.5, which a float holds exactly, so plain equality is enough.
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
    // The root sets no anchor in the text, so this reads the default, while the child above shows
    // a value from the file.
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)) << "plain nodes anchor at their corner";
}

}  // namespace
}  // namespace bw
