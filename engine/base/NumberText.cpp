/*
 * Parses with std::from_chars, which ignores the locale, and accepts a value only if it used up
 * the whole text and lies within the bounds.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>

namespace bw {

std::optional<long long> parseInteger(std::string_view text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // Overflow shows up in `error`; a text such as "12x" parses as 12 but leaves `stop` short of
    // the end.
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(std::string_view text, double min, double max) {
    // from_chars would read "inf" and "nan"; a typed number starts with a digit, a sign
    // or a point.
    if (text.empty()) return std::nullopt;
    // Looks past a minus sign, so "-inf" is refused by its 'i'; a lone "-" is refused as itself.
    const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
    if (!(first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace bw
