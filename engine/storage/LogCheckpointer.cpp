#include "engine/storage/LogCheckpointer.h"

#include <sqlite3.h>

#include <utility>

#include "engine/base/Log.h"

namespace bw {

LogCheckpointer::LogCheckpointer(std::string path) : path_(std::move(path)) {}

LogCheckpointer::~LogCheckpointer() { finish(); }

void LogCheckpointer::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    pending_ = true;
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { run(); });
    } else {
        wake_.notify_one();
    }
}

void LogCheckpointer::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        pending_ = false;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    idle_.notify_all();
    // Said once, where the store closes (which copies the log itself), so that the line
    // comes at the same place in every run.
    if (!failure_.empty()) {
        log(LogLevel::Warn, "save store %s: copying its log beside the game failed (%s); its close copies it",
            path_.c_str(), failure_.c_str());
        failure_.clear();
    }
}

void LogCheckpointer::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (!pending_ && !busy_) || stopping_; });
}

void LogCheckpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (stopping_) break;
        pending_ = false;
        busy_ = true;
        lock.unlock();
        copy();
        lock.lock();
        busy_ = false;
        if (!pending_) idle_.notify_all();
    }
    lock.unlock();
    closeConnections();
}

namespace {

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

bool LogCheckpointer::openConnections() {
    for (sqlite3** db : {&copier_, &reader_}) {
        if (sqlite3_open_v2(path_.c_str(), db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            if (failure_.empty()) failure_ = *db ? sqlite3_errmsg(*db) : "cannot open the file";
            closeConnections();
            return false;
        }
    }
    // The copier syncs the log and the file as the main connection's checkpoint would; its
    // first read finds the file in WAL mode.
    if (!execute(copier_, "PRAGMA synchronous=NORMAL; PRAGMA schema_version")) {
        if (failure_.empty()) failure_ = sqlite3_errmsg(copier_);
        closeConnections();
        return false;
    }
    return true;
}

void LogCheckpointer::copy() {
    if (!copier_ && !openConnections()) return;
    if (!holdingSnapshot_) takeSnapshot();
    int logFrames = 0;
    int copiedFrames = 0;
    // Up to the snapshot held, which also tells whether the log has newer commits: only
    // then is the snapshot renewed. A snapshot taken of a log with nothing left to copy
    // would not keep the main connection appending.
    if (!checkpoint(logFrames, copiedFrames)) return;
    if (logFrames > copiedFrames) {
        releaseSnapshot();
        takeSnapshot();
        if (!checkpoint(logFrames, copiedFrames)) return;
    }
    // A full log is let go, so the next commit starts it over.
    if (logFrames >= kRestartFrames && copiedFrames == logFrames) releaseSnapshot();
}

bool LogCheckpointer::checkpoint(int& logFrames, int& copiedFrames) {
    const int rc = sqlite3_wal_checkpoint_v2(copier_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    // Busy: another connection is copying the log right now, which is as good.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
    if (failure_.empty()) failure_ = sqlite3_errmsg(copier_);
    return false;
}

void LogCheckpointer::takeSnapshot() {
    holdingSnapshot_ = execute(reader_, "BEGIN") && execute(reader_, "SELECT 1 FROM sqlite_master LIMIT 1");
    if (!holdingSnapshot_) releaseSnapshot();
}

void LogCheckpointer::releaseSnapshot() {
    if (reader_ && !sqlite3_get_autocommit(reader_)) execute(reader_, "COMMIT");
    holdingSnapshot_ = false;
}

void LogCheckpointer::closeConnections() {
    releaseSnapshot();
    for (sqlite3** db : {&reader_, &copier_}) {
        if (*db) sqlite3_close_v2(*db);
        *db = nullptr;
    }
}

}  // namespace bw
