// The HTTP client against a loopback server and local files: results, failures, limits,
// concurrency, main-thread delivery, trace and teardown.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/LoopbackServer.h"
#include "engine/app/Director.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bw {
namespace {

class HttpClientTest : public test::WorldTest {
protected:
    // Runs frames until `done` holds; real sockets are involved, so the cap is wall-clock.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds cap = 5s) {
        auto deadline = std::chrono::steady_clock::now() + cap;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Director::getInstance()->mainLoop(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Sends one GET and waits for its call-in.
    HttpResponse fetch(const std::string& url, const std::string& tag = "tag") {
        std::optional<HttpResponse> got;
        HttpClient::getInstance()->send({url, tag}, [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); })) << "no call-in for " << url;
        return got.value_or(HttpResponse{});
    }

    std::string writeTempFile(const std::string& name, const std::string& content) {
        std::string path = (fs::path(saveDir()) / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    test::LoopbackServer server_;
};

TEST_F(HttpClientTest, SuccessDeliversStatusBodyAndTagOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> got;
    std::thread::id deliveredOn;
    HttpClient::getInstance()->send({server_.url("/text/hello"), "greeting"},
                                   [&](const HttpResponse& r) {
                                       got = r;
                                       deliveredOn = std::this_thread::get_id();
                                   });
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(deliveredOn, mainThread);
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->bodyText(), "hello");
    EXPECT_EQ(got->error, "");
    EXPECT_EQ(got->tag, "greeting");
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, RedirectsBetweenWebAddressesAreFollowed) {
    HttpResponse r = fetch(server_.url("/redirect"));
    EXPECT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.bodyText(), "moved");
}

TEST_F(HttpClientTest, FailuresCarryTheStatusAndAClearErrorText) {
    struct Case {
        const char* name;
        std::string url;
        long status;
        const char* errorPart;
        bool keepsBody;
        std::function<void(Settings&)> tune;
    };
    int deadPort = 0;
    {
        test::LoopbackServer closed;
        deadPort = closed.port();
    }
    const Case cases[] = {
        {"not found", server_.url("/status/404"), 404, "HTTP status 404", true, {}},
        {"server error", server_.url("/status/500"), 500, "HTTP status 500", true, {}},
        {"refused", "http://127.0.0.1:" + std::to_string(deadPort) + "/x", 0, "onnect", false, {}},
        {"truncated", server_.url("/truncated"), 200, "", false, {}},
        {"timeout", server_.url("/hang"), 0, "timed out", false,
         [](Settings& s) { s.httpTotalTimeoutMs = 200; }},
        {"oversize with length", server_.url("/big/1025"), 200, "limit of 1024 bytes", false,
         [](Settings& s) { s.httpMaxBodyBytes = 1024; }},
        {"oversize chunked", server_.url("/chunked/4096"), 200, "limit of 1024 bytes", false,
         [](Settings& s) { s.httpMaxBodyBytes = 1024; }},
        {"redirect into files", server_.url("/redirect-file"), 302, "redirect refused", false, {}},
        {"other scheme", "ftp://127.0.0.1/x", 0, "unsupported URL scheme 'ftp'", false, {}},
        {"no scheme", "127.0.0.1/x", 0, "not a URL", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings saved = settings();
        if (c.tune) c.tune(settings());
        LogCapture log;
        HttpResponse r = fetch(c.url, c.name);
        settings() = saved;
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_EQ(r.tag, c.name);
        EXPECT_EQ(!r.body.empty(), c.keepsBody) << r.bodyText();
        EXPECT_EQ(log.count("failed"), 1);
    }
}

TEST_F(HttpClientTest, ABodyExactlyAtTheLimitIsAccepted) {
    settings().httpMaxBodyBytes = 1024;
    for (const char* path : {"/big/1024", "/chunked/1024"}) {
        HttpResponse r = fetch(server_.url(path));
        EXPECT_TRUE(r.succeeded) << path << ": " << r.error;
        EXPECT_EQ(r.body.size(), 1024u) << path;
    }
}

TEST_F(HttpClientTest, ASlowServerWithinTheTimeoutSucceeds) {
    settings().httpTotalTimeoutMs = 3000;
    HttpResponse r = fetch(server_.url("/slow"));
    EXPECT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.bodyText(), "slow");
}

