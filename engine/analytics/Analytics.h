#pragma once
// The analytics sink: each event becomes one JSON line in analytics.jsonl in the save
// directory and an "analytics" trace event. Nothing leaves the machine. The lines are
// written by a thread of the sink's own, so an event costs a frame no file access.
#include "engine/base/Singleton.h"
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bw {

class Analytics : public Singleton<Analytics> {
public:
    // The process-wide sink. Its writer starts with it, and its file opens on the first event.
    Analytics();
    // Writes every event still queued, then stops the writer.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Records event `name` with one string parameter, as
    // {"t":<virtual time>,"event":name,"params":{paramName:paramValue}}. The trace event is
    // recorded at once; the line reaches the file shortly after.
    void logEvent(const std::string& name, const std::string& paramName, const std::string& paramValue);

    // Blocks until every event logged so far has been written (or has failed to be).
    void flush();

    // Full path of the events file.
    std::string path() const;

private:
    friend Singleton<Analytics>;
    void writeLoop();
    // Appends `lines` to the file, opening it first when needed. Writer thread (or the
    // caller's, when no writer could be started).
    void writeLines(const std::vector<std::string>& lines);
    bool ensureOpen();
    void reportFailure(const char* what);

    // Fixed at construction, so the writer reads no settings.
    const std::string path_;

    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<std::string> queued_;
    uint64_t logged_ = 0, done_ = 0;  // events queued and events written, ever
    bool stopping_ = false;
    std::thread writer_;

    // The writer's own.
    std::FILE* file_ = nullptr;
    bool failureLogged_ = false;
};

}  // namespace bw
