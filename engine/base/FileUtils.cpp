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

std::optional<std::string> readFile(const std::string& path) {
    // One read into a string of the file's size: no stream buffers, no second copy.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    bool good = true;
    for (;;) {
        if (got == bytes.size()) {
            // At the size the file had (or none known): a small read tells its end from more.
            char probe[4096];
            const ssize_t n = ::read(fd, probe, sizeof probe);
            if (n > 0) {
                bytes.append(probe, static_cast<size_t>(n));
                got += static_cast<size_t>(n);
                bytes.resize(got + std::max<size_t>(got, sizeof probe));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            good = n == 0;
            break;
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            good = false;
            break;
        }
    }
    ::close(fd);
    if (!good) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace bw
