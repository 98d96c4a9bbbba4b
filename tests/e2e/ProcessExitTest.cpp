// The end of the process: a run that quits leaves its save store closed cleanly (every
// acknowledged save in the file itself, no write-ahead log or shared-memory file beside it)
// and its trace written to the last event.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Every key and value of the store file, read without replaying any log.
std::map<std::string, long long> storedValues(const std::string& path) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                values[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int64(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return values;
}

TEST(ProcessExit, AQuitLeavesTheStoreClosedCleanlyAndTheTraceWrittenToItsLastEvent) {
    // The menu draws and saves its members; the music plays until the application object
    // stops it on the way out.
    e2e::GameRun run = e2e::runGame("advance 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string store = run.saveDir + "/brawnly.db";
    EXPECT_TRUE(fs::exists(store));
    EXPECT_FALSE(fs::exists(store + "-wal"));
    EXPECT_FALSE(fs::exists(store + "-shm"));

    // Every save the trace acknowledged is in the file, with its last value.
    std::map<std::string, long long> acknowledged;
    for (const std::string& line : run.kind("save-commit")) {
        acknowledged[e2e::field(line, "key")] = std::stoll(e2e::field(line, "value"));
    }
    EXPECT_GE(acknowledged.size(), 16u);
    EXPECT_EQ(storedValues(store), acknowledged);

    // The music stopped after the loop ended is the last event, and its line is complete.
    ASSERT_FALSE(run.traceLines.empty());
    EXPECT_EQ(e2e::field(run.traceLines.back(), "kind"), "audio-stop") << run.traceLines.back();
    EXPECT_EQ(run.traceLines.back().back(), '}');
}

}  // namespace
