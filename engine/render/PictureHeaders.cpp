#include "engine/render/PictureHeaders.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/base/FileUtils.h"
#include "engine/base/World.h"
#include "engine/render/PngFile.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

struct PictureSize {
    int width = 0;
    int height = 0;
};

class HeaderPrefetch {
public:
    ~HeaderPrefetch() { clear(); }

    // `dirs` are real directories; the worker shares no state with FileUtils.
    void start(std::vector<std::string> dirs) {
        if (worker_.joinable()) return;
        stopping_ = false;
        worker_ = std::thread([this, dirs = std::move(dirs)] { readAll(dirs); });
    }

    bool find(const std::string& fullPath, PictureSize& size) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = sizes_.find(fullPath);
        if (it == sizes_.end()) return false;
        size = it->second;
        return true;
    }

    void wait() {
        if (worker_.joinable()) worker_.join();
    }

    void clear() {
        stopping_ = true;
        wait();
        std::lock_guard<std::mutex> lock(mutex_);
        sizes_.clear();
    }

private:
    void readAll(const std::vector<std::string>& dirs) {
        for (const std::string& dir : dirs) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                if (stopping_) return;
                if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
                std::string path = it->path().string();
                PictureSize size;
                std::string error;
                if (!readPngSize(path, size.width, size.height, error)) continue;
                std::lock_guard<std::mutex> lock(mutex_);
                sizes_.emplace(std::move(path), size);
            }
        }
    }

    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::unordered_map<std::string, PictureSize> sizes_;
};

HeaderPrefetch& headerPrefetch() {
    static HeaderPrefetch instance;
    return instance;
}

// Where each folder lies along the search paths, in the order fullPathForFilename looks.
// Paths keep its form (`dir / name`), so the worker's keys are the paths it returns.
std::vector<std::string> resolveFolders(const std::vector<std::string>& folders) {
    const FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> roots = files->getSearchPaths();
    roots.push_back(files->getResourceRoot());
    std::vector<std::string> dirs;
    for (const std::string& folder : folders) {
        if (folder.find("..") != std::string::npos) continue;  // content names stay inside
        for (const std::string& root : roots) {
            std::error_code ec;
            fs::path dir = fs::path(root) / folder;
            if (fs::is_directory(dir, ec)) dirs.push_back(dir.string());
        }
    }
    return dirs;
}

}  // namespace

void prefetchPictureHeaders(std::vector<std::string> folders) {
    static const bool registered = [] {
        registerReset("picture-headers", [] { headerPrefetch().clear(); });
        return true;
    }();
    (void)registered;
    headerPrefetch().start(resolveFolders(folders));
}

bool prefetchedPictureSize(const std::string& fullPath, int& width, int& height) {
    PictureSize size;
    if (!headerPrefetch().find(fullPath, size)) return false;
    width = size.width;
    height = size.height;
    return true;
}

void waitForPrefetchedPictureHeaders() { headerPrefetch().wait(); }

void clearPrefetchedPictureHeaders() { headerPrefetch().clear(); }

}  // namespace bw
