/*
 * Formats log lines and passes each to one of three places: the calling thread's held list, the
 * installed sink, or stderr. log() drops lines below the minimum level, then looks at the
 * thread-local list, which needs no lock; otherwise write() takes the mutex that also guards
 * replacing the sink. LogToLines and LogCapture install themselves on construction and put back
 * what they found on destruction, so nested ones must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bw {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

LogLevel& minimumLevel() {
    // The environment is read once, on first use; setLogLevel() overrides what it gave.
    static LogLevel level = [] {
        const char* env = std::getenv("BRAWNLY_LOG");
        return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
    }();
    return level;
}

// Where this thread's lines go instead of the sink, while a LogToLines is alive.
thread_local std::vector<LogLine>* tHeldLines = nullptr;

void write(LogLevel level, const std::string& line) {
    // Held during the sink call as well, so lines from different threads do not overlap. A sink
    // must not log or replace the sink itself: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(logMutex());
    if (currentSink()) {
        currentSink()(level, line);
    } else {
        std::fprintf(stderr, "[brawnly %s] %s\n", logLevelName(level), line.c_str());
    }
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void log(LogLevel level, const char* format, ...) {
    if (level < minimumLevel()) return;
    char stackBuffer[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf() uses up `args`, so a second pass for a long line needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuffer) {
        line.assign(stackBuffer, static_cast<size_t>(n));
    } else {
        // `n` excludes the terminator: a 600-character line gets 601 bytes for the second pass,
        // then is cut back to 600.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    if (tHeldLines) {
        tHeldLines->push_back({level, std::move(line)});
        return;
    }
    write(level, line);
}

LogToLines::LogToLines(std::vector<LogLine>& lines) : previous_(tHeldLines) { tHeldLines = &lines; }

LogToLines::~LogToLines() { tHeldLines = previous_; }

void writeLogLines(const std::vector<LogLine>& lines) {
    for (const LogLine& line : lines) {
        // Replaying on a thread that is itself holding lines passes them to that holder. The level
        // is not tested again, as log() did so before keeping them.
        if (tHeldLines) {
            tHeldLines->push_back(line);
        } else {
            write(line.level, line.text);
        }
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setLogLevel(LogLevel level) { minimumLevel() = level; }

LogCapture::LogCapture() {
    previous_ = setLogSink([this](LogLevel level, const std::string& line) {
        lines_.push_back(std::string(logLevelName(level)) + ": " + line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

int LogCapture::count(const std::string& needle) const {
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (const auto& line : lines_) n += line.find(needle) != std::string::npos;
    return n;
}

}  // namespace bw
