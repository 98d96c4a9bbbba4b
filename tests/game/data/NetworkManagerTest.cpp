// The launch download against a loopback data server: served, refused, garbage and slow
// files, retries, the bundled fallback, and the first scene starting exactly once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "data/NetworkManager.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"

namespace {

// How the server answers one data file.
enum class Answer { Serve, Refuse, Garbage, GarbageOnce, NotAnArray };

std::string bundled(const std::string& name) {
    return bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json").value_or("");
}

int arrayLength(const std::string& json) {
    cJSON* root = cJSON_Parse(json.c_str());
    int n = cJSON_GetArraySize(root);
    cJSON_Delete(root);
    return n;
}

// Serves /brawnly/NAME.json from the bundled copies, answering each file as told.
class DataServer {
public:
    DataServer() {
        server_.Get(R"(/brawnly/([a-z_]+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            Answer answer;
            int delayMs;
            int hit;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                answer = answers_.count(name) ? answers_[name] : Answer::Serve;
                delayMs = delays_.count(name) ? delays_[name] : 0;
                hit = ++hits_[name];
            }
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            std::string body = bodies_.count(name) ? bodies_[name] : bundled(name);
            switch (answer) {
                case Answer::Serve: break;
                case Answer::Refuse: res.status = 404; body = "no such file"; break;
                case Answer::Garbage: body = "[{\"filename\": broken"; break;
                case Answer::GarbageOnce: if (hit == 1) body = "<html>gateway timeout</html>"; break;
                case Answer::NotAnArray: body = "{\"idx\":\"coin_share\",\"value\":5}"; break;
            }
            // Not labelled JSON, so the server skips compressing it (slow at its defaults).
            res.set_content(body, "application/octet-stream");
        });
        // One request per connection, so idle keep-alive connections never hold the
        // server's few worker threads.
        server_.set_keep_alive_max_count(1);
        // Enough threads that slow answers never queue the quick ones behind them.
        server_.new_task_queue = [] { return new httplib::ThreadPool(12); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from bind on; early connections wait in its backlog.
    }
    ~DataServer() {
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(const std::string& name, Answer a) { answers_[name] = a; }
    void delay(const std::string& name, int ms) { delays_[name] = ms; }
    void body(const std::string& name, std::string text) { bodies_[name] = std::move(text); }
    int hits(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[name];
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> delays_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
};

// A loopback port nothing listens on: bound once to learn a free number, then closed.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class NetworkManagerTest : public datatest::DataTest {
protected:
    // Requests the nine files in launch order, as the launch does.
    void launchDownload(const std::string& base) {
        bw::settings().dataUrl = base;
        NetworkManager* network = NetworkManager::getInstance()->init();
        for (const char* name : {"common", "charani", "aniset", "chapter", "level", "member", "member_a",
                                 "member_b", "pattern"}) {
            network->getJson(NetworkManager::dataUrl(name));
        }
    }
    // Frames until the first scene is up (retries back off for a few seconds), at most 10 s.
    void runUntilStarted() {
        for (int i = 0; i < 600 && !NetworkManager::getInstance()->isSceneStarted(); ++i) runFrames(1);
        runFrames(2);
    }
    int sceneStarts() const { return static_cast<int>(bw::Trace::getInstance().events("scene").size()); }
    std::string runningScene() const {
        bw::Scene* s = bw::Director::getInstance()->getRunningScene();
        return s ? s->getName() : "";
    }
    int totalLevels() {
        return std::accumulate(data().chapterLevelCount.begin(), data().chapterLevelCount.end(), 0);
    }
};

TEST_F(NetworkManagerTest, ServedRefusedAndGarbageFilesStillReachTheFirstSceneWithTheRightTables) {
    DataServer server;
    std::string served = bundled("member");
    served.replace(served.find("str_member_1_name"), 17, "str_served_name__");
    server.body("member", served);
    server.answer("pattern", Answer::Refuse);
    server.answer("charani", Answer::Garbage);
    server.answer("aniset", Answer::NotAnArray);
    server.answer("level", Answer::GarbageOnce);
    bw::LogCapture log;

    launchDownload(server.baseUrl());
    runUntilStarted();

    ASSERT_TRUE(NetworkManager::getInstance()->isSceneStarted());
    EXPECT_EQ(runningScene(), "DataSummary");
    EXPECT_EQ(sceneStarts(), 1);
    // The served member file was used; the refused and broken ones came from the bundle.
    EXPECT_EQ(data().memberTexts[0][0], "str_served_name__");
    EXPECT_FALSE(data().charAniFiles[0].empty());
    EXPECT_GT(data().patternNoteNum[0], 0);
    EXPECT_GT(data().aniSets[0].goBtn1 + data().aniSets[0].backBtn1, 0);
    // The level file parsed on its second try, counted once.
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    EXPECT_EQ(data().playableLevel, totalLevels());
    // Three retries for each file that never works, one for the one that worked late.
    EXPECT_EQ(server.hits("pattern"), 1 + NetworkManager::kMaxRetries);
    EXPECT_EQ(server.hits("charani"), 1 + NetworkManager::kMaxRetries);
    EXPECT_EQ(server.hits("level"), 2);
    EXPECT_EQ(server.hits("common"), 1);
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9 + 3 * NetworkManager::kMaxRetries + 1);
    // The failure lines, and the fallback named.
    EXPECT_TRUE(log.contains("response failed"));
    EXPECT_TRUE(log.contains("pattern.json could not be downloaded; reading the bundled copy"));
    EXPECT_TRUE(log.contains("charani.json from the server is not valid JSON"));
    EXPECT_TRUE(log.contains("aniset.json from the server is not a JSON array"));
}

