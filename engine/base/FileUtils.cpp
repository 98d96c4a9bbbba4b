/*
 * Turns content names into real paths and moves whole files between disk and strings. A resource
 * root is chosen on construction, and relative search paths are joined to it as they are added, so
 * a later change of root does not move those already in the list. Lookups walk the list in order
 * and try the root last. getStringFromFile() goes through readFile() to readFileInto(), which does
 * the actual reading.
 */
#include "engine/base/FileUtils.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace bw {

std::string findResourceRoot(const std::string& binaryDir, const std::string& fallback) {
    std::error_code ec;
    fs::path dir = binaryDir;
    for (int level = 0; level <= 4 && !dir.empty(); ++level) {
        if (fs::is_directory(dir / "res", ec) && fs::is_directory(dir / "data", ec)) return dir.string();
        // A bare relative name has no parent, and the filesystem root is its own parent; either
        // ends the climb.
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return fallback;
}

FileUtils::FileUtils() {
    if (const char* env = std::getenv("BRAWNLY_ROOT"); env && *env) {
        root_ = env;
        return;
    }
    // Trailing slashes are stripped below because parent_path() of "/a/b/" is "/a/b", which would
    // spend one of the climb's levels on the same folder.
    std::string binaryDir;
    if (char* base = SDL_GetBasePath()) {
        binaryDir = base;
        SDL_free(base);
    }
    while (binaryDir.size() > 1 && binaryDir.back() == '/') binaryDir.pop_back();
    root_ = findResourceRoot(binaryDir, BRAWNLY_SOURCE_DIR);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = fs::path(path).is_absolute() ? path : (fs::path(root_) / path).string();
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), full);
    } else {
        searchPaths_.push_back(full);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    fs::path p(name);
    // Whole segments are compared, so "a/../b" is refused but "a..b" is not. The check comes
    // before the absolute case and so covers absolute names too.
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    std::error_code ec;
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        fs::path candidate = fs::path(dir) / p;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    fs::path candidate = fs::path(root_) / p;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
    return {};
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log(LogLevel::Error, "file not found: %s", name.c_str());
        return std::nullopt;
    }
    auto bytes = readFile(path);
    if (!bytes) log(LogLevel::Error, "cannot read file: %s", path.c_str());
    return bytes;
}

bool readFileInto(const std::string& path, std::string& buffer, size_t& length, size_t spare) {
    length = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Stays 0 when the size is unknown or reported as zero, which makes the loop read until read()
    // returns 0.
    const size_t hint = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    if (buffer.size() < hint + spare) buffer.resize(hint + spare);
    bool good = true;
    // Up to the size the file had when opened; a file without a size, to its end.
    while (hint == 0 || length < hint) {
        // Only the unknown-size case grows here, as a known size already has its room. One free
        // byte is the minimum, since a read into no room would return 0 and look like the end.
        // With an empty buffer and no spare it becomes 4096 bytes, then 8192 once those are full.
        if (buffer.size() < length + spare + 1) buffer.resize(std::max(2 * buffer.size(), length + spare + 4096));
        const size_t room = (hint > 0 ? hint : buffer.size() - spare) - length;
        const ssize_t n = ::read(fd, buffer.data() + length, room);
        if (n > 0) {
            length += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // An interrupted read is simply tried again; other errors end the loop, with `length`
            // at what was read so far.
            good = false;
            break;
        }
    }
    ::close(fd);
    if (buffer.size() < length + spare) buffer.resize(length + spare);
    return good;
}

std::optional<std::string> readFile(const std::string& path) {
    std::string bytes;
    size_t length = 0;
    if (!readFileInto(path, bytes, length)) return std::nullopt;
    bytes.resize(length);
    return bytes;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::path p(path);
    // An error here is not checked, because opening the file below fails if its folder is still
    // missing.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace bw
