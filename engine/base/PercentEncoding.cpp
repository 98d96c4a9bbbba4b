/*
 * Escapes a path byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "engine/base/PercentEncoding.h"

namespace bw {

std::string percentEncodedPath(std::string_view path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Unsigned, so bytes above 127 still give table indexes of 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace bw
