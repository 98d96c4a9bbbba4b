#include "engine/base/Trace.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace bw {
namespace {

struct TraceState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool keepEvents = false;
    std::vector<TraceEvent> events;
};

TraceState& state() {
    static TraceState s;
    return s;
}

}  // namespace

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (unsigned char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(ch));
                }
        }
    }
    out.push_back('"');
    return out;
}

void TraceFields::key(std::string_view k) {
    if (!body_.empty()) body_.push_back(',');
    body_ += jsonQuote(k);
    body_.push_back(':');
}

TraceFields& TraceFields::add(std::string_view k, std::string_view value) {
    key(k);
    body_ += jsonQuote(value);
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, double value) {
    key(k);
    if (!std::isfinite(value)) {
        body_ += "null";
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", value);
        body_ += buf;
    }
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, long long value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

TraceFields& TraceFields::add(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

Trace* Trace::getInstance() {
    static Trace instance;
    return &instance;
}

bool Trace::openFile(const std::string& path) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    std::error_code ec;  // a folder that does not exist yet is made
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Trace::record(std::string_view kind, const TraceFields& fields) {
    double now = time();
    char timeText[32];
    std::snprintf(timeText, sizeof timeText, "%.4f", now);
    std::string line = "{\"t\":";
    line += timeText;
    line += ",\"kind\":" + jsonQuote(kind);
    if (!fields.body().empty()) line += "," + fields.body();
    line += "}";
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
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
    if (!keep) s.events.clear();
}

std::vector<TraceEvent> Trace::events() const {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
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

void Trace::clear() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.events.clear();
}

}  // namespace bw
