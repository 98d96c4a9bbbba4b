#pragma once
// A fresh directory under the system temp dir for one benchmark, removed when it ends.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brawnly-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The save folder of this benchmark process, made on first use and removed at exit: a run
// never reads or writes the saved progress (and the events file) of whoever runs it.
inline const std::string& benchSaveDir() {
    static const TempDir dir;
    return dir.path();
}

}  // namespace bench
