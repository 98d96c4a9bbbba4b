#pragma once
// Small URL helpers for the HTTP client: the scheme, a form safe for logs, and file URLs.
#include <string>
#include <string_view>

namespace bw {

// The URL's scheme in lower case ("https"), or empty when it has none or a malformed one.
std::string urlScheme(std::string_view url);

// The URL without a user[:password]@ part, for logs and the trace; other text unchanged.
std::string redactUrl(std::string_view url);

// The file:// URL of a local path: made absolute, each byte that is not a letter, digit,
// '/', '-', '.', '_' or '~' percent-encoded (so spaces, '#' and '%' survive).
std::string fileUrl(const std::string& path);

}  // namespace bw
