#pragma once
// Small URL helpers for the HTTP client: the scheme, a form safe for logs, file URLs, and
// whether a URL stays on this machine.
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

// True for URLs served by this machine: file://, and http(s) to localhost, 127.0.0.0/8 or
// [::1]. Such transfers finish in moments, so virtual-time runs wait for them.
bool isLocalUrl(std::string_view url);

}  // namespace bw
