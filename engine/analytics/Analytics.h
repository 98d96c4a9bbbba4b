#pragma once
// The analytics sink: each event becomes one JSON line in analytics.jsonl in the save
// directory and an "analytics" trace event. Nothing leaves the machine.
#include <cstdio>
#include <mutex>
#include <string>

namespace bw {

class Analytics {
public:
    // The process-wide sink (its file opens on the first event).
    static Analytics& getInstance();
    // Closes the process-wide sink; the next getInstance() makes a new one.
    static void destroyInstance();

    Analytics() = default;
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Records event `name` with one string parameter, as
    // {"t":<virtual time>,"event":name,"params":{paramName:paramValue}}.
    void logEvent(const std::string& name, const std::string& paramName, const std::string& paramValue);

    // Full path of the events file.
    std::string path() const;

private:
    bool ensureOpen();
    void reportFailure(const char* what);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool failureLogged_ = false;
};

}  // namespace bw
