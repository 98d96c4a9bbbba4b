#include "engine/net/FileUrlReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace bw {
namespace {

constexpr const char* kMalformed = "URL using bad/illegal format or missing URL";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The URL's path as written (bytes above 127 percent-encoded), without host, query and
// fragment; false when the URL is malformed.
bool rawPathOf(std::string_view url, std::string& path) {
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;  // spaces and control bytes are never in a URL
    }
    size_t marker = url.find("://");
    if (marker == std::string_view::npos) return false;
    std::string_view rest = url.substr(marker + 3);
    if (startsWithNoCase(rest, "localhost/") || startsWithNoCase(rest, "127.0.0.1/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return false;  // another machine's files
    rest = rest.substr(0, rest.find_first_of("?#"));
    static const char* const kHex = "0123456789abcdef";
    path.clear();
    for (unsigned char c : rest) {
        if (c < 0x80) {
            path += static_cast<char>(c);
        } else {
            path += '%';
            path += kHex[c >> 4];
            path += kHex[c & 15];
        }
    }
    return true;
}

// Removes "." and ".." segments from an absolute path; ".." never climbs above the root.
std::string withoutDotSegments(std::string_view in) {
    std::string out;
    auto dropLastSegment = [&out] { out.erase(std::min(out.rfind('/'), out.size())); };
    while (!in.empty()) {
        if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.remove_prefix(3);
            dropLastSegment();
        } else if (in == "/..") {
            in = "/";
            dropLastSegment();
        } else {
            size_t next = std::min(in.find('/', 1), in.size());
            out += in.substr(0, next);
            in.remove_prefix(next);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes %XX escapes (a '%' not followed by two hex digits stays); false for %00.
bool percentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        int hi = 0, lo = 0;
        if (in[i] == '%' && i + 2 < in.size() && (hi = hexValue(in[i + 1])) >= 0 && (lo = hexValue(in[i + 2])) >= 0) {
            char byte = static_cast<char>(hi * 16 + lo);
            if (byte == '\0') return false;
            out += byte;
            i += 2;
        } else {
            out += in[i];
        }
    }
    return true;
}

}  // namespace

long fileUrlSize(const std::string& url) {
    std::string raw, path;
    if (!rawPathOf(url, raw) || !percentDecode(raw = withoutDotSegments(raw), path)) return -1;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long>(info.st_size);
}

FileReadStatus readFileUrl(const std::string& url, long maxBodyBytes, std::vector<char>& body, std::string& error) {
    body.clear();
    std::string raw, path;
    if (!rawPathOf(url, raw) || !percentDecode(raw = withoutDotSegments(raw), path)) {
        error = kMalformed;
        return FileReadStatus::Failed;
    }
    // Non-blocking, so a named pipe cannot hold the transfer thread; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "Couldn't open file " + raw;
        return FileReadStatus::Failed;
    }
    struct stat info {};
    FileReadStatus status = FileReadStatus::Ok;
    if (::fstat(fd, &info) != 0) {
        error = "Couldn't open file " + raw;
        status = FileReadStatus::Failed;
    } else if (S_ISDIR(info.st_mode)) {
        error = path + " is a directory, not a file";
        status = FileReadStatus::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
        status = FileReadStatus::Failed;
    } else if (maxBodyBytes > 0 && info.st_size > maxBodyBytes) {
        status = FileReadStatus::TooLarge;
    } else {
        // Read straight into the body: no staging buffer, no second copy. The spare byte
        // lets the read that finds the end run without growing the body.
        body.resize(static_cast<size_t>(info.st_size) + 1);
        size_t used = 0;
        for (;;) {
            if (used == body.size()) body.resize(body.size() + 64 * 1024);
            ssize_t got = ::read(fd, body.data() + used, body.size() - used);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = "Couldn't read file " + raw + ": " + std::strerror(errno);
                status = FileReadStatus::Failed;
                break;
            }
            if (got == 0) break;
            used += static_cast<size_t>(got);
            if (maxBodyBytes > 0 && used > static_cast<size_t>(maxBodyBytes)) {
                status = FileReadStatus::TooLarge;  // the file grew while being read
                break;
            }
        }
        body.resize(used);
    }
    ::close(fd);
    if (status != FileReadStatus::Ok) body.clear();
    return status;
}

}  // namespace bw