TEST_F(NetworkManagerTest, ADeadServerFallsBackToTheBundledDataForAllNine) {
    int deadPort = closedPort();
    launchDownload("http://127.0.0.1:" + std::to_string(deadPort) + "/");

    runUntilStarted();

    EXPECT_EQ(runningScene(), "DataSummary");
    EXPECT_EQ(sceneStarts(), 1);
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9 * (1 + NetworkManager::kMaxRetries));
}

TEST_F(NetworkManagerTest, CompletionsInAnyOrderStartTheSceneOnceOnTheLastFile) {
    DataServer server;
    // The first requests answer last.
    int ms = 160;
    for (const char* name : {"common", "charani", "aniset", "chapter", "level", "member", "member_a"}) {
        server.delay(name, ms);
        ms -= 20;
    }
    launchDownload(server.baseUrl());

    std::vector<std::string> order;
    for (int i = 0; i < 600 && !NetworkManager::getInstance()->isSceneStarted(); ++i) {
        EXPECT_EQ(sceneStarts(), 0);
        runFrames(1);
    }
    runFrames(30);
    for (const bw::TraceEvent& e : bw::Trace::getInstance().events("http-response")) order.push_back(e.line);
    ASSERT_EQ(order.size(), 9u);
    EXPECT_NE(order.front().find("member_b.json"), std::string::npos) << order.front();
    EXPECT_NE(order.back().find("common.json"), std::string::npos) << order.back();
    EXPECT_EQ(sceneStarts(), 1);
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9);
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
}

TEST_F(NetworkManagerTest, UnknownOrMissingResponsesCountButParseNothing) {
    NetworkManager* network = NetworkManager::getInstance()->init();
    bw::HttpResponse stray;
    stray.succeeded = true;
    stray.tag = "http://elsewhere.example/brawnly/level.json";
    std::string level = bundled("level");
    stray.body.assign(level.begin(), level.end());
    network->onHttpRequestCompleted(nullptr, &stray);
    network->onHttpRequestCompleted(nullptr, nullptr);

    EXPECT_EQ(network->responseCount, 2);
    EXPECT_EQ(network->parsedCount(), 0);
    EXPECT_EQ(totalLevels(), 0);
    runFrames(5);
    EXPECT_FALSE(network->isSceneStarted());
}

TEST_F(NetworkManagerTest, ABodyWithANulByteIsRejectedAndTheBundledCopyUsed) {
    DataServer server;
    std::string withNul = bundled("chapter");
    withNul.insert(withNul.size() / 2, std::string(1, '\0'));
    server.body("chapter", withNul);
    launchDownload(server.baseUrl());

    runUntilStarted();

    EXPECT_EQ(runningScene(), "DataSummary");
    EXPECT_EQ(server.hits("chapter"), 1 + NetworkManager::kMaxRetries);
    EXPECT_GT(data().chapterGymGroup[0], 0);
}

TEST_F(NetworkManagerTest, AnUnusableBundledCopyShowsTheDataErrorInsteadOfStarting) {
    bw::FileUtils& files = bw::FileUtils::getInstance();
    std::string realRoot = files.getResourceRoot();
    files.setResourceRoot(bw::test::makeTempDir("bundle"));  // no data/ folder at all
    DataServer server;
    server.answer("member_b", Answer::Refuse);
    launchDownload(server.baseUrl());

    runUntilStarted();
    runFrames(300);

    EXPECT_FALSE(NetworkManager::getInstance()->isSceneStarted());
    EXPECT_TRUE(NetworkManager::getInstance()->hasFailed());
    EXPECT_EQ(runningScene(), "DataError");
    files.setResourceRoot(realRoot);
}

}  // namespace
