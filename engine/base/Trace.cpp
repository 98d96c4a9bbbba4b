/*
 * Turns engine events into JSON lines and sends them to a file, to a list in memory, or to both.
 * openFile() and setKeepEvents() choose the destinations and refresh an atomic flag, which lets
 * record() return early when there is none. record() builds its line before taking the lock, so
 * threads wait for each other only while storing it.
 */
#include "engine/base/Trace.h"

#include <type_traits>

#include "engine/base/JsonWriter.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace bw {
namespace {

// The mutex guards every member except `wanted`, which record() reads without it.
struct TraceState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool keepEvents = false;
    std::vector<TraceEvent> events;
    // A file is open or events are kept: otherwise an event's line is not even made (a run
    // without --trace records dozens of events on its way to the menu, a few us each).
    std::atomic<bool> wanted{false};

    // Call with the mutex held after changing `file` or `keepEvents`; a stale false would drop
    // events. Relaxed order is enough because record() looks at both again under the lock.
    void updateWanted() { wanted.store(file != nullptr || keepEvents, std::memory_order_relaxed); }
};

TraceState& state() {
    static TraceState s;
    return s;
}

}  // namespace

// Key and text are copied, so temporaries may be passed. Adding a key twice keeps both fields.
TraceFields& TraceFields::add(std::string_view k, std::string_view value) {
    fields_.push_back({std::string(k), std::string(value)});
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, double value) {
    fields_.push_back({std::string(k), value});
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, long long value) {
    fields_.push_back({std::string(k), value});
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, bool value) {
    fields_.push_back({std::string(k), value});
    return *this;
}

Trace* Trace::getInstance() {
    static Trace instance;
    return &instance;
}

bool Trace::openFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old file is closed first and stays closed even if the new one can't be opened.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.updateWanted();
    if (path.empty()) return true;
    std::error_code ec;  // a folder that does not exist yet is made
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    s.file = std::fopen(path.c_str(), "w");
    s.updateWanted();
    return s.file != nullptr;
}

void Trace::record(std::string_view kind, const TraceFields& fields) {
    if (!state().wanted.load(std::memory_order_relaxed)) return;
    // Read once, so the line and the kept event carry the same moment.
    double now = time();
    JsonWriter json;
    json.beginObject().key("t").number(now, "%.4f").key("kind").value(kind);
    for (const auto& field : fields.fields()) {
        json.key(field.key);
        std::visit(
            [&json](const auto& v) {
                // Doubles go through number(); text, whole numbers and booleans go through
                // value().
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
                    json.number(v);
                } else {
                    json.value(v);
                }
            },
            field.value);
    }
    std::string line = json.endObject().str();
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        // Both writes happen under one lock, so lines from two threads don't mix. The flush hands
        // each finished line to the system, so it survives a crash of the process.
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (s.keepEvents) s.events.push_back({now, std::string(kind), std::move(line)});
}

void Trace::setKeepEvents(bool keep) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keepEvents = keep;
    s.updateWanted();
    // Turning keeping off also drops what was kept so far.
    if (!keep) s.events.clear();
}

std::vector<TraceEvent> Trace::events() const {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads record.
    return s.events;
}

std::vector<TraceEvent> Trace::events(std::string_view kind) const {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<TraceEvent> out;
    for (const auto& e : s.events) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

// Empties only the list in memory; lines already in the file stay.
void Trace::clear() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.events.clear();
}

}  // namespace bw