TEST_F(HttpClientTest, NineRequestsRunAtOnceAndEachCallInGetsItsOwnTagAndBody) {
    // The server answers none of them until all nine are in flight together.
    std::map<std::string, std::string> bodies;
    std::vector<std::string> order;
    for (int i = 1; i <= test::LoopbackServer::kGatherCount; ++i) {
        std::string tag = "file" + std::to_string(i);
        HttpClient::getInstance()->send({server_.url("/gather/" + std::to_string(i)), tag},
                                       [&, tag](const HttpResponse& r) {
                                           EXPECT_EQ(r.tag, tag);
                                           EXPECT_TRUE(r.succeeded) << tag << ": " << r.error;
                                           bodies[r.tag] = r.bodyText();
                                           order.push_back(r.tag);
                                       });
    }
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 9; }, 10s));
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(bodies["file" + std::to_string(i)], "body-" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, FileUrlsReadLocalFilesAndAMissingFileOrAFolderFailsNamingIt) {
    std::string path = writeTempFile("common.json", "[{\"idx\":\"a\"}]\n");
    HttpResponse ok = fetch("file://" + path);
    EXPECT_TRUE(ok.succeeded) << ok.error;
    EXPECT_EQ(ok.bodyText(), "[{\"idx\":\"a\"}]\n");

    std::string missing = (fs::path(saveDir()) / "nowhere.json").string();
    LogCapture log;
    HttpResponse bad = fetch("file://" + missing);
    EXPECT_FALSE(bad.succeeded);
    EXPECT_NE(bad.error.find(missing), std::string::npos) << bad.error;
    EXPECT_TRUE(bad.body.empty());

    HttpResponse folder = fetch("file://" + saveDir());
    EXPECT_FALSE(folder.succeeded);
    EXPECT_NE(folder.error.find("is a directory"), std::string::npos) << folder.error;
}

TEST_F(HttpClientTest, APrepareStepRunsOnTheTransferThreadForSuccessesOnly) {
    // The body's size and the thread it was measured on travel in `prepared`; a failed
    // request (missing file, HTTP 404) never runs the step.
    struct Measured {
        std::size_t bytes;
        std::thread::id thread;
    };
    auto measure = [](const HttpResponse& r) -> std::any { return Measured{r.body.size(), std::this_thread::get_id()}; };
    auto fetchPrepared = [&](const std::string& url) {
        std::optional<HttpResponse> got;
        HttpRequest request;
        request.url = url;
        request.prepare = measure;
        HttpClient::getInstance()->send(request, [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); })) << url;
        return got.value_or(HttpResponse{});
    };
    for (const std::string& url : {"file://" + writeTempFile("five.json", "[1,2]"), server_.url("/text/hello")}) {
        HttpResponse ok = fetchPrepared(url);
        ASSERT_TRUE(ok.succeeded) << ok.error;
        const auto* measured = std::any_cast<Measured>(&ok.prepared);
        ASSERT_NE(measured, nullptr) << url;
        EXPECT_EQ(measured->bytes, 5u) << url;
        EXPECT_NE(measured->thread, std::this_thread::get_id()) << url;
    }
    LogCapture log;
    for (const std::string& url : {"file://" + saveDir() + "/nowhere.json", server_.url("/status/404")}) {
        HttpResponse bad = fetchPrepared(url);
        EXPECT_FALSE(bad.succeeded) << url;
        EXPECT_FALSE(bad.prepared.has_value()) << url;
    }
}

