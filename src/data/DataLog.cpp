/*
 * Formats log lines at once but holds them until write is called.
 */
#include "data/DataLog.h"

#include <cstdarg>
#include <cstdio>

void DataLog::add(bw::LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf only measures and uses up `args`, so the second pass, which writes the
    // text, needs its own copy.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    lines_.push_back({level, std::move(text)});
}

void DataLog::write() const {
    for (const Line& line : lines_) bw::log(line.level, "%s", line.text.c_str());
}
