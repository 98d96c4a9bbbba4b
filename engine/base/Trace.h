#pragma once
// The event trace: one JSON line per event (virtual time, kind, details) for the driver's
// --trace file and for tests that check what went through the engine.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bw {

// Builds the details object of one trace line: TraceFields().add("path", p).add("loop", true).
class TraceFields {
public:
    TraceFields& add(std::string_view key, std::string_view value);
    TraceFields& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    TraceFields& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }
    TraceFields& add(std::string_view key, double value);
    TraceFields& add(std::string_view key, int value) { return add(key, static_cast<long long>(value)); }
    TraceFields& add(std::string_view key, long long value);  // every digit, beyond a double's 6
    TraceFields& add(std::string_view key, bool value);

    struct Field {
        std::string key;
        std::variant<std::string, double, long long, bool> value;
    };
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

struct TraceEvent {
    double time;
    std::string kind;
    std::string line;  // the whole JSON line
};

class Trace {
public:
    // The process-wide trace. It lives as long as the process (worker threads record into
    // it); resetWorld() clears it.
    static Trace* getInstance();

    // Starts writing lines to `path` (truncating it); empty stops file output.
    bool openFile(const std::string& path);
    // Records one event at the current virtual time. Thread-safe.
    void record(std::string_view kind, const TraceFields& fields = {});
    // The virtual clock events are stamped with (the Director sets it every frame).
    void setTime(double seconds) { time_.store(seconds, std::memory_order_relaxed); }
    double time() const { return time_.load(std::memory_order_relaxed); }

    // Whether events are also kept in memory for events() (the test harness turns this
    // on; a game session only writes them to the trace file, if any).
    void setKeepEvents(bool keep);

    // Every event recorded since the last clear while events are kept.
    std::vector<TraceEvent> events() const;
    std::vector<TraceEvent> events(std::string_view kind) const;
    void clear();

private:
    Trace() = default;
    std::atomic<double> time_{0};  // set on the main thread, read by recording threads
};

// Shorthand for Trace::getInstance()->record(kind, fields).
inline void trace(std::string_view kind, const TraceFields& fields = {}) {
    Trace::getInstance()->record(kind, fields);
}

}  // namespace bw
