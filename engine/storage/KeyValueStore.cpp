#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/base/PercentEncoding.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/storage/LogCheckpointer.h"

namespace fs = std::filesystem;

namespace bw {
namespace {

constexpr const char* kFileName = "brawnly.db";

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

using HeldLines = std::vector<std::pair<LogLevel, std::string>>;

// The shared store being opened by a worker, until it is handed over.
struct BackgroundOpen {
    std::thread worker;
    std::unique_ptr<KeyValueStore> store;
    HeldLines lines;  // what the opening logged, written when the store is handed over

    // A process that ends before anything took the store (a bad script, an early quit)
    // still waits for the worker rather than dropping a running thread.
    ~BackgroundOpen() {
        if (worker.joinable()) worker.join();
    }
};

std::unique_ptr<BackgroundOpen>& backgroundOpen() {
    static std::unique_ptr<BackgroundOpen> open;
    return open;
}

// Waits for the worker (if one was started) and hands over its store, after writing the
// lines its opening logged; null when none was started.
std::unique_ptr<KeyValueStore> finishBackgroundOpen() {
    std::unique_ptr<BackgroundOpen> open = std::move(backgroundOpen());
    if (!open) return nullptr;
    open->worker.join();
    for (const auto& [level, line] : open->lines) log(level, "%s", line.c_str());
    return std::move(open->store);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::createInstance() {
    if (std::unique_ptr<KeyValueStore> opened = finishBackgroundOpen()) return opened;
    return std::make_unique<KeyValueStore>(saveDirectory());
}

void KeyValueStore::openInBackground() {
    if (hasInstance() || backgroundOpen()) return;
    auto open = std::make_unique<BackgroundOpen>();
    BackgroundOpen* target = open.get();
    // A reset (a test's end) waits for the worker and closes a store nobody took.
    registerReset("save-store-background-open", [] { finishBackgroundOpen(); });
    target->worker = std::thread([target, directory = saveDirectory()] {
        target->store.reset(new KeyValueStore(directory, &target->lines));
        target->store->heldLines_ = nullptr;
    });
    backgroundOpen() = std::move(open);
}

void KeyValueStore::closeShared() {
    finishBackgroundOpen();
    destroyInstance();
}

void KeyValueStore::report(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, copy);
    va_end(copy);
    va_end(args);
    if (heldLines_) {
        heldLines_->emplace_back(level, std::move(line));
    } else {
        log(level, "%s", line.c_str());
    }
}

KeyValueStore::KeyValueStore(const std::string& directory) : KeyValueStore(directory, nullptr) {}

KeyValueStore::KeyValueStore(const std::string& directory, HeldLines* heldLines)
    : path_((fs::path(directory) / kFileName).string()), heldLines_(heldLines) {
    OpenResult result = open();
    if (result == OpenResult::Unusable) {
        close();
        if (moveAside()) result = open();
    }
    if (result != OpenResult::Ok) {
        close();
        values_.clear();
        report(LogLevel::Error, "save store %s is unavailable; progress of this run is kept in memory only",
            path_.c_str());
    }
    if (db_ && !readOnly_) checkpointer_ = std::make_unique<LogCheckpointer>(path_);
}

KeyValueStore::~KeyValueStore() { close(); }

KeyValueStore::OpenResult KeyValueStore::open() {
    readOnly_ = false;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        report(LogLevel::Error, "cannot open save store %s: %s", path_.c_str(),
            db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isDamage(rc) ? OpenResult::Unusable : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_, 2000);
    OpenResult result = checkSchemaAndLoad();
    if (result == OpenResult::Unavailable && exists(path_) && !folderIsWritable()) {
        // A WAL store needs to write its -shm beside the file; in a read-only folder it
        // can still be read without one, so the saved progress shows.
        close();
        result = openReadOnly();
    }
    return result;
}

bool KeyValueStore::folderIsWritable() const {
    std::string folder = fs::path(path_).parent_path().string();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

KeyValueStore::OpenResult KeyValueStore::openReadOnly() {
    // First as a plain reader, which also replays a write-ahead log left by a killed run
    // when its -shm is there; else as an immutable file, which needs no lock at all. An
    // immutable open would skip a -wal, so it is used only when there is none.
    const std::string uri = "file:" + percentEncodedPath(path_);
    const bool hasLog = exists(path_ + "-wal");
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (hasLog && std::string(mode) == "?immutable=1") break;
        int rc = sqlite3_open_v2((uri + mode).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            readOnly_ = true;
            OpenResult result = checkSchemaAndLoad();
            if (result == OpenResult::Ok) return result;
            if (result == OpenResult::Unusable) {
                // Damage found through a reader is still damage, but it cannot be moved
                // aside here: keep whatever could not be read and run in memory.
                close();
                return OpenResult::Unavailable;
            }
        }
        close();
    }
    report(LogLevel::Error, "save store %s is in a read-only folder and could not be read either", path_.c_str());
    return OpenResult::Unavailable;
}

KeyValueStore::OpenResult KeyValueStore::checkSchemaAndLoad() {
    // Runs one statement, calling `row` per result row; returns the final result code.
    auto query = [this](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    };
    auto failed = [this](int rc, const char* what) {
        report(LogLevel::Error, "cannot read save store %s (%s): %s", path_.c_str(), what, sqlite3_errmsg(db_));
        return isDamage(rc) ? OpenResult::Unusable : OpenResult::Unavailable;
    };

    std::string integrity;
    int rc = query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (integrity.empty()) integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    if (rc != SQLITE_OK) return failed(rc, "integrity check");
    if (integrity != "ok") {
        report(LogLevel::Error, "save store %s is damaged: %s", path_.c_str(), integrity.c_str());
        return OpenResult::Unusable;
    }

    int tables = 0;
    bool hasKv = false;
    rc = query("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
        ++tables;
        const unsigned char* name = sqlite3_column_text(s, 0);
        if (name && std::string(reinterpret_cast<const char*>(name)) == "kv") hasKv = true;
    });
    if (rc != SQLITE_OK) return failed(rc, "table list");

