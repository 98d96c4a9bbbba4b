// An installed game finds its res/ and data/ beside or above its binary; whole files read
// back exactly, whatever size the system reports for them.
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

TEST(FileUtilsRead, WholeFilesComeBackExactlyAndWhatIsNoFileGivesNothing) {
    const std::string dir = test::makeTempDir("brawnly-read");
    std::string big(10000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(writeFile(dir + "/big.txt", big));
    ASSERT_TRUE(writeFile(dir + "/empty.txt", ""));
    EXPECT_EQ(readFile(dir + "/big.txt"), big);
    EXPECT_EQ(readFile(dir + "/empty.txt"), std::string());
    // A file the system gives no size for is read to its end.
    std::optional<std::string> status = readFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(readFile(dir + "/missing.txt"), std::nullopt);
    EXPECT_EQ(readFile(dir), std::nullopt) << "a folder is not a file";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace bw
