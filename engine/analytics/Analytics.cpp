/*
 * Turns each event into a trace record and one JSON line, and passes the line through a queue to a
 * writer thread that appends it to a file. The mutex guards the queue, the two counters and the
 * stop flag, while the file handle is left to the thread that writes. Comparing the counters is
 * how a flush knows that its events have been dealt with.
 */
#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/Trace.h"

namespace bw {

Analytics::Analytics() : path_((std::filesystem::path(saveDirectory()) / "analytics.jsonl").string()) {
    try {
        // Started in the body, when every member is initialised; file_ and failureLogged_ are
        // declared after writer_ and the thread uses both.
        writer_ = std::thread([this] { writeLoop(); });
    } catch (const std::system_error& e) {
        // Without a thread the events are written where they are logged, as they come.
        log(LogLevel::Warn, "analytics: no writer thread (%s); events are written as they come", e.what());
    }
}

// The writer drains the queue before it returns, and the join comes before the fclose because
// file_ has no lock of its own.
Analytics::~Analytics() {
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    if (file_) std::fclose(file_);
}

std::string Analytics::path() const { return path_; }

void Analytics::logEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    const double time = Trace::getInstance()->time();
    trace("analytics", TraceFields().add("event", name).add("param", paramName).add("value", paramValue));

    JsonWriter json;
    json.beginObject().key("t").number(time, "%.4f").key("event").value(name);
    json.key("params").beginObject().key(paramName).value(paramValue).endObject();
    std::string line = json.endObject().str() + "\n";

    if (!writer_.joinable()) {
        // With no writer thread, the lock keeps callers from using file_ at the same time, and
        // both counters move together so flush() returns at once.
        std::lock_guard<std::mutex> lock(mutex_);
        writeLines({std::move(line)});
        ++logged_;
        ++done_;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(line));
        ++logged_;
    }
    wake_.notify_one();
}

// Waits for a snapshot of the count: with 5 logged and 3 done it returns once done_ reaches 5, and
// events logged meanwhile do not extend the wait.
void Analytics::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = logged_;
    written_.wait(lock, [&] { return done_ >= target; });
}

void Analytics::writeLoop() {
    std::vector<std::string> batch;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;  // stopping, and nothing is left to write
        batch.swap(queued_);
        // File access happens unlocked, so logEvent() can go on queueing during a slow write.
        lock.unlock();
        writeLines(batch);
        lock.lock();
        // Lines that could not be written count too; otherwise flush() would wait forever on an
        // unwritable file.
        done_ += batch.size();
        batch.clear();
        written_.notify_all();
    }
}

void Analytics::writeLines(const std::vector<std::string>& lines) {
    if (!ensureOpen()) return;
    for (const std::string& line : lines) {
        if (std::fputs(line.c_str(), file_) < 0) break;
    }
    // One flush per batch: a burst of events costs one write.
    if (std::ferror(file_) || std::fflush(file_) != 0) {
        reportFailure("write");
        // Closing drops the stream's error state, and the next batch opens the file afresh.
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool Analytics::ensureOpen() {
    if (file_) return true;
    // Retried on every batch, so a directory that becomes writable later is used then.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) reportFailure("open");
    return file_ != nullptr;
}

void Analytics::reportFailure(const char* what) {
    // Saved first, since logging may overwrite errno.
    const int error = errno;
    if (failureLogged_) return;
    failureLogged_ = true;
    log(LogLevel::Error, "cannot %s analytics file %s: %s; events go to the trace only", what, path_.c_str(),
        std::strerror(error));
}

}  // namespace bw
