// Menu scripts that need progress already saved: each script under tests/scripts/saved/
// names its saved values on a first line "# save: KEY=VALUE ...", which are written into a
// fresh save file before the real game runs it. And the settings after a relaunch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Writes `values` ("KEY=VALUE" words) into DIR/brawnly.db in the save store's schema.
bool writeSave(const std::string& dir, const std::string& values) {
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "/brawnly.db").c_str(), &db) != SQLITE_OK) return false;
    // The primary key lets INSERT OR REPLACE overwrite a repeated key, so "SAVE_HINT=1
    // SAVE_HINT=3" leaves 3.
    bool ok = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    // Preparing needs the table to exist, so it is skipped if creating it failed; insert then
    // stays null, which sqlite3_finalize accepts.
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    std::istringstream words(values);
    for (std::string word; ok && words >> word;) {
        // In "SAVE_GOLD=120" the sign is at 9, giving the key "SAVE_GOLD" and the value 120.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = word.substr(0, eq);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key, which lives for this pass of
        // the loop alone.
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, std::stoi(word.substr(eq + 1)));
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement must be reset before the next word can be bound to it.
        sqlite3_reset(insert);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MenuScripts, EverySavedProgressScriptPasses) {
    const fs::path folder = fs::path(BRAWNLY_SOURCE_DIR) / "tests/scripts/saved";
    // Counted so that a folder without scripts fails the test instead of passing with nothing run.
    int scripts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".script") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string script = readText(entry.path());
        const std::string header = "# save: ";
        ASSERT_EQ(script.rfind(header, 0), 0u) << "a saved-progress script begins with its save line";
        const std::string dir = bw::test::makeTempDir("menu-save");
        // For "# save: SAVE_HINT=3" the line ends at 19 and the header is 8 long, so the 11
        // characters "SAVE_HINT=3" are passed on.
        ASSERT_TRUE(writeSave(dir, script.substr(header.size(), script.find('\n') - header.size())));
        // The whole text is run, save line included. The prepared folder is named explicitly
        // because runGame would otherwise use a fresh one.
        e2e::GameRun run = e2e::runGame(script, {"--save-dir", dir});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        fs::remove_all(dir);
    }
    EXPECT_GT(scripts, 0);
}

// The two runs are separate processes that share just the save folder, so the switches seen in the
// second must have come from the store.
TEST(MenuScripts, TheSettingsShowTheStoredSwitchesAfterARelaunch) {
    const std::string dir = bw::test::makeTempDir("menu-relaunch");
    e2e::GameRun first = e2e::runGame(
        "advance 1\n"
        "tap Button_Setup\n"
        "advance 0.3\n"
        "tap Node_Setting/Button_Sound\n"
        "tap Node_Setting/Button_Haptic\n"
        "advance 0.3\n",
        {"--save-dir", dir});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Each switch is a pair of nodes, so the test checks that the Off one shows and also that its
    // partner is hidden.
    e2e::GameRun second = e2e::runGame(
        "advance 1\n"
        "tap Button_Setup\n"
        "advance 0.3\n"
        "expect-visible Node_Setting/Button_Sound_Off\n"
        "expect-hidden Node_Setting/Button_Sound\n"
        "expect-visible Node_Setting/Button_Haptic_Off\n"
        "expect-hidden Node_Setting/Button_Haptic\n",
        {"--save-dir", dir});
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.kind("audio-play").empty()) << "with sound stored off the game starts silent";
    fs::remove_all(dir);
}

}  // namespace
