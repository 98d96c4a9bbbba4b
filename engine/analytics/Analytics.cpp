#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/Trace.h"

namespace bw {
Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

std::string Analytics::path() const {
    return (std::filesystem::path(saveDirectory()) / "analytics.jsonl").string();
}

void Analytics::logEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    const double time = Trace::getInstance()->time();
    trace("analytics", TraceFields().add("event", name).add("param", paramName).add("value", paramValue));

    JsonWriter json;
    json.beginObject().key("t").number(time, "%.4f").key("event").value(name);
    json.key("params").beginObject().key(paramName).value(paramValue).endObject();
    std::string line = json.endObject().str() + "\n";

    std::lock_guard<std::mutex> lock(mutex_);
    if (!ensureOpen()) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        reportFailure("write");
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool Analytics::ensureOpen() {
    if (file_) return true;
    // Retried on every event, so a directory that becomes writable later is used then.
    file_ = std::fopen(path().c_str(), "a");
    if (!file_) reportFailure("open");
    return file_ != nullptr;
}

void Analytics::reportFailure(const char* what) {
    const int error = errno;
    if (failureLogged_) return;
    failureLogged_ = true;
    log(LogLevel::Error, "cannot %s analytics file %s: %s; events go to the trace only", what,
        path().c_str(), std::strerror(error));
}

}  // namespace bw
