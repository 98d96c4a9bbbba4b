/*
 * Exercises the save store against real SQLite files in a test save folder. Most tests write
 * through one KeyValueStore, let its scope end so that it closes, then open a second one on the
 * same folder, so that what they read has come from disk. Damaged, foreign or refusing files are
 * prepared with raw SQLite calls before the store opens them, and LogCapture shows what the store
 * says about them. The shared instance is tested apart, including its opening on a worker, while
 * the read-only cases run in a child process with fewer rights. Because the folder is the shared
 * state, the order of closing, replacing and reopening files matters throughout.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "support/StoreFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace bw {
namespace {

class KeyValueStoreTest : public test::WorldTest {
protected:
    // Must name the same file the store opens; the shared instance test compares it with path().
    // Tests add -wal, -shm or .corrupt-N to it to find the files beside it.
    std::string dbPath() const { return (fs::path(saveDir()) / "brawnly.db").string(); }
};

TEST_F(KeyValueStoreTest, AbsentKeysReturnTheGivenDefault) {
    KeyValueStore store(saveDir());
    EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", 0), 0);
    // A second default that is not 0 shows that the caller's value is returned and not a fixed
    // one.
    EXPECT_EQ(store.getIntegerForKey("SAVE_CHAPTER_MEMBER_3", -1), -1);
    EXPECT_TRUE(store.getBoolForKey("SAVE_IS_PLAY_SOUND", true));
    EXPECT_FALSE(store.getBoolForKey("SAVE_OPEN_GYM_GROUP_2", false));
    EXPECT_FALSE(store.hasKey("SAVE_GOLD"));
    // Checked here so that the defaults above are known to come from a store on disk and not from
    // the fallback that keeps values in memory.
    EXPECT_TRUE(store.isPersistent());
}

TEST_F(KeyValueStoreTest, IntegersAndBoolsSurviveReopening) {
    // Covers both ends of the int range, a negative and a stored 0. The 0 must stay distinct from
    // an absent key, which is why the reads below use 99 as default.
    const std::vector<std::pair<std::string, int>> ints = {
        {"SAVE_GOLD", 1250}, {"SAVE_HINT", -2}, {"SAVE_LEVEL", 0}, {"MAX", INT_MAX}, {"MIN", INT_MIN}};
    {
        KeyValueStore store(saveDir());
        for (const auto& [key, value] : ints) store.setIntegerForKey(key, value);
        store.setBoolForKey("SAVE_IS_PLAY_SOUND", false);
        store.setBoolForKey("SAVE_OPEN_NEW_MEMBER_2", true);
        store.setIntegerForKey("SAVE_HINT", 7);  // overwrite
        store.setIntegerForKey("GONE", 5);
        store.erase("GONE");
    }
    KeyValueStore store(saveDir());
    for (const auto& [key, value] : ints) {
        // The list still holds -2 for this key, but the first store overwrote it with 7, so it is
        // checked separately below.
        if (key != "SAVE_HINT") {
            EXPECT_EQ(store.getIntegerForKey(key, 99), value) << key;
        }
    }
    EXPECT_EQ(store.getIntegerForKey("SAVE_HINT", 99), 7);
    EXPECT_FALSE(store.getBoolForKey("SAVE_IS_PLAY_SOUND", true));
    EXPECT_TRUE(store.getBoolForKey("SAVE_OPEN_NEW_MEMBER_2", false));
    EXPECT_FALSE(store.hasKey("GONE"));
    // The erase has to reach the file too: had only memory forgotten the key, 5 would come back
    // here in place of 42.
    EXPECT_EQ(store.getIntegerForKey("GONE", 42), 42);
}

TEST_F(KeyValueStoreTest, SharedInstanceOpensInSaveDirectoryAndIsRebuiltByReset) {
    KeyValueStore::getInstance()->setIntegerForKey("SAVE_GOLD", 30);
    EXPECT_EQ(KeyValueStore::getInstance()->path(), dbPath());
    resetWorld();  // closes it; the same save directory opens again on next use
    EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("SAVE_GOLD", 0), 30);
}

TEST_F(KeyValueStoreTest, OpenedInTheBackgroundTheSharedStoreIsTheSameAndLogsOnlyWhenFirstUsed) {
    {
        // Saves a valid file first and closes it, so the worker has something to load and the
        // value 30 can only come from disk.
        KeyValueStore store(saveDir());
        store.setIntegerForKey("SAVE_GOLD", 30);
    }
    LogCapture capture;
    KeyValueStore::openInBackground();
    KeyValueStore::openInBackground();  // one worker, however often it is asked for
    EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("SAVE_GOLD", 0), 30);
    KeyValueStore::getInstance()->setIntegerForKey("SAVE_HINT", 4);
    // Opening, reading and writing an undamaged store logs nothing, so any line seen further down
    // belongs to the damaged file.
    EXPECT_TRUE(capture.lines().empty());
    resetWorld();

    // A damaged file is moved aside by the worker, but said only when the store is taken.
    ASSERT_TRUE(writeFile(dbPath(), std::string(3000, 'Z')));
    // The worker may or may not have finished when the next line runs. In both cases its messages
    // must wait until getInstance() takes the store.
    KeyValueStore::openInBackground();
    EXPECT_TRUE(capture.lines().empty());
    // The 30 saved earlier went with the overwritten file, and the store that replaces it starts
    // empty.
    EXPECT_FALSE(KeyValueStore::getInstance()->hasKey("SAVE_GOLD"));
    EXPECT_TRUE(KeyValueStore::getInstance()->isPersistent());
    EXPECT_TRUE(capture.contains("moved it to " + dbPath() + ".corrupt-1")) << capture.lines().size();
}

TEST_F(KeyValueStoreTest, AStoreOpenedInTheBackgroundButNeverUsedIsClosedCleanlyWithItsLines) {
    // Two ways to end without ever calling getInstance(). Both must collect what the worker did:
    // close its store and pass on its log lines.
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"closeShared", [] { KeyValueStore::closeShared(); }},
        {"reset", [] { resetWorld(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // Starts each pass with an empty folder; otherwise the file moved aside in the first pass
        // would still hold the name .corrupt-1 in the second.
        fs::remove_all(saveDir());
        fs::create_directories(saveDir());
        ASSERT_TRUE(writeFile(dbPath(), std::string(3000, 'Z')));
        LogCapture capture;
        KeyValueStore::openInBackground();
        end();
        EXPECT_EQ(capture.count(".corrupt-1"), 1);
        EXPECT_TRUE(fs::exists(dbPath()));
        // SQLite removes the log and its index when the last connection closes properly, so their
        // absence shows that the worker's store was really closed and not just dropped.
        EXPECT_FALSE(fs::exists(dbPath() + "-wal"));
        EXPECT_FALSE(fs::exists(dbPath() + "-shm"));
        EXPECT_FALSE(KeyValueStore::hasInstance());
    }
}

TEST_F(KeyValueStoreTest, KeysWithQuotesAndSqlCharactersAreStoredVerbatim) {
    // The last key is built with an explicit length of 10 (3 letters, the NUL, 6 letters), since a
    // plain literal would end at the NUL.
    const std::vector<std::string> keys = {
        "it's",           "\"quoted\"",  "x'); DROP TABLE kv; --", "a%d%s%n", "", "ключ 🏋",
        "semi;colon\n\t", "back\\slash", std::string("nul\0inside", 10),
    };
    {
        KeyValueStore store(saveDir());
        // Values start at 1 so that the default 0 below can only mean a missing key. Distinct
        // values also reveal two keys that ended up in the same row.
        for (size_t i = 0; i < keys.size(); ++i) store.setIntegerForKey(keys[i], static_cast<int>(i) + 1);
    }
    KeyValueStore store(saveDir());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.getIntegerForKey(keys[i], 0), int(i) + 1) << i;
    // A key cut off at its NUL byte would have been stored under this shorter name.
    EXPECT_FALSE(store.hasKey("nul"));
}

// Makes a raw SQLite file at `path` from `sql`, as another program (or version) would.
void writeRawDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_ macros need a function returning void, and a failure leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideLoggedAndAFreshStoreStarts) {
    struct Case {
        // Serves both as the trace label and as the name of the case's own folder, so it must be
        // unique and valid as a file name.
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const std::string& p) { ASSERT_TRUE(writeFile(p, std::string(3000, 'Z'))); }},
        {"truncated store",
         [](const std::string& p) {
             // With the rollback journal the row is in the main file itself and not in a separate
             // log, so cutting that file really damages the data.
             writeRawDatabase(p, "PRAGMA journal_mode=DELETE; CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER "
                                 "NOT NULL); INSERT INTO kv VALUES('SAVE_GOLD', 5);");
             auto bytes = readFile(p);
             ASSERT_TRUE(bytes);
             // 600 bytes keep the 100-byte SQLite header but not the whole first page, so the file
             // still looks like a database at its start.
             ASSERT_TRUE(writeFile(p, bytes->substr(0, 600)));
         }},
        {"another program's tables",
         [](const std::string& p) { writeRawDatabase(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
        {"kv table of another layout",
         [](const std::string& p) { writeRawDatabase(p, "CREATE TABLE kv(key TEXT, value INTEGER);"); }},
        // Each of these passed a check of column names alone, then lost or refused every set.
        {"value stored as text",
         [](const std::string& p) {
             // Text affinity makes SQLite convert a stored integer such as 10 to the text '10'.
             writeRawDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);");
         }},
        {"integer key",
         [](const std::string& p) {
             // INTEGER PRIMARY KEY is SQLite's row id and accepts integers only, so a key such as
             // SAVE_GOLD is refused with a type mismatch.
             writeRawDatabase(p, "CREATE TABLE kv(key INTEGER PRIMARY KEY, value INTEGER NOT NULL);");
         }},
        {"key and value as the primary key",
         [](const std::string& p) {
             // Here a key alone is not unique: ('SAVE_GOLD', 5) and ('SAVE_GOLD', 10) could stand
             // side by side, and an overwrite would find no conflict to resolve.
             writeRawDatabase(p, "CREATE TABLE kv(key TEXT, value INTEGER NOT NULL, PRIMARY KEY(key, value));");
         }},
        {"nullable value",
         [](const std::string& p) { writeRawDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);"); }},
        {"extra column that every insert must fill",
         [](const std::string& p) {
             // stamp has no default, so an insert that names just key and value fails. The layout
             // test further down has the same column with a default, and that file is kept.
             writeRawDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL, stamp INTEGER NOT NULL);");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = (fs::path(saveDir()) / c.what).string();
        fs::create_directories(dir);
        std::string path = (fs::path(dir) / "brawnly.db").string();
        c.make(path);
        // Taken before the store touches the file, to compare with the copy moved aside.
        auto original = readFile(path);
        ASSERT_TRUE(original);

        LogCapture logs;
        {
            KeyValueStore store(dir);
            EXPECT_TRUE(store.isPersistent());
            // Also covers the truncated case, whose file once held 5 for this key: nothing is
            // salvaged from it.
            EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", -1), -1);
            store.setIntegerForKey("SAVE_GOLD", 10);
        }
        std::string aside = path + ".corrupt-1";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files into the
        // test output.
        EXPECT_TRUE(readFile(aside) == original) << "the unreadable file is kept byte for byte";
        EXPECT_EQ(logs.count(aside), 1);
        EXPECT_TRUE(logs.count(path) >= 1);
        // Opens the folder once more: the replacement must be a lasting store that is accepted on
        // the next start, not one that is moved aside again.
        EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("SAVE_GOLD", -1), 10);
    }
}

TEST_F(KeyValueStoreTest, SecondDamagedFileDoesNotOverwriteTheFirstOneMovedAside) {
    ASSERT_TRUE(writeFile(dbPath(), "first broken file, long enough to be taken for a header ........"));
    LogCapture logs;
    { KeyValueStore store(saveDir()); }
    // Clears any log files of the fresh store, so that the second broken file is judged by itself.
    // Removing a file that does not exist is not an error here.
    fs::remove(dbPath() + "-wal");
    fs::remove(dbPath() + "-shm");
    ASSERT_TRUE(writeFile(dbPath(), "second broken file, long enough to be taken for a header ......."));
    { KeyValueStore store(saveDir()); }
    // value_or turns a missing file into an empty string, so the check fails with a message and
    // does not read an empty optional.
    EXPECT_EQ(readFile(dbPath() + ".corrupt-1").value_or("").substr(0, 5), "first");
    EXPECT_EQ(readFile(dbPath() + ".corrupt-2").value_or("").substr(0, 6), "second");
}

TEST_F(KeyValueStoreTest, FailedWriteIsLoggedWithItsKeyAndPlayGoesOn) {
    // A trigger that refuses one key stands in for a full or failing disk.
    writeRawDatabase(dbPath(),
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'SAVE_GOLD' "
                     "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    LogCapture logs;
    {
        // The table has the expected columns, so the store accepts the file despite the trigger,
        // and the failure comes at the insert and not at opening.
        KeyValueStore store(saveDir());
        store.setIntegerForKey("SAVE_GOLD", 500);
        store.setIntegerForKey("SAVE_HINT", 3);
        EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", 0), 500) << "the running game still sees the value";
    }
    EXPECT_EQ(logs.count("SAVE_GOLD"), 1);
    EXPECT_TRUE(logs.contains("disk says no"));
    // A new store knows only what reached the disk: the refused key is absent, while the set made
    // after the failure was saved.
    KeyValueStore store(saveDir());
    EXPECT_FALSE(store.hasKey("SAVE_GOLD"));
    EXPECT_EQ(store.getIntegerForKey("SAVE_HINT", 0), 3);
}

// The save lines of the trace, as "save-begin KEY" / "save-commit KEY".
std::vector<std::string> saveLines() {
    std::vector<std::string> lines;
    for (const TraceEvent& e : Trace::getInstance()->events()) {
        if (e.kind != "save-begin" && e.kind != "save-commit") continue;
        // 7 is the length of the marker "key":" including its quotes, so `at` is the first
        // character of the key. The key then runs to the next quote, which suits the plain keys
        // used here. The event must carry a key field for this to work.
        const size_t at = e.line.find("\"key\":\"") + 7;
        lines.push_back(e.kind + " " + e.line.substr(at, e.line.find('"', at) - at));
    }
    return lines;
}

// What another connection sees in the file: the committed values only.
int committedValue(const std::string& path, const char* key) {
    // -1 stands for a key with no committed row, so the tests that use this save values of 0 or
    // more.
    return static_cast<int>(test::storedValue(path, key).value_or(-1));
}

TEST_F(KeyValueStoreTest, ABatchCommitsItsSetsTogetherWhenTheOutermostBatchEnds) {
    KeyValueStore store(saveDir());
    {
        KeyValueStore::Batch outer(store);
        store.setIntegerForKey("SAVE_CHAPTER_MEMBER_1", 4);
        {
            // Ending this inner batch must not commit: the check after it still finds
            // SAVE_CHAPTER_MEMBER_2 absent from another connection's view.
            KeyValueStore::Batch inner(store);
            store.setIntegerForKey("SAVE_CHAPTER_MEMBER_2", 7);
        }
        // Sets a key already set in this batch. The file ends with 5, yet both sets keep their own
        // begin and commit lines in the trace.
        store.setIntegerForKey("SAVE_CHAPTER_MEMBER_1", 5);
        EXPECT_EQ(store.getIntegerForKey("SAVE_CHAPTER_MEMBER_1", 0), 5) << "reads see the batch's sets at once";
        EXPECT_EQ(committedValue(dbPath(), "SAVE_CHAPTER_MEMBER_2"), -1) << "nothing is committed before the end";
    }
    EXPECT_EQ(committedValue(dbPath(), "SAVE_CHAPTER_MEMBER_1"), 5);
    EXPECT_EQ(committedValue(dbPath(), "SAVE_CHAPTER_MEMBER_2"), 7);
    store.setIntegerForKey("SAVE_GOLD", 1);  // after the batch: committed at once again
    EXPECT_EQ(committedValue(dbPath(), "SAVE_GOLD"), 1);
    // The three begins come as the sets are made and the three commits together at the end, in the
    // same order and with the repeated key twice. The set after the batch has its commit right
    // behind its begin.
    EXPECT_EQ(saveLines(), (std::vector<std::string>{
                               "save-begin SAVE_CHAPTER_MEMBER_1", "save-begin SAVE_CHAPTER_MEMBER_2",
                               "save-begin SAVE_CHAPTER_MEMBER_1", "save-commit SAVE_CHAPTER_MEMBER_1",
                               "save-commit SAVE_CHAPTER_MEMBER_2", "save-commit SAVE_CHAPTER_MEMBER_1",
                               "save-begin SAVE_GOLD", "save-commit SAVE_GOLD"}));
}

TEST_F(KeyValueStoreTest, AFailedSetInABatchLosesOnlyWhatTheFailureRolledBack) {
    // A trigger refuses one key: RAISE(ABORT) undoes that statement only, RAISE(ROLLBACK)
    // the whole transaction, so the batch's earlier sets are lost too and said so.
    struct Case {
        const char* raise;
        // Tells whether SAVE_HINT, set before the refused key, is expected to reach the file.
        bool earlierKept;
    };
    for (const Case& c : {Case{"ABORT", true}, Case{"ROLLBACK", false}}) {
        SCOPED_TRACE(c.raise);
        // Each pass creates its own table and trigger, and CREATE TABLE would fail on the file
        // left by the previous one.
        fs::remove_all(saveDir());
        fs::create_directories(saveDir());
        writeRawDatabase(dbPath(), std::string("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                               "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'SAVE_GOLD' "
                                               "BEGIN SELECT RAISE(") +
                                       c.raise + ", 'disk says no'); END;");
        LogCapture logs;
        {
            KeyValueStore store(saveDir());
            // Declared after the store, so it is destroyed first and commits while the store is
            // still open.
            KeyValueStore::Batch batch(store);
            store.setIntegerForKey("SAVE_HINT", 3);
            store.setIntegerForKey("SAVE_GOLD", 500);
            store.setIntegerForKey("SAVE_LEVEL", 9);
            EXPECT_EQ(store.getIntegerForKey("SAVE_HINT", 0), 3) << "the running game still sees the values";
        }
        EXPECT_EQ(logs.count("SAVE_GOLD"), 1);
        // With ROLLBACK the set of 3 had succeeded when it was made and is undone later by another
        // key's failure, so it needs a line of its own. With ABORT it is still in the transaction
        // and must not be reported.
        EXPECT_EQ(logs.count("cannot save SAVE_HINT = 3"), c.earlierKept ? 0 : 1);
        EXPECT_EQ(logs.count("SAVE_LEVEL"), 0);
        KeyValueStore store(saveDir());
        EXPECT_FALSE(store.hasKey("SAVE_GOLD"));
        EXPECT_EQ(store.hasKey("SAVE_HINT"), c.earlierKept);
        // After a ROLLBACK the batch's transaction is gone, so the store has to go on without it
        // for this value to be saved.
        EXPECT_EQ(store.getIntegerForKey("SAVE_LEVEL", 0), 9) << "later sets are saved";
    }
}

TEST_F(KeyValueStoreTest, LayoutOfLaterVersionsWithOptionalColumnsIsKept) {
    // note may be null and stamp has a default, so an insert of just key and value still works.
    // That is what sets this layout apart from the ones moved aside above.
    writeRawDatabase(dbPath(),
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT, "
                     "stamp INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID; INSERT INTO kv(key, value) VALUES('SAVE_GOLD', 9);");
    {
        KeyValueStore store(saveDir());
        EXPECT_EQ(store.getIntegerForKey("SAVE_GOLD", 0), 9);
        // Writing as well as reading shows that the store's own statement works on a table without
        // row ids and with more columns.
        store.setIntegerForKey("SAVE_GOLD", 10);
    }
    EXPECT_EQ(KeyValueStore(saveDir()).getIntegerForKey("SAVE_GOLD", 0), 10);
    EXPECT_FALSE(fs::exists(dbPath() + ".corrupt-1"));
}

// Runs `body` in a child process that can write `folder` and its files only as the flags
// say (root drops to nobody, since permissions do not bind root), and returns what it
// wrote to its pipe.
std::string runWithWriteAccess(const std::string& folder, bool folderWritable, bool filesWritable,
                               const std::function<std::string()>& body) {
    const bool root = geteuid() == 0;
    const auto readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
    if (root) {
        fs::permissions(folder, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
        // A process that is not root needs execute permission on the parent as well, or it could
        // not reach the folder at all.
        fs::permissions(fs::path(folder).parent_path(), fs::perms::others_exec, fs::perm_options::add);
        if (folderWritable) {
            EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (filesWritable) {
                EXPECT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
            }
            // Everyone may read but only the owner may write, so the chown above decides whether
            // the child can change the file.
            fs::permissions(entry.path(), readable);
        }
    } else {
        // Write permission on the folder governs creating and deleting files in it, such as
        // SQLite's log and index. Changing an existing file depends on that file's own permission.
        if (!folderWritable) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        if (!filesWritable) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
            }
        }
    }
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group has to change first: once the user id is no longer root, setgid would be
        // refused.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // Failed expectations in the child would not reach the parent's test result, so the body
        // returns its findings as text for the parent to compare.
        std::string out = body();
        // _exit ends the child without running the test program's exit handlers or the destructors
        // of the objects it inherited.
        _exit(write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    // The parent must give up its write end, or the read loop below would never see the end of the
    // pipe.
    close(fds[1]);
    std::string out;
    char buffer[256];
    // Reads until the child closes its end, and only then waits for it. Waiting first could hang
    // if the output filled the pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Gives the owner write access again, so that the caller can reopen the store with full rights
    // and the folder can be deleted.
    if (!root) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        }
    }
    // A failed child gives a text that cannot equal the expected one, so the caller's comparison
    // shows the status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed with status " + std::to_string(status);
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderStillShowsSavedProgressAndSaysOnceThatNothingIsSaved) {
    // Cleanly closed (a writable file in a read-only folder), and left by a killed run on a
    // read-only copy (its write-ahead log and index beside it).
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed run" : "clean close");
        const std::string dir = (fs::path(saveDir()) / (killed ? "killed" : "clean")).string();
        fs::create_directories(dir);
        const std::string path = dir + "/brawnly.db";
        {
            KeyValueStore store(dir);
            store.setIntegerForKey("SAVE_GOLD", 1250);
            store.setBoolForKey("SAVE_IS_PLAY_SOUND", false);
            // Copying the files while the store is open captures them as a kill would leave them,
            // with the log not yet cleaned up by a close.
            if (killed) {
                ASSERT_TRUE(fs::exists(path + "-wal"));
                const std::string copy = dir + "-copy";
                fs::create_directories(copy);
                for (const char* suffix : {"", "-wal", "-shm"}) {
                    fs::copy_file(path + suffix, copy + "/brawnly.db" + suffix);
                }
                // Marks the original as different: if its data were read later in place of the
                // copy's, gold would be 0 and not 1250.
                store.setIntegerForKey("SAVE_GOLD", 0);  // not in the copy
                fs::remove_all(dir);
                fs::rename(copy, dir);
            }
        }
        const auto before = readFile(path);
        std::string seen = runWithWriteAccess(dir, /*folderWritable=*/false, /*filesWritable=*/!killed, [&] {
            LogCapture logs;
            KeyValueStore store(dir);
            const int saved = store.getIntegerForKey("SAVE_GOLD", -1);
            store.setIntegerForKey("SAVE_GOLD", 7);
            store.setIntegerForKey("SAVE_HINT", 3);
            // Both sets are made before this line, so the second number is the value in memory and
            // the line counts cover both refused sets.
            return std::to_string(saved) + " " + std::to_string(store.getIntegerForKey("SAVE_GOLD", -1)) + " " +
                   std::to_string(store.getBoolForKey("SAVE_IS_PLAY_SOUND", true)) + " read-only:" +
                   std::to_string(store.isReadOnly()) + " lines:" + std::to_string(logs.count("read-only")) +
                   " gold-lines:" + std::to_string(logs.count("SAVE_GOLD"));
        });
        // 1250 was loaded from disk, 7 is the unsaved set seen in memory, and 0 is the saved false
        // winning over the default true. Two sets give one read-only line and none naming the key.
        EXPECT_EQ(seen, "1250 7 0 read-only:1 lines:1 gold-lines:0");
        // Opened in the parent, outside the child's restrictions, so it sees what is really on
        // disk.
        KeyValueStore again(dir);
        EXPECT_EQ(again.getIntegerForKey("SAVE_GOLD", -1), 1250) << "nothing on disk was changed or lost";
        EXPECT_FALSE(again.hasKey("SAVE_HINT"));
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        // In the killed case opening with full rights can copy the log into the main file, so its
        // bytes may differ although the values are the same.
        if (!killed) {
            EXPECT_TRUE(before == readFile(path));
        }
    }
}

