// The launch download against a loopback data server: served, refused, garbage and slow
// files, retries, the bundled fallback, and the first scene starting exactly once.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <string>

#include <cjson/cJSON.h>

#include "DataTestSupport.h"
#include "support/LoopbackServer.h"
#include "data/DataFiles.h"
#include "data/NetworkManager.h"
#include "engine/base/World.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"

namespace {

using bw::test::closedPort;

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
        server_.setRoutes([this](const std::string& path, int& status, std::string& body) {
            const std::string prefix = "/brawnly/", suffix = ".json";
            if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + suffix.size()) return false;
            std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
            Answer answer;
            int hit;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                answer = answers_.count(name) ? answers_[name] : Answer::Serve;
                hit = ++hits_[name];
                if (held_.count(name)) {
                    releasedChanged_.wait(lock, [&] { return released_.count(name) > 0 || stopping_; });
                }
                body = bodies_.count(name) ? bodies_[name] : bundled(name);
            }
            status = 200;
            switch (answer) {
                case Answer::Serve: break;
                case Answer::Refuse: status = 404; body = "no such file"; break;
                case Answer::Garbage: body = "[{\"filename\": broken"; break;
                case Answer::GarbageOnce: if (hit == 1) body = "<html>gateway timeout</html>"; break;
                case Answer::NotAnArray: body = "{\"idx\":\"coin_share\",\"value\":5}"; break;
            }
            return true;
        });
    }
    ~DataServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        releasedChanged_.notify_all();
    }
    std::string baseUrl() const { return server_.url(""); }
    void answer(const std::string& name, Answer a) { answers_[name] = a; }
    void body(const std::string& name, std::string text) { bodies_[name] = std::move(text); }
    // A held file is answered only once released. Each frame of virtual time waits for
    // loopback transfers in flight, so a held one would cost every frame the client's whole
    // local wait: keep it short here.
    void hold(const std::string& name) {
        held_.insert(name);
        bw::HttpClient::getInstance()->setLocalWait(0.01);
    }
    void release(const std::string& name) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_.insert(name);
        }
        releasedChanged_.notify_all();
    }
    int hits(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[name];
    }

private:
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool stopping_ = false;
    std::map<std::string, Answer> answers_;
    std::map<std::string, std::string> bodies_;
    std::set<std::string> held_;
    std::set<std::string> released_;
    std::map<std::string, int> hits_;
    bw::test::LoopbackServer server_;  // last: stopped first, while the routes' state lives
};

class NetworkManagerTest : public datatest::DataTest {
protected:
    // Requests the nine files in launch order, as the launch does.
    void launchDownload(const std::string& base) {
        bw::settings().dataUrl = base;
        NetworkManager* network = NetworkManager::getInstance()->init();
        for (const DataFile& file : dataFiles()) network->getJson(NetworkManager::dataUrl(file.name));
    }
    // Frames until the first scene is up (retries back off for a few seconds), at most 10 s.
    void runUntilStarted() {
        for (int i = 0; i < 600 && !NetworkManager::getInstance()->isSceneStarted(); ++i) runFrames(1);
        runFrames(2);
    }
    int sceneStarts() const { return static_cast<int>(bw::Trace::getInstance()->events("scene").size()); }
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
    EXPECT_EQ(runningScene(), "Game");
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
    EXPECT_EQ(server.hits("pattern"), 1 + NetworkManager::maxRetries());
    EXPECT_EQ(server.hits("charani"), 1 + NetworkManager::maxRetries());
    EXPECT_EQ(server.hits("level"), 2);
    EXPECT_EQ(server.hits("common"), 1);
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9 + 3 * NetworkManager::maxRetries() + 1);
    // The failure lines, and the fallback named.
    EXPECT_TRUE(log.contains("response failed"));
    EXPECT_TRUE(log.contains("pattern.json could not be downloaded; reading the bundled copy"));
    EXPECT_TRUE(log.contains("charani.json was downloaded but is unusable; reading the bundled copy"));
    EXPECT_FALSE(log.contains("charani.json could not be downloaded"));
    EXPECT_TRUE(log.contains("charani.json from the server is not valid JSON"));
    EXPECT_TRUE(log.contains("aniset.json from the server is not a JSON array"));
}

TEST_F(NetworkManagerTest, ADeadServerFallsBackToTheBundledDataForAllNine) {
    int deadPort = closedPort();
    launchDownload("http://127.0.0.1:" + std::to_string(deadPort) + "/");

    runUntilStarted();

    EXPECT_EQ(runningScene(), "Game");
    EXPECT_EQ(sceneStarts(), 1);
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9 * (1 + NetworkManager::maxRetries()));
}

