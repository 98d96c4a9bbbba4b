// file:// URLs read without libcurl: the same files, bodies and error texts libcurl's file
// scheme gives, the body limit, and what is refused (other hosts, folders, pipes).
#include "engine/net/FileUrlReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace bw {
namespace {

class FileUrlReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::makeTempDir("brawnly-file-url");
        write("a.json", "hello");
        write("empty.json", "");
        std::filesystem::create_directories(dir_ + "/sub dir");
        write("sub dir/b #%.json", "spaced");
        write("q.json?", "question");
        write("caf\xc3\xa9.json", "accent");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    std::string dir_;
};

TEST_F(FileUrlReaderTest, ReadsTheFileTheUrlNamesAsLibcurlWould) {
    struct Case { std::string url; const char* body; };
    const std::string d = dir_;
    const Case cases[] = {
        {"file://" + d + "/a.json", "hello"},
        {"FILE://localhost" + d + "/a.json", "hello"},
        {"file://LocalHost" + d + "/a.json", "hello"},
        {"file://127.0.0.1" + d + "/a.json", "hello"},
        {"file://" + d + "/a.json?v=2#top", "hello"},
        {"file://" + d + "/empty.json", ""},
        {"file://" + d + "/sub%20dir/b%20%23%25.json", "spaced"},
        {"file://" + d + "/q.json%3F", "question"},
        {"file://" + d + "/caf%C3%A9.json", "accent"},
        {"file://" + d + "/caf\xc3\xa9.json", "accent"},
        {"file://" + d + "/sub%20dir/../a.json", "hello"},
        {"file://" + d + "/./a.json", "hello"},
        {"file://" + d + "/a%2Ejson", "hello"},
        {"file:///../.." + d + "/a.json", "hello"},
        {"file:///nowhere/.." + d + "/a.json", "hello"},  // ".." is taken off the URL first
    };
    for (const auto& c : cases) {
        std::vector<char> body;
        std::string error;
        EXPECT_EQ(readFileUrl(c.url, 0, body, error), FileReadStatus::Ok) << c.url << ": " << error;
        EXPECT_EQ(std::string(body.begin(), body.end()), c.body) << c.url;
    }
}

TEST_F(FileUrlReaderTest, FailuresNameWhatWasWrongAndCarryNoBody) {
    mkfifo((dir_ + "/pipe").c_str(), 0600);
    struct Case { std::string url; std::string error; };
    const std::string d = dir_;
    const std::string malformed = "URL using bad/illegal format or missing URL";
    const Case cases[] = {
        {"file://" + d + "/nope.json", "Couldn't open file " + d + "/nope.json"},
        {"file://" + d + "/no%20pe.json", "Couldn't open file " + d + "/no%20pe.json"},
        {"file://" + d + "/nope\xc3\xa9.json", "Couldn't open file " + d + "/nope%c3%a9.json"},
        {"file:///nowhere/%2e%2e" + d + "/a.json", "Couldn't open file /nowhere/%2e%2e" + d + "/a.json"},
        {"file://" + d + "/a.json/", "Couldn't open file " + d + "/a.json/"},
        {"file://" + d, d + " is a directory, not a file"},
        {"file://" + d + "/sub%20dir/", d + "/sub dir/ is a directory, not a file"},
        {"file:///", "/ is a directory, not a file"},
        {"file://" + d + "/pipe", d + "/pipe is not a regular file"},
        {"file://example.com" + d + "/a.json", malformed},
        {"file://localhost", malformed},
        {"file://user:pw@localhost" + d + "/a.json", malformed},
        {"file://", malformed},
        {"file://" + d + "/sub dir/b #%.json", malformed},
        {"file://" + d + "/a\t.json", malformed},
        {"file://" + d + "/a.json%00", malformed},
    };
    for (const auto& c : cases) {
        std::vector<char> body{'x'};
        std::string error;
        EXPECT_EQ(readFileUrl(c.url, 0, body, error), FileReadStatus::Failed) << c.url;
        EXPECT_EQ(error, c.error) << c.url;
        EXPECT_TRUE(body.empty()) << c.url;
    }
}

TEST_F(FileUrlReaderTest, ABodyOverTheLimitIsTooLargeAndOneAtTheLimitIsRead) {
    const std::string url = "file://" + dir_ + "/a.json";
    std::vector<char> body;
    std::string error;
    EXPECT_EQ(readFileUrl(url, 5, body, error), FileReadStatus::Ok);
    EXPECT_EQ(body.size(), 5u);
    EXPECT_EQ(readFileUrl(url, 4, body, error), FileReadStatus::TooLarge);
    EXPECT_TRUE(body.empty());
}

}  // namespace
}  // namespace bw
