#pragma once
// File access through an ordered list of search paths, as content names are relative
// ("csb/GameScene.csb", "sound/on.wav").
#include "engine/base/Singleton.h"
#include <optional>
#include <string>
#include <vector>

namespace bw {

class FileUtils : public Singleton<FileUtils> {
public:

    // Appends a directory to the search list (relative ones are taken from the resource root).
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // The directory relative search paths hang from: BRAWNLY_ROOT when set, else the nearest
    // folder holding res/ and data/ at or above the executable's folder (an installed game),
    // else the source tree.
    void setResourceRoot(const std::string& root) { root_ = root; }
    const std::string& getResourceRoot() const { return root_; }

    // The first existing file for `name` along the search paths; empty when none exists.
    // Absolute names are returned as they are when they exist. Names containing ".."
    // segments are refused, so content names cannot leave the search paths.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // Whole file as bytes; nullopt (and one log line) when absent or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;

private:
    friend Singleton<FileUtils>;
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_;
};

// The nearest of `binaryDir` and its parents (up to four levels) that holds both res/ and
// data/; `fallback` when none does.
std::string findResourceRoot(const std::string& binaryDir, const std::string& fallback);

// Reads a whole file by real path; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Reads the whole file at `path` into the start of `buffer` with one read of its size (a
// file without a size, such as /proc's, to its end), leaving at least `spare` bytes after
// it; `length` is the number read. `buffer` only ever grows, so one reused between files is
// neither refilled nor reallocated for a file no larger than the last. False when the file
// cannot be read.
bool readFileInto(const std::string& path, std::string& buffer, size_t& length, size_t spare = 0);
// Writes a whole file, creating missing parent directories; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace bw