TEST_F(NetworkManagerTest, CompletionsInAnyOrderStartTheSceneOnceOnTheLastFile) {
    const std::vector<std::string> launchOrder = {"common", "charani", "aniset", "chapter", "level",
                                                  "member", "member_a", "member_b", "pattern"};
    DataServer server;
    for (const std::string& name : launchOrder) server.hold(name);
    launchDownload(server.baseUrl());

    // Answered one at a time, last requested first.
    int answered = 0;
    for (auto name = launchOrder.rbegin(); name != launchOrder.rend(); ++name) {
        SCOPED_TRACE(*name);
        server.release(*name);
        for (int i = 0; i < 600 && static_cast<int>(bw::Trace::getInstance()->events("http-response").size()) == answered; ++i) {
            runFrames(1);
        }
        std::vector<bw::TraceEvent> responses = bw::Trace::getInstance()->events("http-response");
        ASSERT_EQ(static_cast<int>(responses.size()), ++answered);
        EXPECT_NE(responses.back().line.find("/" + *name + ".json"), std::string::npos);
        runFrames(1);
        EXPECT_EQ(sceneStarts(), answered == 9 ? 1 : 0);
    }
    runFrames(30);
    EXPECT_EQ(sceneStarts(), 1);
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9);
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
}

TEST_F(NetworkManagerTest, FilesWithNoUsableRowsAreRetriedThenReadFromTheBundle) {
    DataServer server;
    server.body("level", "[]");
    server.body("chapter", "[1,2,3]");
    server.body("member_a", "[]");  // an empty candidate list is allowed
    bw::LogCapture log;
    launchDownload(server.baseUrl());

    runUntilStarted();

    EXPECT_EQ(runningScene(), "Game");
    EXPECT_EQ(server.hits("level"), 1 + NetworkManager::maxRetries());
    EXPECT_EQ(server.hits("chapter"), 1 + NetworkManager::maxRetries());
    EXPECT_EQ(server.hits("member_a"), 1);
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    EXPECT_GT(data().chapterGymGroup[0], 0);
    for (const auto& list : data().memberCandidatesA) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.contains("level.json from the server holds no usable rows"));
}

TEST_F(NetworkManagerTest, TheBundledDataLoadsFirstTimeFromAFolderWithAwkwardCharacters) {
    bw::FileUtils& files = *bw::FileUtils::getInstance();
    std::string realRoot = files.getResourceRoot();
    std::string root = bw::test::makeTempDir("data") + "/my games #1 100%";
    std::filesystem::create_directories(root);
    std::filesystem::copy(realRoot + "/data", root + "/data", std::filesystem::copy_options::recursive);
    files.setResourceRoot(root);
    bw::LogCapture log;
    launchDownload("");

    runUntilStarted();

    EXPECT_EQ(runningScene(), "Game");
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9);
    EXPECT_FALSE(log.contains("retrying")) << log.lines().front();
}

TEST_F(NetworkManagerTest, CredentialsInTheDataUrlNeverReachTheLog) {
    bw::LogCapture log;
    launchDownload("http://player:s3cret@127.0.0.1:" + std::to_string(closedPort()));
    runUntilStarted();
    EXPECT_EQ(runningScene(), "Game");
    EXPECT_TRUE(log.contains("retrying http://127.0.0.1:"));
    EXPECT_FALSE(log.contains("s3cret"));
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

    EXPECT_EQ(runningScene(), "Game");
    EXPECT_EQ(server.hits("chapter"), 1 + NetworkManager::maxRetries());
    EXPECT_GT(data().chapterGymGroup[0], 0);
}

TEST_F(NetworkManagerTest, AnUnusableBundledCopyShowsTheDataErrorInsteadOfStarting) {
    bw::FileUtils& files = *bw::FileUtils::getInstance();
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
}

// One unusable row in a file read by position would shift every later row (the next level
// would read as the last of its chapter): the whole file is retried, then taken from the
// bundle, and the log names the file and the row.
TEST_F(NetworkManagerTest, APositionalFileWithOneUnusableRowFallsBackAsAWhole) {
    DataServer server;
    cJSON* levels = cJSON_Parse(bundled("level").c_str());
    cJSON_ReplaceItemInObject(cJSON_GetArrayItem(levels, 5), "chapter", cJSON_CreateNumber(4294967297.0));
    char* broken = cJSON_PrintUnformatted(levels);
    server.body("level", broken);
    cJSON_free(broken);
    cJSON_Delete(levels);
    bw::LogCapture log;
    launchDownload(server.baseUrl());

    runUntilStarted();

    EXPECT_EQ(runningScene(), "Game");
    EXPECT_EQ(server.hits("level"), 1 + NetworkManager::maxRetries());
    EXPECT_TRUE(log.contains("level.json row 5 \"chapter\": 4294967297 is outside the int range"));
    EXPECT_TRUE(log.contains("level.json row 5 is unusable"));
    EXPECT_TRUE(log.contains("level.json was downloaded but is unusable; reading the bundled copy"));
    EXPECT_FALSE(log.contains("level.json could not be downloaded"));
    // The bundled levels, every chapter counted in full.
    datatest::parseText("level", bundled("level"));
    std::array<int, DataManager::kChapterCount> expected = data().chapterLevelCount;
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    EXPECT_EQ(data().chapterLevelCount, expected);
    EXPECT_EQ(NetworkManager::getInstance()->progress(4).state, NetworkManager::FileState::Bundled);
}

