// URL helpers: scheme detection and credential stripping for logs.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(UrlTest, SchemeIsLowerCasedAndEmptyWhenMissingOrMalformed) {
    struct Case { const char* url; const char* scheme; };
    const Case cases[] = {
        {"https://example.com/a.json", "https"},
        {"HTTP://example.com", "http"},
        {"file:///data/brawnly/common.json", "file"},
        {"ftp://host/x", "ftp"},
        {"example.com/a.json", ""},
        {"://host", ""},
        {"1http://host", ""},
        {"ht tp://host", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(urlScheme(c.url), c.scheme) << c.url;
}

TEST(UrlTest, RedactionDropsOnlyTheUserInfo) {
    struct Case { const char* url; const char* safe; };
    const Case cases[] = {
        {"https://user:secret@host:8443/brawnly/level.json", "https://host:8443/brawnly/level.json"},
        {"http://user@host/x", "http://host/x"},
        {"http://a:b@c@host?q=1", "http://host?q=1"},
        {"http://host/path@not-userinfo", "http://host/path@not-userinfo"},
        {"http://u:p@host", "http://host"},
        {"file:///tmp/a@b.json", "file:///tmp/a@b.json"},
        {"plain tag text", "plain tag text"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactUrl(c.url), c.safe) << c.url;
}

TEST(UrlTest, FileUrlsAreAbsoluteAndEncodeWhatAUrlCannotHold) {
    struct Case { std::string path; std::string url; };
    const Case cases[] = {
        {"/srv/brawnly/data", "file:///srv/brawnly/data"},
        {"/home/me/my games #1/100%/data", "file:///home/me/my%20games%20%231/100%25/data"},
        {"/a/./b/../c", "file:///a/c"},
        {"/caf\xC3\xA9", "file:///caf%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
    std::string relative = fileUrl("data");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
    EXPECT_EQ(relative.substr(relative.size() - 5), "/data");
}

TEST(UrlTest, LocalUrlsAreFilesAndLoopbackHostsOnly) {
    struct Case { const char* url; bool local; };
    const Case cases[] = {
        {"file:///srv/data/level.json", true},
        {"http://127.0.0.1:8080/brawnly/level.json", true},
        {"HTTPS://LocalHost/x", true},
        {"http://user:pw@127.1.2.3/x", true},
        {"http://[::1]:9000/x", true},
        {"http://127.0.0.1.example.com/x", false},
        {"http://127.0.0/x", false},
        {"http://example.com/127.0.0.1", false},
        {"http://localhost@example.com/x", false},
        {"http://192.168.1.4/x", false},
        {"ftp://localhost/x", false},
        {"not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isLocalUrl(c.url), c.local) << c.url;
}

}  // namespace
}  // namespace bw
