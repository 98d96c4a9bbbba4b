/*
 * Works on the URL's text alone; only fileUrl asks the system for anything, to make a path
 * absolute. isLocalUrl relies on urlScheme to reject malformed schemes, while redactUrl looks only
 * for "://". Both end the authority at the first '/', '?' or '#' and its user part at the last
 * '@'.
 */
#include "engine/net/Url.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/base/PercentEncoding.h"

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

std::string fileUrl(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string text = ec ? path : absolute.lexically_normal().string();
    return "file://" + percentEncodedPath(text);
}

bool isLocalUrl(std::string_view url) {
    std::string scheme = urlScheme(url);
    if (scheme == "file") return true;
    if (scheme != "http" && scheme != "https") return false;
    // The find cannot fail here: a non-empty scheme means "://" is present.
    size_t start = url.find("://") + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        size_t close = host.find(']');
        // The brackets stay on for the "[::1]" comparison; an unclosed one leaves an empty host,
        // which is not local.
        host = close == std::string_view::npos ? std::string_view{} : host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::string lower;
    for (char c : host) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "localhost" || lower == "[::1]") return true;
    // 127.a.b.c: four dotted decimal parts, the first 127.
    if (lower.rfind("127.", 0) != 0) return false;
    int parts = 2, digits = 0;  // "127" and the part being read
    for (size_t i = 4; i < lower.size(); ++i) {
        if (lower[i] == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(lower[i])) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

}  // namespace bw
