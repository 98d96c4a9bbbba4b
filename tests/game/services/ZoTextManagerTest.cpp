// Texts by key: the first-launch language rule, lookups (exact keys, missing keys, broken
// files), the integer variant's formatting, and the shipped text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/storage/KeyValueStore.h"
#include "services/TextFormat.h"
#include "services/ZoTextManager.h"
#include "support/TestWorld.h"

namespace {

// The key has to match the one the manager saves under, letter for letter. With any other spelling
// the tests would read back their default of -1.
constexpr const char* kLanguageKey = "SAVE_LAGUAGE";

// Gives each test a text folder of its own that is searched before the shipped content, so a test
// can swap in any en.json. The file has to be written before the first getInstance(), or
// loadTextFile() called after it, for the texts to be seen.
class ZoTextManagerTest : public bw::test::WorldTest {
protected:
    // The base set-up comes first because it clears the search paths and adds res; a folder added
    // earlier would be lost.
    void SetUp() override {
        WorldTest::SetUp();
        resDir_ = bw::test::makeTempDir("brawnly-texts");
        std::filesystem::create_directories(resDir_ + "/text");
        bw::FileUtils::getInstance()->addSearchPath(resDir_, true);
    }
    // The world is reset before the folder goes. The error_code form of remove_all keeps a failed
    // removal from throwing out of the tear-down.
    void TearDown() override {
        WorldTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(resDir_, ec);
    }
    // Puts `json` in place of text/en.json (found before the shipped one).
    void writeTexts(const std::string& json) { std::ofstream(resDir_ + "/text/en.json") << json; }

    // Temporary folder holding text/en.json, separate from the save folder that the base class
    // makes and removes.
    std::string resDir_;
};

TEST_F(ZoTextManagerTest, FirstLaunchSavesTheLanguageOfTheDeviceAndLaterLaunchesKeepIt) {
    struct Case {
        const char* device;
        int saved;  // -1: nothing saved yet
        int expected;
    };
    // Index 1 stands for Korean and 0 for every other device language. A saved index wins over the
    // device: "ko" with 0 saved stays 0, and "en" with 1 saved stays 1.
    const Case cases[] = {
        {"ko", -1, 1}, {"en", -1, 0}, {"de", -1, 0}, {"ko", 0, 0}, {"en", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " saved " + std::to_string(c.saved));
        // The choice is made when the instance is created, so the old one must go before the store
        // and the device language are changed for the next case.
        ZoTextManager::destroyInstance();
        bw::KeyValueStore::getInstance()->erase(kLanguageKey);
        if (c.saved >= 0) bw::KeyValueStore::getInstance()->setIntegerForKey(kLanguageKey, c.saved);
        bw::settings().lang = c.device;
        ZoTextManager::getInstance();
        EXPECT_EQ(bw::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1), c.expected);
    }
}

TEST_F(ZoTextManagerTest, SetLanguageChoosesByDeviceUntilAnIndexIsSavedThenStoresWhatIsPassed) {
    writeTexts(R"({"str_btn_play": "Play"})");
    // A Korean device gives index 1 while the test passes 0, so the saved value tells which of the
    // two was used.
    bw::settings().lang = "ko";
    ZoTextManager* texts = ZoTextManager::getInstance();
    ASSERT_EQ(bw::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1), 1);

    texts->setLanguage(0);  // chosen already: the passed index is saved
    EXPECT_EQ(bw::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1), 0);
    EXPECT_EQ(texts->getStringForKey("str_btn_play"), "Play");  // either index reads en.json

    bw::KeyValueStore::getInstance()->erase(kLanguageKey);
    // With the key erased this counts as a first launch again, so the passed 0 is ignored and 1 is
    // saved.
    texts->setLanguage(0);  // not chosen: the device decides, whatever is passed
    EXPECT_EQ(bw::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1), 1);
}

