#include "engine/render/PictureHeaders.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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
    bool readable = false;  // false: listed, but its header could not be read
};

// The places a lookup tries, in FileUtils' order: each search path, then the resource root.
std::vector<std::string> lookupRoots() {
    const FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> roots = files->getSearchPaths();
    roots.push_back(files->getResourceRoot());
    return roots;
}

// `root` / `name` as fs::path writes it for a plain relative name.
std::string joined(const std::string& root, const std::string& name) {
    if (!root.empty() && root.back() == '/') return root + name;
    return root + "/" + name;
}

class HeaderPrefetch {
public:
    ~HeaderPrefetch() { clear(); }

    void start(std::vector<std::string> folders) {
        if (worker_.joinable()) return;
        clear();
        stopping_ = false;
        roots_ = lookupRoots();
        worker_ = std::thread([this, folders = std::move(folders)] { readAll(folders); });
    }

    bool find(const std::string& name, std::string& fullPath, PictureSize& size) {
        // Only plain relative names, looked up along the same paths the worker listed.
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
            name.find("./") != std::string::npos || name.find("//") != std::string::npos)
            return false;
        if (roots_.empty() || lookupRoots() != roots_) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t root = 0; root < roots_.size(); ++root) {
            if (!listed(root, name)) return false;  // this place was not listed (yet)
            std::string path = joined(roots_[root], name);
            auto it = sizes_.find(path);
            if (it == sizes_.end()) continue;  // not there: the lookup goes on to the next place
            if (!it->second.readable) return false;
            fullPath = std::move(path);
            size = it->second;
            return true;
        }
        return false;  // found nowhere: the caller's own lookup reports it
    }

    void wait() {
        if (worker_.joinable()) worker_.join();
    }

    void clear() {
        stopping_ = true;
        wait();
        std::lock_guard<std::mutex> lock(mutex_);
        sizes_.clear();
        listedFolders_.clear();
        roots_.clear();
    }

private:
    // True when the worker has listed the whole folder `name` lies in under root `root`.
    bool listed(size_t root, const std::string& name) const {
        for (const auto& [r, folder] : listedFolders_) {
            if (r == root && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
                name[folder.size()] == '/')
                return true;
        }
        return false;
    }

    void readAll(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) {
            if (folder.empty() || folder.find("..") != std::string::npos) continue;
            for (size_t root = 0; root < roots_.size(); ++root) {
                if (!readFolder(root, folder)) return;
            }
        }
    }

    // Lists `folder` under one root (a folder that is not there lists as empty); false when
    // stopped.
    bool readFolder(size_t root, const std::string& folder) {
        const std::string dir = joined(roots_[root], folder);
        std::error_code ec;
        bool complete = true;
        if (fs::is_directory(dir, ec)) {
            for (fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec), end;
                 it != end; it.increment(ec)) {
                if (ec) break;
                if (stopping_) return false;
                if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
                PictureSize size;
                std::string error;
                std::string path = dir + it->path().string().substr(dir.size());
                size.readable = readPngSize(path, size.width, size.height, error);
                std::lock_guard<std::mutex> lock(mutex_);
                sizes_.emplace(std::move(path), size);
            }
            complete = !ec;
        } else if (fs::exists(dir, ec)) {
            complete = false;  // a file of that name: leave such lookups to FileUtils
        }
        if (complete) {
            std::lock_guard<std::mutex> lock(mutex_);
            listedFolders_.emplace_back(root, folder);
        }
        return true;
    }

    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::vector<std::string> roots_;  // written before the worker starts, read-only after
    std::mutex mutex_;
    std::unordered_map<std::string, PictureSize> sizes_;          // by full path
    std::vector<std::pair<size_t, std::string>> listedFolders_;   // (root, folder) listed whole
};

HeaderPrefetch& headerPrefetch() {
    static HeaderPrefetch instance;
    return instance;
}

}  // namespace

void prefetchPictureHeaders(std::vector<std::string> folders) {
    static const bool registered = [] {
        registerReset("picture-headers", [] { headerPrefetch().clear(); });
        return true;
    }();
    (void)registered;
    headerPrefetch().start(std::move(folders));
}

bool prefetchedPicture(const std::string& name, std::string& fullPath, int& width, int& height) {
    PictureSize size;
    if (!headerPrefetch().find(name, fullPath, size)) return false;
    width = size.width;
    height = size.height;
    return true;
}

void waitForPrefetchedPictureHeaders() { headerPrefetch().wait(); }

void clearPrefetchedPictureHeaders() { headerPrefetch().clear(); }

}  // namespace bw
