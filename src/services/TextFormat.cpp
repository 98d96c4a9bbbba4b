#include "services/TextFormat.h"

#include <cstdio>
#include <cstring>

namespace {

bool isFlag(char c) { return std::strchr("-+ #0", c) != nullptr; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of an integer conversion ("%d", "%-3d", "%.2i") starting at text[at], or 0 when
// none starts there. Widths and precisions are kept to two digits so output stays short.
size_t integerConversionLength(const std::string& text, size_t at) {
    size_t i = at + 1;
    while (i < text.size() && isFlag(text[i])) ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]) && digits < 3) ++i, ++digits;
    if (digits > 2) return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits = 0;
        while (i < text.size() && isDigit(text[i]) && digits < 3) ++i, ++digits;
        if (digits > 2) return 0;
    }
    if (i < text.size() && (text[i] == 'd' || text[i] == 'i')) return i + 1 - at;
    return 0;
}

}  // namespace

std::string formatWithInteger(const std::string& text, int n) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t length = integerConversionLength(text, i);
        if (length == 0) {
            out += c;  // not an integer conversion: kept as written
            ++i;
            continue;
        }
        // The conversion alone, checked above, is the whole format: safe to give printf.
        std::string conversion = text.substr(i, length);
        char buffer[128];
        int written = std::snprintf(buffer, sizeof buffer, conversion.c_str(), n);
        if (written > 0) out.append(buffer, static_cast<size_t>(written) < sizeof buffer ? written : sizeof buffer - 1);
        i += length;
    }
    return out;
}
