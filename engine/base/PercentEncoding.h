#pragma once
// Paths written into URIs (file:// URLs, SQLite's file: URIs): letters, digits and
// '/', '-', '.', '_', '~' as they are, every other byte percent-encoded, so spaces, '#',
// '?' and '%' in a folder name survive.
#include <string>
#include <string_view>

namespace bw {

std::string percentEncodedPath(std::string_view path);

}  // namespace bw
