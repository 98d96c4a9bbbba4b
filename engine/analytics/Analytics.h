#pragma once
// The analytics sink: each event becomes one JSON line in analytics.jsonl in the save
// directory and an "analytics" trace event. Nothing leaves the machine.
#include "engine/base/Singleton.h"
#include <cstdio>
#include <mutex>
#include <string>

namespace bw {

class Analytics : public Singleton<Analytics> {
public:
    // The process-wide sink (its file opens on the first event).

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
    friend Singleton<Analytics>;
    bool ensureOpen();
    void reportFailure(const char* what);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool failureLogged_ = false;
};

}  // namespace bw