TEST_F(ZoTextManagerTest, LookupsAreExactAndDecodeJsonEscapes) {
    writeTexts(R"({"str_btn_play": "Play", "str_two_lines": "Line one\nLine \u00e9", "str_count": 3})");
    bw::LogCapture log;
    ZoTextManager* texts = ZoTextManager::getInstance();
    EXPECT_EQ(texts->getStringForKey("str_btn_play"), "Play");
    EXPECT_EQ(texts->getStringForKey("str_two_lines"), "Line one\nLine \xC3\xA9");
    // A key differing only in letter case, or by a trailing space, is another key.
    EXPECT_EQ(texts->getStringForKey("STR_BTN_PLAY"), "STR_BTN_PLAY");
    EXPECT_EQ(texts->getStringForKey("str_btn_Play"), "str_btn_Play");
    EXPECT_EQ(texts->getStringForKey("str_btn_play "), "str_btn_play ");
    // A value that is not a text counts as missing.
    EXPECT_EQ(texts->getStringForKey("str_count"), "str_count");
}

TEST_F(ZoTextManagerTest, AMissingKeyGivesTheKeyItselfAndIsLoggedOnce) {
    writeTexts(R"({"str_btn_play": "Play"})");
    bw::LogCapture log;
    ZoTextManager* texts = ZoTextManager::getInstance();
    EXPECT_EQ(texts->getStringForKey("str_btn_nope"), "str_btn_nope");
    EXPECT_EQ(texts->getStringForKey("str_btn_nope"), "str_btn_nope");
    // The integer variant shares the record of keys already reported, so three misses of this key
    // still make one log entry. As the key has no %d, it comes back unchanged.
    EXPECT_EQ(texts->getStringForKey("str_btn_nope", 4), "str_btn_nope");
    EXPECT_EQ(texts->getStringForKey("str_other"), "str_other");
    EXPECT_EQ(log.count("str_btn_nope"), 1);
    EXPECT_EQ(log.count("str_other"), 1);
}

TEST_F(ZoTextManagerTest, TheIntegerVariantFillsTheNumberIntoTheStoredText) {
    writeTexts(R"({
        "str_desc_reqchap2": "Level %d",
        "str_plain": "No number here",
        "str_percent": "%d%% stronger",
        "str_stray": "Hello %s, you have %d coins",
        "str_notice_start2": "Watch closely!",
        "str_notice_start%d": "Stored with its own %d"
    })");
    ZoTextManager* texts = ZoTextManager::getInstance();
    EXPECT_EQ(texts->getStringForKey("str_desc_reqchap2", 12), "Level 12");
    EXPECT_EQ(texts->getStringForKey("str_plain", 12), "No number here");
    EXPECT_EQ(texts->getStringForKey("str_percent", 50), "50% stronger");
    EXPECT_EQ(texts->getStringForKey("str_stray", 7), "Hello %s, you have 7 coins");
    // The plain lookup hands the stored text out unformatted.
    EXPECT_EQ(texts->getStringForKey("str_percent"), "%d%% stronger");
    // A key held as written wins; otherwise the numbered variant is looked up.
    EXPECT_EQ(texts->getStringForKey("str_notice_start%d", 2), "Stored with its own 2");
    writeTexts(R"({"str_notice_start2": "Watch closely!"})");
    // The file is read on loading, not on lookup. Reloading also has to drop the earlier texts, or
    // the key with %d would still be found and win.
    texts->loadTextFile();
    EXPECT_EQ(texts->getStringForKey("str_notice_start%d", 2), "Watch closely!");
    bw::LogCapture log;
    // When neither form exists, the filled-in key is what is returned and logged, not the pattern
    // that was passed.
    EXPECT_EQ(texts->getStringForKey("str_notice_start%d", 9), "str_notice_start9");
    EXPECT_EQ(log.count("str_notice_start9"), 1);
}