TEST_F(NetworkManagerTest, RetryDelaysComeFromTheSettings) {
    DataServer server;
    server.answer("pattern", Answer::Refuse);
    server.answer("charani", Answer::Refuse);
    bw::settings().dataRetryDelays = {};
    launchDownload(server.baseUrl());
    runUntilStarted();
    EXPECT_EQ(server.hits("pattern"), 1) << "no retries: straight to the bundled copy";
    EXPECT_EQ(runningScene(), "Game");

    bw::resetWorld();
    DataServer second;
    second.answer("charani", Answer::Refuse);
    bw::settings().dataRetryDelays = {2, 2};
    launchDownload(second.baseUrl());
    advance(1);
    EXPECT_EQ(second.hits("charani"), 1);
    EXPECT_EQ(NetworkManager::getInstance()->progress(1).state, NetworkManager::FileState::Retrying);
    runUntilStarted();
    EXPECT_EQ(second.hits("charani"), 3);
    EXPECT_EQ(runningScene(), "Game");
}

// A server that accepts every request and never answers: once the launch bound (15 s by
// default) has passed on the wall clock, each file is read from its bundled copy, long
// before any HTTP timeout, and the first scene starts on the bundled tables.
TEST_F(NetworkManagerTest, TheLaunchBoundHoldsAgainstAServerThatNeverAnswers) {
    DataServer server;
    for (const DataFile& file : dataFiles()) server.hold(file.name);
    bw::settings().httpTotalTimeoutMs = 120000;
    auto wall = std::chrono::steady_clock::now();
    NetworkManager::getInstance()->setWallClock([&wall] { return wall; });
    bw::LogCapture log;
    launchDownload(server.baseUrl());

    runFrames(3);
    wall += std::chrono::milliseconds(14990);
    runFrames(3);
    EXPECT_FALSE(NetworkManager::getInstance()->isSceneStarted()) << "the bound has not passed yet";
    EXPECT_EQ(NetworkManager::getInstance()->parsedCount(), 0);

    wall += std::chrono::milliseconds(10);
    runFrames(1);
    ASSERT_TRUE(NetworkManager::getInstance()->isSceneStarted());
    runFrames(2);
    EXPECT_EQ(sceneStarts(), 1);
    EXPECT_EQ(runningScene(), "Game");
    for (int i = 0; i < kDataFileCount; ++i) {
        std::string name = dataFiles()[static_cast<size_t>(i)].name;
        EXPECT_TRUE(log.contains(name + ".json did not arrive within the 15 s launch bound")) << name;
        EXPECT_EQ(NetworkManager::getInstance()->progress(i).state, NetworkManager::FileState::Bundled) << name;
    }
    EXPECT_EQ(totalLevels(), arrayLength(bundled("level")));
    for (const DataFile& file : dataFiles()) server.release(file.name);
    runFrames(30);
    EXPECT_EQ(sceneStarts(), 1) << "late answers change nothing";
    EXPECT_EQ(NetworkManager::getInstance()->responseCount, 9);
}

// Virtual time is deterministic: loopback answers land on the frame after their request,
// in request order, so two launches with the same seed trace the same lines, retries and
// the first scene included.
TEST_F(NetworkManagerTest, TwoLaunchesWithTheSameSeedTraceTheSameLines) {
    DataServer server;
    server.answer("pattern", Answer::Refuse);
    server.answer("charani", Answer::Garbage);
    auto launch = [&] {
        // Each run as a fresh installation: a draw saved by the first would change the second.
        bw::resetWorld(7);
        std::filesystem::remove_all(saveDir());
        std::filesystem::create_directories(saveDir());
        launchDownload(server.baseUrl());
        runFrames(300);
        EXPECT_TRUE(NetworkManager::getInstance()->isSceneStarted());
        std::vector<std::string> lines;
        for (const bw::TraceEvent& e : bw::Trace::getInstance()->events()) lines.push_back(e.line);
        return lines;
    };
    std::vector<std::string> first = launch();
    std::vector<std::string> second = launch();

    EXPECT_EQ(bw::Trace::getInstance()->events("http-request").size(), 9u + 2 * NetworkManager::maxRetries());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "trace line " << i + 1;
    // All nine first answers on frame 1, the scene once the last retry has failed.
    std::vector<bw::TraceEvent> responses = bw::Trace::getInstance()->events("http-response");
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(responses[i].time, 1 / 60.0, 1e-6) << responses[i].line;
}

}  // namespace
