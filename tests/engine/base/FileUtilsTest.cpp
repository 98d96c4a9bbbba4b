// An installed game finds its res/ and data/ beside or above its binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

TEST(FileUtilsRoot, TheNearestFolderWithResAndDataAtOrAboveTheBinaryWins) {
    fs::path top = test::makeTempDir("install");
    fs::create_directories(top / "game" / "bin");
    fs::create_directories(top / "game" / "res");
    fs::create_directories(top / "game" / "data");
    fs::create_directories(top / "beside" / "res");
    fs::create_directories(top / "beside" / "data");
    fs::create_directories(top / "half" / "bin");
    fs::create_directories(top / "half" / "res");  // no data/: not a root
    struct Case { fs::path binary; fs::path root; };
    const Case cases[] = {
        {top / "game" / "bin", top / "game"},
        {top / "beside", top / "beside"},
        {top / "half" / "bin", "/fallback"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findResourceRoot(c.binary.string(), "/fallback"), c.root.string()) << c.binary;
    }
    fs::remove_all(top);
}

TEST(FileUtilsRoot, TheTestBinaryFindsThisSourceTree) {
    EXPECT_TRUE(fs::is_directory(fs::path(FileUtils::getInstance()->getResourceRoot()) / "res"));
}

}  // namespace
}  // namespace bw
