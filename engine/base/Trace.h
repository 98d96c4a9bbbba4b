#pragma once
// The event trace: one JSON line per event (virtual time, kind, details) for the driver's
// --trace file and for tests that check what went through the engine.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Builds the details object of one trace line: TraceFields().add("path", p).add("loop", true).
class TraceFields {
public:
    TraceFields& add(std::string_view key, std::string_view value);
    TraceFields& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    TraceFields& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }
    TraceFields& add(std::string_view key, double value);
    TraceFields& add(std::string_view key, int value) { return add(key, static_cast<double>(value)); }
    TraceFields& add(std::string_view key, bool value);
    // The fields as the inside of a JSON object ("\"a\":1,\"b\":\"x\"").
    const std::string& body() const { return body_; }

private:
    void key(std::string_view k);
    std::string body_;
};

struct TraceEvent {
    double time;
    std::string kind;
    std::string line;  // the whole JSON line
};

class Trace {
public:
    static Trace& getInstance();

    // Starts writing lines to `path` (truncating it); empty stops file output.
    bool openFile(const std::string& path);
    // Records one event at the current virtual time. Thread-safe.
    void record(std::string_view kind, const TraceFields& fields = {});
    // The virtual clock events are stamped with (the Director sets it every frame).
    void setTime(double seconds) { time_ = seconds; }
    double time() const { return time_; }

    // Every event recorded since the last clear (kept in memory for tests).
    std::vector<TraceEvent> events() const;
    std::vector<TraceEvent> events(std::string_view kind) const;
    void clear();

private:
    Trace() = default;
    double time_ = 0;
};

// Quotes and escapes text as a JSON string.
std::string jsonQuote(std::string_view text);

// Shorthand for Trace::getInstance().record(kind, fields).
inline void trace(std::string_view kind, const TraceFields& fields = {}) {
    Trace::getInstance().record(kind, fields);
}

}  // namespace bw