    if (!hasKv && tables > 0) {
        report(LogLevel::Error, "save store %s has no kv table (not a save file of this game)", path_.c_str());
        return OpenResult::Unusable;
    }
    if (hasKv && !kvLayoutMatches()) {
        report(LogLevel::Error, "save store %s has a kv table of another layout", path_.c_str());
        return OpenResult::Unusable;
    }

    // A read-only file (or folder) still shows the saved progress; sets then change only
    // the running game, which is said once here.
    if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
    if (readOnly_) {
        if (!hasKv) {
            report(LogLevel::Error, "save store %s is read-only and holds no saved progress", path_.c_str());
            return OpenResult::Unavailable;
        }
        report(LogLevel::Warn, "save store %s is read-only; nothing of this run will be saved", path_.c_str());
    } else {
        // Only a file known to be ours is changed. WAL with synchronous=NORMAL: each commit is
        // in the log (the kernel's page cache) before the set returns, so an acknowledged value
        // survives a killed process; only a power cut may lose the last commits, never the
        // file. The log is fsynced at each checkpoint. A store being made afresh holds nothing
        // yet, so it is set up without syncing (five fsyncs less on a first start); a power
        // cut in those milliseconds leaves a file that the next start moves aside.
        const bool fresh = !hasKv && tables == 0;
        rc = sqlite3_exec(db_, fresh ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;"
                                     : "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "journal mode");
    }
    if (!hasKv) {
        rc = sqlite3_exec(db_, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "create table");
    }
    if (!readOnly_) {
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "synchronous mode");
    }

    values_.clear();
    rc = query("SELECT key, value FROM kv", [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        if (!text) return;
        std::string key(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, 0));
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            report(LogLevel::Warn, "save store %s: value of %s is not an integer; ignored", path_.c_str(),
                key.c_str());
            return;
        }
        values_[key] = sqlite3_column_int64(s, 1);
    });
    if (rc != SQLITE_OK) return failed(rc, "values");

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "prepare");
    return OpenResult::Ok;
}

