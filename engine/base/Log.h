#pragma once
// One engine call for every log line: levels, printf-style formatting, a replaceable sink.
#include <functional>
#include <string>
#include <vector>

namespace bw {

enum class LogLevel { Debug, Info, Warn, Error };

// Writes one formatted line at `level` (to stderr unless a sink is installed).
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// Lines below this level are dropped (default Info; BRAWNLY_LOG=debug lowers it).
void setLogLevel(LogLevel level);

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// While alive, the lines logged on the thread that made it go into `lines` instead of being
// written, so work done on a worker thread can leave its lines to the thread that uses the
// result (and line order stays that of a run without the worker).
class LogToLines {
public:
    explicit LogToLines(std::vector<LogLine>& lines);
    ~LogToLines();
    LogToLines(const LogToLines&) = delete;
    LogToLines& operator=(const LogToLines&) = delete;

private:
    std::vector<LogLine>* previous_;
};

// Writes lines kept by LogToLines as log() writes them.
void writeLogLines(const std::vector<LogLine>& lines);

// Collects lines while alive instead of printing them; tests use it to silence and check
// the errors they expect.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines containing `needle`.
    int count(const std::string& needle) const;
    bool contains(const std::string& needle) const { return count(needle) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace bw
