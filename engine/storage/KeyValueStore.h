#pragma once
// Saved progress: integers and booleans by key, kept in one SQLite file in the save
// directory. Every set is committed before it returns (a batch's sets when the batch ends);
// reads come from a memory mirror.
// docs/save-store.md describes the file and how damaged files are handled.
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bw {

class LogCheckpointer;

class KeyValueStore : public Singleton<KeyValueStore> {
public:
    // The process-wide store, opened in saveDirectory() on the first getInstance().

    // Starts opening the process-wide store on a worker thread and returns at once, for a
    // game with other work to do before its first read. The first getInstance() takes that
    // store (waiting for the worker if need be) and only then writes the lines the opening
    // logged, so they come where they would without the worker. Main thread; does nothing
    // once the store exists or is being opened.
    static void openInBackground();
    // Closes the process-wide store, one still opening in the background included (its
    // lines are written then): the log is checkpointed into the file, which is left alone.
    static void closeShared();

    // Opens (or creates) the store file `brawnly.db` in `directory`. A file that is not a
    // usable store is moved aside and a fresh one started; when no file can be used at all,
    // the store keeps values in memory only (both cases log a line).
    explicit KeyValueStore(const std::string& directory);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The saved integer of `key`, or `defaultValue` while the key is absent.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    // Saves an integer under `key` (committed before returning).
    void setIntegerForKey(const std::string& key, int value);
    // The saved boolean of `key` (any non-zero value is true), or `defaultValue`.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    // Saves a boolean under `key` as 1 or 0 (committed before returning).
    void setBoolForKey(const std::string& key, bool value);
    // True when `key` has a saved value.
    bool hasKey(const std::string& key) const;
    // Removes `key`, so reads return their default again.
    void erase(const std::string& key);

    // While one is alive, the shared store's sets go into one transaction, committed when
    // the outermost one ends: one write to the store's log for a burst of sets instead of
    // one each. Each set is traced (save-begin) as it is made and acknowledged
    // (save-commit) once the transaction is committed; a failed commit logs each set it
    // lost, and the running game keeps the values, as after any failed set.
    // The store must outlive the batch.
    class Batch {
    public:
        Batch();  // on the process-wide store
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
    };

    // Full path of the store file.
    const std::string& path() const { return path_; }
    // False when the store could not open any file and keeps values in memory only.
    bool isPersistent() const { return db_ != nullptr; }
    // True when the file (or its folder) cannot be written: saved values show, sets change
    // only the running game.
    bool isReadOnly() const { return readOnly_; }
    // Returns once the log holds no commit that its worker is still to copy (for tests).
    void waitForLogCopy();

private:
    friend Singleton<KeyValueStore>;
    static std::unique_ptr<KeyValueStore> createInstance();
    enum class OpenResult { Ok, Unusable, Unavailable };
    OpenResult open();
    OpenResult openReadOnly();
    OpenResult checkSchemaAndLoad();
    bool kvLayoutMatches();
    bool folderIsWritable() const;
    void close();
    bool moveAside();
    void write(const std::string& key, std::int64_t value);
    // After a commit: the log is copied into the file beside the game.
    void committed();
    void beginBatch();
    void endBatch();
    // Commits the open batch's transaction and acknowledges its sets; logs those it lost.
    void commitBatch();
    // After a failed statement: when it rolled the batch's transaction back, logs the
    // batch's earlier sets as lost too, and later sets commit one by one.
    void checkBatchLost();
    void reportLost(const std::string& key, std::int64_t value, const char* error);
    // A log line, or one kept in `heldLines_` while a worker opens the store.
    void report(LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    std::string path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, std::int64_t> values_;
    int batchDepth_ = 0;
    bool inTransaction_ = false;  // a batch's transaction is open
    std::vector<std::pair<std::string, std::int64_t>> batched_;  // its sets, in order
    bool batchErased_ = false;  // it erased a key
    std::vector<std::pair<LogLevel, std::string>>* heldLines_ = nullptr;
    std::unique_ptr<LogCheckpointer> checkpointer_;  // a writable file's

    KeyValueStore(const std::string& directory, std::vector<std::pair<LogLevel, std::string>>* heldLines);
};

}  // namespace bw