TEST_F(KeyValueStoreTest, ReadOnlyFileStillShowsSavedProgressAndSaysOnceThatNothingIsSaved) {
    const std::string dir = (fs::path(saveDir()) / "file").string();
    fs::create_directories(dir);
    { KeyValueStore(dir).setIntegerForKey("SAVE_LEVEL", 12); }
    // The reverse of the clean case above: new files can be created in the folder, but the
    // existing database cannot be written.
    std::string seen = runWithWriteAccess(dir, /*folderWritable=*/true, /*filesWritable=*/false, [&] {
        LogCapture logs;
        KeyValueStore store(dir);
        const int saved = store.getIntegerForKey("SAVE_LEVEL", 1);
        store.setIntegerForKey("SAVE_LEVEL", 13);
        store.setIntegerForKey("SAVE_LEVEL", 14);
        return std::to_string(saved) + " " + std::to_string(store.getIntegerForKey("SAVE_LEVEL", 1)) +
               " read-only:" + std::to_string(store.isReadOnly()) + " lines:" + std::to_string(logs.count("read-only"));
    });
    // 12 is the saved level and 14 the later of two sets held in memory. Both sets together give a
    // single line.
    EXPECT_EQ(seen, "12 14 read-only:1 lines:1");
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("SAVE_LEVEL", 1), 12) << "nothing on disk was changed";
    EXPECT_FALSE(fs::exists(dir + "/brawnly.db.corrupt-1"));
}

TEST_F(KeyValueStoreTest, UnopenableDirectoryKeepsValuesInMemoryWithoutMovingAnything) {
    // Using a plain file as the folder makes opening fail even for root, whom permissions would
    // not stop.
    std::string notADir = (fs::path(saveDir()) / "plain-file").string();
    ASSERT_TRUE(writeFile(notADir, "x"));
    LogCapture logs;
    KeyValueStore store(notADir);
    EXPECT_FALSE(store.isPersistent());
    store.setBoolForKey("SAVE_IS_PLAY_VIBRATION", false);
    // The default is the opposite of the value set, so false can only come from the store's
    // memory.
    EXPECT_FALSE(store.getBoolForKey("SAVE_IS_PLAY_VIBRATION", true));
    EXPECT_TRUE(logs.contains("in memory only"));
    // The path in the way is not a damaged store, so it must keep its name and content.
    EXPECT_EQ(readFile(notADir), "x");
}

}  // namespace
}  // namespace bw