TEST_F(HttpClientTest, WorkQueuedAheadOfTheDeliveriesRunsBeforeTheyWaitForLocalTransfers) {
    // The prepare step can only end once a main-thread task queued before the request has
    // run; virtual time still delivers the answer on the next frame, so the frame's wait
    // for local transfers must come after that task.
    HttpClient::getInstance()->setLocalWait(0.2);
    std::atomic<bool> taskRan{false};
    EngineLoop::getInstance()->runOnMainThread([&taskRan] { taskRan = true; });
    HttpRequest request;
    request.url = "file://" + writeTempFile("late.json", "[]");
    request.prepare = [&taskRan](const HttpResponse&) -> std::any {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (!taskRan && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        return taskRan.load();
    };
    std::optional<HttpResponse> got;
    HttpClient::getInstance()->send(request, [&got](const HttpResponse& r) { got = r; });
    runFrames(1);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(std::any_cast<bool>(got->prepared));
}

TEST_F(HttpClientTest, AResetWhilePrepareStepsRunWaitsForThemAndDeliversNothing) {
    // Four prepared requests, the reset coming while their steps run or wait their turn: it
    // returns once the running ones end (never hangs), and no call-in runs afterwards.
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
    auto step = [&, released](const HttpResponse&) -> std::any {
        if (runs++ == 0) started.set_value();
        released.wait();
        return 1;
    };
    bool called = false;
    const std::string url = "file://" + writeTempFile("rows.json", "[1]");
    for (int i = 0; i < 4; ++i) {
        HttpRequest request;
        request.url = url;
        request.prepare = step;
        HttpClient::getInstance()->send(request, [&called](const HttpResponse&) { called = true; });
    }
    started.get_future().wait();
    std::thread releaser([&release] { release.set_value(); });
    resetWorld();
    releaser.join();
    runFrames(5);
    EXPECT_FALSE(called);
    EXPECT_LE(runs.load(), 4);
}

TEST_F(HttpClientTest, WithoutTheNetworkLibraryWebRequestsFailLikeADeadServerAndFilesStillRead) {
    settings().curlLibrary = "libbrawnly-no-such-curl.so.4";
    std::string path = writeTempFile("common.json", "{}");
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        HttpResponse web = fetch(server_.url("/text/hello"));
        EXPECT_FALSE(web.succeeded);
        EXPECT_EQ(web.status, 0);
        EXPECT_TRUE(web.body.empty());
        EXPECT_NE(web.error.find("libbrawnly-no-such-curl.so.4"), std::string::npos) << web.error;
    }
    HttpResponse file = fetch("file://" + path);
    EXPECT_TRUE(file.succeeded) << file.error;
    EXPECT_EQ(file.bodyText(), "{}");
    // One line about the library, one per failed request.
    EXPECT_EQ(log.count("cannot load the network library libbrawnly-no-such-curl.so.4"), 1);
    EXPECT_EQ(log.count("failed:"), 2);
}

TEST_F(HttpClientTest, CallInsArriveWhileTheDirectorIsPausedAndMaySendAgain) {
    Director::getInstance()->pause();
    std::vector<std::string> seen;
    HttpClient::getInstance()->send({server_.url("/text/first"), "first"}, [&](const HttpResponse& r) {
        seen.push_back(r.bodyText());
        HttpClient::getInstance()->send({server_.url("/text/second"), "second"},
                                       [&](const HttpResponse& r2) { seen.push_back(r2.bodyText()); });
    });
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Director::getInstance()->isPaused());
}

TEST_F(HttpClientTest, TraceRecordsEachRequestAndCompletionWithoutCredentials) {
    std::string url = "http://player:hunter2@127.0.0.1:" + std::to_string(server_.port());
    LogCapture log;
    fetch(url + "/text/hi", url + "/text/hi");
    fetch(url + "/status/404", "missing");

    auto requests = Trace::getInstance()->events("http-request");
    auto responses = Trace::getInstance()->events("http-response");
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(responses.size(), 2u);
    std::string safe = "http://127.0.0.1:" + std::to_string(server_.port()) + "/text/hi";
    EXPECT_NE(requests[0].line.find("\"url\":\"" + safe + "\""), std::string::npos) << requests[0].line;
    EXPECT_NE(requests[0].line.find("\"tag\":\"" + safe + "\""), std::string::npos) << requests[0].line;
    EXPECT_NE(responses[0].line.find("\"status\":200"), std::string::npos) << responses[0].line;
    EXPECT_NE(responses[0].line.find("\"success\":true"), std::string::npos);
    EXPECT_NE(responses[0].line.find("\"bytes\":2"), std::string::npos);
    EXPECT_NE(responses[1].line.find("\"success\":false"), std::string::npos) << responses[1].line;
    EXPECT_NE(responses[1].line.find("\"error\":\"HTTP status 404\""), std::string::npos);
    for (const auto& e : Trace::getInstance()->events()) {
        EXPECT_EQ(e.line.find("hunter2"), std::string::npos) << e.line;
    }
    ASSERT_EQ(log.count("failed"), 1);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(HttpClientTest, ResetCancelsRequestsInFlightAndDeliversNothingAfterwards) {
    auto alive = std::make_shared<int>(0);
    bool called = false;
    HttpClient::getInstance()->send({server_.url("/hang"), "hang"},
                                   [&called, alive](const HttpResponse&) { called = true; });
    HttpClient::getInstance()->send({server_.url("/text/quick"), "quick"},
                                   [&called, alive](const HttpResponse&) { called = true; });
    // Let the quick answer reach the client without delivering it.
    std::this_thread::sleep_for(100ms);
    resetWorld();
    EXPECT_EQ(alive.use_count(), 1);  // both call-ins were dropped
    server_.release();
    runFrames(30);
    EXPECT_FALSE(called);
    // The next world's client works as usual.
    EXPECT_TRUE(fetch(server_.url("/text/again")).succeeded);
}

}  // namespace
}  // namespace bw
