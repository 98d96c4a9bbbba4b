// The save store's log is copied into the file beside the game: what these tests read
// straight from the file (ignoring the log) shows how far the copying got.
#include "engine/storage/LogCheckpointer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/StoreFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace bw {
namespace {

class LogCheckpointerTest : public test::WorldTest {
protected:
    std::string dbPath() const { return (fs::path(saveDir()) / "brawnly.db").string(); }

    // The value of `key` in the file itself, without its write-ahead log.
    std::optional<long long> inFileOnly(const std::string& key) const {
        return test::storedValue(dbPath(), key, /*fileOnly=*/true);
    }
};

TEST_F(LogCheckpointerTest, CommitsReachTheFileWhileTheStoreIsOpen) {
    KeyValueStore store(saveDir());
    store.setIntegerForKey("SAVE_GOLD", 120);
    {
        KeyValueStore::Batch batch(store);
        store.setIntegerForKey("SAVE_HINT", 3);
        store.setBoolForKey("SAVE_IS_PLAY_SOUND", false);
    }
    store.waitForLogCopy();
    EXPECT_EQ(inFileOnly("SAVE_GOLD"), 120);
    EXPECT_EQ(inFileOnly("SAVE_HINT"), 3);
    EXPECT_EQ(inFileOnly("SAVE_IS_PLAY_SOUND"), 0);

    // Later commits are copied too, over the snapshot the worker holds between copies.
    store.setIntegerForKey("SAVE_GOLD", 95);
    store.erase("SAVE_HINT");
    store.waitForLogCopy();
    EXPECT_EQ(inFileOnly("SAVE_GOLD"), 95);
    EXPECT_EQ(inFileOnly("SAVE_HINT"), std::nullopt);
}

TEST_F(LogCheckpointerTest, AFullLogStartsOverInsteadOfGrowingForEver) {
    // Each set is about two pages of log; held open for good, the worker's snapshot would
    // keep the log growing past 3000 pages here.
    constexpr int kSets = 1500;
    {
        KeyValueStore store(saveDir());
        for (int i = 1; i <= kSets; ++i) {
            store.setIntegerForKey("SAVE_STEP_" + std::to_string(i % 40), i);
            if (i % 50 == 0) store.waitForLogCopy();
        }
        store.waitForLogCopy();
        const auto logBytes = fs::file_size(dbPath() + "-wal");
        EXPECT_LT(logBytes, 2u * LogCheckpointer::kRestartFrames * 4200) << logBytes;
        EXPECT_EQ(inFileOnly("SAVE_STEP_20"), kSets);
    }
    // Closed, the store leaves its file alone with everything in it.
    EXPECT_FALSE(fs::exists(dbPath() + "-wal"));
    EXPECT_FALSE(fs::exists(dbPath() + "-shm"));
    EXPECT_EQ(inFileOnly("SAVE_STEP_39"), kSets - 21);
}

TEST_F(LogCheckpointerTest, AWorkerThatCannotCopySaysSoOnceAtTheCloseWhichCopiesTheLog) {
    LogCapture logs;
    const std::string moved = dbPath() + ".elsewhere";
    {
        KeyValueStore store(saveDir());
        // The worker opens the file by name, which no longer finds it; the store's own
        // connection goes on writing to the file it has open.
        fs::rename(dbPath(), moved);
        store.setIntegerForKey("SAVE_GOLD", 7);
        store.setIntegerForKey("SAVE_GOLD", 8);
        store.waitForLogCopy();
        EXPECT_EQ(logs.count("copying its log"), 0) << "said only at the close";
    }
    EXPECT_EQ(logs.count("copying its log beside the game failed"), 1);
    fs::rename(moved, dbPath());
    KeyValueStore reopened(saveDir());
    EXPECT_EQ(reopened.getIntegerForKey("SAVE_GOLD", 0), 8);
}

}  // namespace
}  // namespace bw
