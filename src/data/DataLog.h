#pragma once
// Log lines kept in order until the main thread writes them: a data file may be read on
// another thread, and its lines must come out where and in the order they always have.
#include <string>
#include <vector>

#include "engine/base/Log.h"

class DataLog {
public:
    struct Line {
        bw::LogLevel level;
        std::string text;
    };

    void add(bw::LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Writes every line through the engine's log, in order.
    void write() const;
    const std::vector<Line>& lines() const { return lines_; }

private:
    std::vector<Line> lines_;
};
