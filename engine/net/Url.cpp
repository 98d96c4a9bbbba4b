#include "engine/net/Url.h"

#include <cctype>

namespace bw {

std::string urlScheme(std::string_view url) {
    size_t end = url.find("://");
    if (end == std::string_view::npos || end == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < end; ++i) {
        unsigned char ch = static_cast<unsigned char>(url[i]);
        bool ok = std::isalpha(ch) || (i > 0 && (std::isdigit(ch) || ch == '+' || ch == '-' || ch == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(ch)));
    }
    return scheme;
}

std::string redactUrl(std::string_view url) {
    size_t marker = url.find("://");
    if (marker == std::string_view::npos) return std::string(url);
    size_t start = marker + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string_view::npos) end = url.size();
    size_t at = url.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, start));
    out += url.substr(start + at + 1);
    return out;
}

}  // namespace bw
