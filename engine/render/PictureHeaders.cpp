#include "engine/render/PictureHeaders.h"

#include <algorithm>
#include <atomic>
#include <deque>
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
        listed_.assign(roots_.size(), {});
        worker_ = std::thread([this, folders = std::move(folders)] { readAll(folders); });
    }

    bool find(const std::string& name, std::string& fullPath, PictureSize& size) {
        // Only plain relative names in a folder, looked up along the same paths the worker
        // listed.
        const size_t slash = name.rfind('/');
        if (name.empty() || slash == std::string::npos || name.front() == '/' ||
            name.find("..") != std::string::npos || name.find("./") != std::string::npos ||
            name.find("//") != std::string::npos)
            return false;
        if (roots_.empty() || lookupRoots() != roots_) return false;
        const std::string folder = name.substr(0, slash);
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t root = 0; root < roots_.size(); ++root) {
            const Known known = knownFolder(root, folder);
            if (known == Known::No) return false;  // this place was not listed (yet)
            if (known == Known::Absent) continue;  // no such folder here: on to the next place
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
        listed_.clear();
        roots_.clear();
    }

private:
    // Folders listed whole under one root (relative names), each with its subfolders' names.
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;
    enum class Known { No, Absent, Listed };
    // Deeper than this, a folder is left to FileUtils (a loop of folder links ends here).
    static constexpr int kMaxDepth = 16;

    // What the worker knows of `folder` under root `root`: listed whole, not there (a
    // folder above it was listed without it), or not (yet) known.
    Known knownFolder(size_t root, const std::string& folder) const {
        const Listing& listing = listed_[root];
        size_t end = folder.find('/');
        auto it = listing.find(folder.substr(0, end));
        if (it == listing.end()) return Known::No;
        while (end != std::string::npos) {
            const size_t next = folder.find('/', end + 1);
            const std::string child = folder.substr(end + 1, next == std::string::npos ? next : next - end - 1);
            if (std::find(it->second.begin(), it->second.end(), child) == it->second.end()) return Known::Absent;
            it = listing.find(folder.substr(0, next));
            if (it == listing.end()) return Known::No;
            end = next;
        }
        return Known::Listed;
    }

    void readAll(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) {
            if (folder.empty() || folder.find("..") != std::string::npos) continue;
            for (size_t root = 0; root < roots_.size(); ++root) {
                if (!readTree(root, folder)) return;
            }
        }
    }

    // Lists `top` under one root folder by folder, breadth first, so that each folder's
    // pictures are known as soon as that folder is read rather than once the whole tree is.
    // A top folder that is not there lists as empty. False when stopped.
    bool readTree(size_t root, const std::string& top) {
        std::deque<std::pair<std::string, int>> queue{{top, 0}};
        while (!queue.empty()) {
            auto [folder, depth] = std::move(queue.front());
            queue.pop_front();
            const std::string dir = joined(roots_[root], folder);
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) {
                // A file of that name leaves such lookups to FileUtils.
                if (folder == top && !fs::exists(dir, ec) && !ec) markListed(root, folder, {});
                continue;
            }
            std::vector<std::string> subfolders;
            bool complete = true;
            for (fs::directory_iterator it(dir, ec), end; it != end && !ec; it.increment(ec)) {
                if (stopping_) return false;
                const std::string entry = it->path().filename().string();
                if (it->is_directory(ec)) {
                    subfolders.push_back(entry);
                    continue;
                }
                if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
                PictureSize size;
                std::string error;
                std::string path = dir + "/" + entry;
                size.readable = readPngSize(path, size.width, size.height, error);
                std::lock_guard<std::mutex> lock(mutex_);
                sizes_.emplace(std::move(path), size);
            }
            if (ec) complete = false;
            std::sort(subfolders.begin(), subfolders.end());
            if (depth < kMaxDepth) {
                for (const std::string& sub : subfolders) queue.emplace_back(folder + "/" + sub, depth + 1);
            }
            if (complete) markListed(root, folder, std::move(subfolders));
        }
        return true;
    }

    void markListed(size_t root, const std::string& folder, std::vector<std::string> subfolders) {
        std::lock_guard<std::mutex> lock(mutex_);
        listed_[root].emplace(folder, std::move(subfolders));
    }

    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::vector<std::string> roots_;  // written before the worker starts, read-only after
    std::mutex mutex_;
    std::unordered_map<std::string, PictureSize> sizes_;  // by full path
    std::vector<Listing> listed_;                          // per root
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
