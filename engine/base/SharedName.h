#pragma once
// Names kept once for every node that uses them (font files, picture files), so building or
// copying a node copies a pointer instead of a string.
#include <string>
#include <string_view>

namespace bw {

// The shared copy of `name`; it lives as long as the program (such names are few).
const std::string* sharedName(std::string_view name);

}  // namespace bw
