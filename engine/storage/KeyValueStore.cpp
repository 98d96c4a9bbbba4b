#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/app/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

namespace fs = std::filesystem;

namespace bw {
namespace {

constexpr const char* kFileName = "brawnly.db";

std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> instance;
    return instance;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<KeyValueStore>(saveDirectory());
        registerReset("KeyValueStore", &KeyValueStore::destroyInstance);
    }
    return *slot;
}

void KeyValueStore::destroyInstance() { instanceSlot().reset(); }

KeyValueStore::KeyValueStore(const std::string& directory)
    : path_((fs::path(directory) / kFileName).string()) {
    OpenResult result = open();
    if (result == OpenResult::Unusable) {
        close();
        if (moveAside()) result = open();
    }
    if (result != OpenResult::Ok) {
        close();
        values_.clear();
        log(LogLevel::Error, "save store %s is unavailable; progress of this run is kept in memory only",
            path_.c_str());
    }
}

KeyValueStore::~KeyValueStore() { close(); }

KeyValueStore::OpenResult KeyValueStore::open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        log(LogLevel::Error, "cannot open save store %s: %s", path_.c_str(),
            db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isDamage(rc) ? OpenResult::Unusable : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_, 2000);
    return checkSchemaAndLoad();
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
        log(LogLevel::Error, "cannot read save store %s (%s): %s", path_.c_str(), what, sqlite3_errmsg(db_));
        return isDamage(rc) ? OpenResult::Unusable : OpenResult::Unavailable;
    };

    std::string integrity;
    int rc = query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (integrity.empty()) integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    if (rc != SQLITE_OK) return failed(rc, "integrity check");
    if (integrity != "ok") {
        log(LogLevel::Error, "save store %s is damaged: %s", path_.c_str(), integrity.c_str());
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
        log(LogLevel::Error, "save store %s has no kv table (not a save file of this game)", path_.c_str());
        return OpenResult::Unusable;
    }
    if (hasKv) {
        // The key column must be the primary key, or a set could not replace the old row.
        bool keyIsPrimary = false;
        bool hasValue = false;
        rc = query("PRAGMA table_info(kv)", [&](sqlite3_stmt* s) {
            std::string column = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (column == "key" && sqlite3_column_int(s, 5) == 1) keyIsPrimary = true;
            if (column == "value") hasValue = true;
        });
        if (rc != SQLITE_OK) return failed(rc, "table layout");
        if (!keyIsPrimary || !hasValue) {
            log(LogLevel::Error, "save store %s has a kv table of another layout", path_.c_str());
            return OpenResult::Unusable;
        }
    }

    // A read-only file still shows the saved progress; each set then logs its failure.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly && hasKv) {
        log(LogLevel::Warn, "save store %s is read-only; changes of this run will not be saved", path_.c_str());
    } else {
        // Only a file known to be ours is changed. WAL with synchronous=FULL: each commit is
        // fsynced to the log before the set returns, so an acknowledged value survives both a
        // killed process and a power cut.
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "journal mode");
    }
    if (!hasKv) {
        rc = sqlite3_exec(db_, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "create table");
    }

    values_.clear();
    rc = query("SELECT key, value FROM kv", [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        if (!text) return;
        std::string key(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, 0));
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            log(LogLevel::Warn, "save store %s: value of %s is not an integer; ignored", path_.c_str(),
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

void KeyValueStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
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
        log(LogLevel::Error, "cannot move unreadable save store %s to %s: %s", path_.c_str(), aside.c_str(),
            ec.message().c_str());
        return false;
    }
    // The write-ahead log belongs to the old file; left in place it would be replayed into
    // the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!exists(path_ + suffix)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) {
            log(LogLevel::Error, "cannot move %s%s aside: %s", path_.c_str(), suffix, ec.message().c_str());
            return false;
        }
    }
    log(LogLevel::Error, "save store %s could not be used; moved it to %s and started a fresh store",
        path_.c_str(), aside.c_str());
    return true;
}

void KeyValueStore::write(const std::string& key, std::int64_t value) {
    values_[key] = value;
    if (!db_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        log(LogLevel::Error, "cannot save %s = %lld to %s: %s", key.c_str(), static_cast<long long>(value),
            path_.c_str(), sqlite3_errmsg(db_));
    }
}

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
    if (!db_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(remove_);
    sqlite3_reset(remove_);
    if (rc != SQLITE_DONE) {
        log(LogLevel::Error, "cannot erase %s from %s: %s", key.c_str(), path_.c_str(), sqlite3_errmsg(db_));
    }
}

}  // namespace bw