TEST(TextFormatTest, OnlyIntegerConversionsAndDoublePercentSignsAreInterpreted) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    // The number fills each %d or %i, with flags and a modest width allowed: "%03d" with 7 gives
    // "007". Other conversions, length modifiers such as %ld, an excessive width and a lone % stay
    // as written. In "%%d" the doubled sign is taken first, which leaves a plain "%d".
    const Case cases[] = {
        {"Level %d", 12, "Level 12"},
        {"%d", -3, "-3"},
        {"%d and %d", 5, "5 and 5"},
        {"100%%", 1, "100%"},
        {"%%d", 1, "%d"},
        {"%03d", 7, "007"},
        {"%-3d|", 7, "7  |"},
        {"%i", 8, "8"},
        {"Hi %s", 1, "Hi %s"},
        {"%s%n%x%p%f %d", 2, "%s%n%x%p%f 2"},
        {"%ld %lld %5s", 2, "%ld %lld %5s"},
        {"%999999d", 2, "%999999d"},
        {"50%", 2, "50%"},
        {"% d", 4, " 4"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatWithInteger(c.text, c.n), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(ZoTextManagerTest, ABrokenOrMissingTextFileLeavesNoTextsAndTheGameGoesOn) {
    // A million open brackets used to run the parser off the stack.
    static const std::string brackets(1000000, '[');
    // In order: an object that is never closed, valid JSON that is not an object, nesting far too
    // deep, and no file at all.
    const char* files[] = {"{\"str_btn_play\": \"Play\"", "[\"str_btn_play\"]", brackets.c_str(), nullptr};
    for (const char* file : files) {
        // Only the first 40 characters go into the trace, so a failure does not print a million
        // brackets.
        SCOPED_TRACE(file ? std::string(file).substr(0, 40) : "no file");
        ZoTextManager::destroyInstance();
        // Without a file of its own the fixture would fall back to the shipped one.
        bw::FileUtils::getInstance()->clearSearchPaths();
        bw::FileUtils::getInstance()->addSearchPath(resDir_);
        std::filesystem::remove(resDir_ + "/text/en.json");
        if (file) writeTexts(file);
        // The capture has to exist before getInstance(), because the file is loaded and the
        // problem logged while the instance is created.
        bw::LogCapture log;
        ZoTextManager* texts = ZoTextManager::getInstance();
        EXPECT_EQ(texts->getTextCount(), 0);
        EXPECT_EQ(texts->getStringForKey("str_btn_play"), "str_btn_play");
        EXPECT_EQ(texts->getStringForKey("str_desc_reqchap2", 3), "str_desc_reqchap2");
        // An ASSERT, since front() on the next line needs at least one entry.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().front().find("text/en.json"), std::string::npos) << log.lines().front();
    }
}

TEST_F(ZoTextManagerTest, TheShippedTextFileHoldsEveryScreenText) {
    // Only res is searched from here on, so the texts come from the shipped file and not from the
    // fixture's folder.
    bw::FileUtils::getInstance()->clearSearchPaths();
    bw::FileUtils::getInstance()->addSearchPath("res");
    bw::LogCapture log;
    ZoTextManager* texts = ZoTextManager::getInstance();
    const char* keys[] = {
        "str_bar_completed", "str_btn_adbonus1", "str_btn_continue", "str_btn_exit", "str_btn_freehint",
        "str_btn_go", "str_btn_gonext", "str_btn_nothanks", "str_btn_play", "str_btn_share", "str_btn_skip",
        "str_btn_undo", "str_btn_upnext1", "str_desc_reqchap1", "str_desc_skipoff", "str_desc_skipon",
        "str_goal_locked", "str_message_noads", "str_message_oops1", "str_name_locked", "str_notice_level",
        "str_notice_muscleup", "str_notice_oopstip", "str_notice_pause", "str_notice_soon",
        "str_notice_yourturn", "str_title_gethint", "str_title_hobby", "str_title_set", "str_title_skip",
        "str_title_trivia",
    };
    for (const char* key : keys) {
        const std::string text = texts->getStringForKey(key);
        // A missing key is returned as itself, so a text equal to its key means that it is not in
        // the file.
        EXPECT_NE(text, key);
        // These texts are shown without a number, so a percent sign would reach the player as it
        // stands.
        EXPECT_EQ(text.find('%'), std::string::npos) << key << " is shown unformatted: " << text;
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(texts->getStringForKey("str_notice_start%d", n), "str_notice_start" + std::to_string(n));
        EXPECT_NE(texts->getStringForKey("str_notice_getready%d", n), "str_notice_getready" + std::to_string(n));
    }
    EXPECT_EQ(texts->getStringForKey("str_desc_reqchap2", 24), "Level 24");
    // An empty log also proves that the file loaded cleanly and no lookup missed. The message is
    // evaluated only on failure, when front() has an entry to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
