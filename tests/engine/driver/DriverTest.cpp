// The driver: path lookup, taps through touch dispatch, expectations and their errors.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/driver/Driver.h"
#include "engine/sceneio/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class DriverTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto scene = Scene::create();
        // addChild hands back a plain pointer into the tree. It stays usable after the scene moves
        // to the Director, which then keeps the tree alive.
        root = scene->addChild(loadSceneFile("examples/res/demo.csb"));
        Director::getInstance()->runWithScene(std::move(scene));
    }
    Node* root = nullptr;
    Driver driver;
};

TEST_F(DriverTest, PathsMatchDescendantsAtAnyDepthAndPreferVisibleNodes) {
    // The path leaves out the levels between Demo and Card_3, so each step may skip generations;
    // the expected node is reached the long way for comparison.
    EXPECT_EQ(driver.find("Demo/Card_3/Text"), root->findDescendant("Card_3")->getChildByName("Text"));
    EXPECT_EQ(driver.find("ScrollView/Text"), root->findDescendant("Card_0")->getChildByName("Text"));
    EXPECT_EQ(driver.find("Demo/Missing"), nullptr);
    root->findDescendant("Card_0")->setVisible(false);
    EXPECT_EQ(driver.find("ScrollView/Text"), root->findDescendant("Card_1")->getChildByName("Text"))
        << "a hidden first match gives way to a visible one";
    // Hides all twelve cards, so no visible match is left to prefer and the lookup falls back to
    // the first one, in Card_0.
    for (int i = 0; i < 12; ++i) root->findDescendant("Card_" + std::to_string(i))->setVisible(false);
    EXPECT_EQ(driver.find("ScrollView/Text"), root->findDescendant("Card_0")->getChildByName("Text"))
        << "with none visible, the first in drawing order";
}

TEST_F(DriverTest, TapGoesThroughTouchDispatchToTheButton) {
    auto* go = dynamic_cast<Button*>(root->getChildByName("Button_Go"));
    int clicks = 0;
    go->addClickEventListener([&](Widget*) { ++clicks; });
    EXPECT_TRUE(driver.execute("tap Demo/Button_Go", 1));
    // A press on its own gives no click; with the release it makes the second one, after the
    // tap's.
    EXPECT_TRUE(driver.execute("press Button_Go", 2));
    EXPECT_TRUE(driver.execute("release Button_Go", 3));
    EXPECT_EQ(clicks, 2);
    // A hidden button is still found by its path, but the tap is refused and the error says why.
    go->setVisible(false);
    EXPECT_FALSE(driver.execute("tap Button_Go", 4));
    EXPECT_NE(driver.error().find("hidden"), std::string::npos);
}

TEST_F(DriverTest, ExpectedTextsWriteLineBreaksAsBackslashN) {
    auto* count = dynamic_cast<Text*>(root->findDescendant("Text_Count"));
    ASSERT_NE(count, nullptr);
    // The text holds a real line break and one backslash. In a script these are written as \n and
    // \\, and the C++ literals below double each backslash once more.
    count->setString("Two\nlines \\ here");
    EXPECT_TRUE(driver.execute("expect-text Text_Count Two\\nlines \\\\ here", 1)) << driver.error();
    // A space does not match a line break, and the error shows the found text in the same escaped
    // form, ready to paste into a script.
    EXPECT_FALSE(driver.execute("expect-text Text_Count Two lines", 2));
    EXPECT_NE(driver.error().find("found text \"Two\\nlines \\\\ here\""), std::string::npos) << driver.error();
}

TEST_F(DriverTest, AFailedExpectationNamesTheLineTheCommandAndWhatWasFound) {
    std::istringstream script(
        "# a comment\n"
        "advance 0.5\n"
        "expect-text Text_Count Reps: 0\n"
        "expect-visible Star\n"
        "expect-text Text_Count Reps: 9\n"
        "expect-visible Star\n");
    EXPECT_EQ(driver.runScript(script, "check.script"), 1);
    EXPECT_EQ(driver.error(), "line 5: 'expect-text Text_Count Reps: 9': found text \"Reps: 0\"");
    // The one advance is the only thing that moved the clock; lookups and expectations take no
    // game time.
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 0.5, 1e-9);

    // Numbers must be plain decimals in range with nothing after them: "0x10", "+5" and "5 6" are
    // all refused, and so is 1e300, which is finite but too large. Star has no animation, so the
    // last entry finds an empty name.
    const std::pair<const char*, const char*> failures[] = {
        {"expect-hidden Star", "found it visible"},
        {"expect-visible Nothing", "no node at that path"},
        {"advance soon", "advance needs seconds"},
        {"advance 1e300", "advance needs seconds"},
        {"seed -1", "seed needs a whole number"},
        {"seed 4294967296", "seed needs a whole number"},
        {"seed 1.5", "seed needs a whole number"},
        {"seed +5", "seed needs a whole number"},
        {"seed 5 6", "seed needs a whole number"},
        {"advance 1 2", "advance needs seconds"},
        {"advance 0x10", "advance needs seconds"},
        {"advance inf", "advance needs seconds"},
        {"advance nan", "advance needs seconds"},
        {"advance -0.5", "advance needs seconds"},
        {"tap Star Star", "tap needs a path"},
        {"drag Star 10", "drag needs PATH DX DY"},
        {"drag Star 10 1e9", "drag needs PATH DX DY"},
        {"quit now", "quit takes nothing more"},
        {"fly Star", "unknown command fly"},
        {"expect-anim Star idle", "found animation \"\""},
    };
    // The line number 7 is arbitrary here, as only a part of each message is compared.
    for (const auto& [line, message] : failures) {
        EXPECT_FALSE(driver.execute(line, 7)) << line;
        EXPECT_NE(driver.error().find(message), std::string::npos) << driver.error();
    }
}

TEST_F(DriverTest, EchoWritesTheRestOfItsLineToStandardOutput) {
    // Capturing starts before the commands, or their output would go to the test log instead.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(driver.execute("echo menu  ready", 1));
    EXPECT_TRUE(driver.execute("echo", 2));
    // Both spaces inside the text survive, and a bare echo gives an empty line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "menu  ready\n\n");
}

TEST_F(DriverTest, DumpWritesTheTreeWithWorldPositionsTextsAndPictures) {
    // Taken before the dump command runs, to be compared with the file further down; nothing
    // advances in between, so the two must be identical.
    std::string json = driver.dumpJson();
    EXPECT_NE(json.find("\"name\":\"Button_Go\",\"kind\":\"Button\",\"visible\":true,\"x\":540,\"y\":220"), std::string::npos);
    EXPECT_NE(json.find("\"text\":\"Pump!\""), std::string::npos);
    EXPECT_NE(json.find("\"texture\":\"examples/res/star.png\""), std::string::npos);
    std::string file = saveDir() + "/dump.json";
    EXPECT_TRUE(driver.execute("dump " + file, 1));
    // A missing file turns into an empty string and so fails the comparison.
    EXPECT_EQ(readFile(file).value_or(""), json);
}

}  // namespace
}  // namespace bw
