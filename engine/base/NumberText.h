#pragma once
// Numbers typed by people (flags, script commands), read strictly: the whole text must be
// the number, in plain decimal (no hex, no leading plus or spaces, no inf or nan), and
// inside [min, max]. Anything else is refused rather than wrapped or clamped.
#include <optional>
#include <string_view>

namespace bw {

std::optional<long long> parseInteger(std::string_view text, long long min, long long max);
std::optional<double> parseDecimal(std::string_view text, double min, double max);

}  // namespace bw