bool KeyValueStore::kvLayoutMatches() {
    // Every set writes (key, value) and every start reads value as an integer, so the
    // table must have: key TEXT as the only primary-key column, value INTEGER NOT NULL
    // outside the key. Columns a later version adds are fine when an insert may leave
    // them out.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK) return false;
    auto text = [stmt](int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    bool keyOk = false, valueOk = false, othersOk = true;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string name = text(1), type = upper(text(2));
        const bool notNull = sqlite3_column_int(stmt, 3) != 0;
        const bool hasDefault = sqlite3_column_type(stmt, 4) != SQLITE_NULL;
        const int pk = sqlite3_column_int(stmt, 5);
        if (name == "key") {
            keyOk = type == "TEXT" && pk == 1;
        } else if (name == "value") {
            valueOk = type == "INTEGER" && notNull && pk == 0;
        } else if (pk != 0 || (notNull && !hasDefault)) {
            othersOk = false;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE && keyOk && valueOk && othersOk;
}

void KeyValueStore::close() {
    // A batch still open is committed, not rolled back with the connection.
    commitBatch();
    batchDepth_ = 0;
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    // The worker's connections go first: the last connection to close copies what is left
    // of the log and removes it with the -shm.
    checkpointer_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::moveAside() {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!exists(aside) && !exists(aside + "-wal") && !exists(aside + "-shm")) break;
    }
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        report(LogLevel::Error, "cannot move unreadable save store %s to %s: %s", path_.c_str(), aside.c_str(),
            ec.message().c_str());
        return false;
    }
    // The write-ahead log belongs to the old file; left in place it would be replayed into
    // the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!exists(path_ + suffix)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) {
            report(LogLevel::Error, "cannot move %s%s aside: %s", path_.c_str(), suffix, ec.message().c_str());
            return false;
        }
    }
    report(LogLevel::Error, "save store %s could not be used; moved it to %s and started a fresh store",
        path_.c_str(), aside.c_str());
    return true;
}

namespace {

TraceFields saveFields(const std::string& key, std::int64_t value) {
    return TraceFields().add("key", key).add("value", static_cast<long long>(value));
}

}  // namespace

void KeyValueStore::write(const std::string& key, std::int64_t value) {
    values_[key] = value;
    if (!db_ || readOnly_) return;
    // The trace brackets the commit, so a crash test knows which sets may be in flight.
    trace("save-begin", saveFields(key, value));
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        reportLost(key, value, sqlite3_errmsg(db_));
        checkBatchLost();
        return;
    }
    if (inTransaction_) {
        batched_.emplace_back(key, value);
        return;
    }
    trace("save-commit", saveFields(key, value));
    committed();
}

void KeyValueStore::committed() {
    if (checkpointer_) checkpointer_->request();
}

void KeyValueStore::waitForLogCopy() {
    if (checkpointer_) checkpointer_->waitUntilIdle();
}

void KeyValueStore::reportLost(const std::string& key, std::int64_t value, const char* error) {
    report(LogLevel::Error, "cannot save %s = %lld to %s: %s", key.c_str(), static_cast<long long>(value),
        path_.c_str(), error);
}

void KeyValueStore::checkBatchLost() {
    if (!inTransaction_ || !sqlite3_get_autocommit(db_)) return;
    inTransaction_ = false;
    const std::string error = sqlite3_errmsg(db_);
    for (const auto& [key, value] : batched_) reportLost(key, value, error.c_str());
    batched_.clear();
    batchErased_ = false;
}

void KeyValueStore::beginBatch() {
    if (batchDepth_++ > 0 || !db_ || readOnly_) return;
    // A transaction that cannot begin leaves each set committing on its own.
    inTransaction_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void KeyValueStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    commitBatch();
}

void KeyValueStore::commitBatch() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    std::vector<std::pair<std::string, std::int64_t>> sets = std::move(batched_);
    batched_.clear();
    const bool changed = !sets.empty() || batchErased_;
    batchErased_ = false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (const auto& [key, value] : sets) trace("save-commit", saveFields(key, value));
        // A batch that changed nothing (a menu built on a save that has it all) leaves the
        // log worker asleep.
        if (changed) committed();
        return;
    }
    const std::string error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : sets) reportLost(key, value, error.c_str());
}

KeyValueStore::Batch::Batch() : Batch(*getInstance()) {}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(&store) { store_->beginBatch(); }

KeyValueStore::Batch::~Batch() { store_->endBatch(); }

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second > INT_MAX) return INT_MAX;
    if (it->second < INT_MIN) return INT_MIN;
    return static_cast<int>(it->second);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { write(key, value); }

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second != 0;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { write(key, value ? 1 : 0); }

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValueStore::erase(const std::string& key) {
    values_.erase(key);
    if (!db_ || readOnly_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(remove_);
    sqlite3_reset(remove_);
    if (rc != SQLITE_DONE) {
        report(LogLevel::Error, "cannot erase %s from %s: %s", key.c_str(), path_.c_str(), sqlite3_errmsg(db_));
        checkBatchLost();
        return;
    }
    if (inTransaction_) {
        batchErased_ = true;
    } else {
        committed();
    }
}

}  // namespace bw
