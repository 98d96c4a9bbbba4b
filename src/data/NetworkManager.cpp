#include "data/NetworkManager.h"

#include <any>
#include <memory>
#include <new>

#include "data/DataManager.h"
#include "data/DataParse.h"
#include "data/JsonTree.h"
#include "engine/app/Director.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/storage/KeyValueStore.h"
#include "scene/FirstScene.h"
#include "scene/LaunchView.h"

namespace {

const char* const kBoundKey = "NETWORK_LAUNCH_BOUND";
// Above the largest bundled file (pattern.json, about 100 KB).
constexpr std::size_t kLargestDataFileBytes = 128 * 1024;

std::string retryKey(int index) { return "NETWORK_RETRY_" + std::to_string(index); }

const char* fileName(int index) { return dataFiles()[static_cast<size_t>(index)].name; }

}  // namespace

NetworkManager* NetworkManager::init() {
    responseCount = 0;
    return this;
}

int NetworkManager::maxRetries() { return static_cast<int>(bw::settings().dataRetryDelays.size()); }

std::string NetworkManager::baseUrl() {
    const std::string& configured = bw::settings().dataUrl;
    if (!configured.empty()) {
        std::string url = configured;
        while (!url.empty() && url.back() == '/') url.pop_back();
        return url;
    }
    return bw::fileUrl(bw::FileUtils::getInstance()->getResourceRoot() + "/data");
}

std::string NetworkManager::dataUrl(const std::string& name) { return baseUrl() + "/brawnly/" + name + ".json"; }

void NetworkManager::getJson(const std::string& url) {
    startLaunchBound();
    bw::HttpRequest request;
    request.url = url;
    request.tag = url;
    // The body is parsed and its rows read on the transfer thread while the main thread
    // draws; the call-in only stores them.
    const int index = fileIndexForTag(url);
    if (index >= 0) {
        request.prepare = [index](const bw::HttpResponse& response) -> std::any {
            auto read = std::make_shared<ReadBody>(
                readBody(index, std::string_view(response.body.data(), response.body.size())));
            read->index = index;
            return read;
        };
        // The largest file's parse then finds its buffers mapped in.
        request.prepareWarmUp = [](const std::function<bool()>& bodyWaiting) {
            JsonTree::prepareThread(kLargestDataFileBytes, bodyWaiting);
        };
    }
    bw::HttpClient::getInstance()->send(request, [](const bw::HttpResponse& response) {
        // The manager may have been rebuilt meanwhile; the call-in goes to the live one.
        NetworkManager::getInstance()->onHttpRequestCompleted(bw::HttpClient::getInstance(), &response);
    });
}

int NetworkManager::fileIndexForTag(const std::string& tag) const {
    // The base URL once, not once per file: making a file:// URL normalises a path.
    const std::string base = baseUrl() + "/brawnly/";
    if (tag.compare(0, base.size(), base) != 0) return -1;
    for (int i = 0; i < kDataFileCount; ++i) {
        if (tag == base + fileName(i) + ".json") return i;
    }
    return -1;
}

int NetworkManager::parsedCount() const {
    int n = 0;
    for (bool p : parsed_) n += p;
    return n;
}

NetworkManager::ReadBody NetworkManager::readBody(int index, std::string_view body) {
    ReadBody read;
    // JSON text never holds a NUL byte; the parser would accept one inside a string and
    // silently cut that text short.
    if (body.find('\0') != std::string_view::npos) {
        read.verdict = ReadBody::Verdict::HoldsNul;
        return read;
    }
    JsonTree tree;
    if (!tree.parse(body)) {
        read.verdict = ReadBody::Verdict::NotJson;
        return read;
    }
    if (!tree.root()->is(JsonKind::Array)) {
        read.verdict = ReadBody::Verdict::NotArray;
        return read;
    }
    read.verdict = ReadBody::Verdict::Rows;
    read.rows = readDataFile(dataFiles()[static_cast<size_t>(index)], tree.root());
    return read;
}

bool NetworkManager::storeBody(int index, ReadBody& read, const char* origin) {
    const DataFile& file = dataFiles()[static_cast<size_t>(index)];
    switch (read.verdict) {
        case ReadBody::Verdict::HoldsNul:
            bw::log(bw::LogLevel::Error, "data file %s.json from %s is not valid JSON (it holds a NUL byte)",
                    file.name, origin);
            return false;
        case ReadBody::Verdict::NotJson:
        case ReadBody::Verdict::NotArray:
            bw::log(bw::LogLevel::Error, "data file %s.json from %s is %s", file.name, origin,
                    read.verdict == ReadBody::Verdict::NotArray ? "not a JSON array" : "not valid JSON");
            return false;
        case ReadBody::Verdict::Rows: break;
    }
    DataManager* data = DataManager::getInstance();
    if (!data->storeDataFile(read.rows)) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s could not be read into the tables", file.name, origin);
        return false;
    }
    // Every file but the candidate lists must fill something, or the game would start on
    // empty tables.
    if (data->getStoredRowCount() == 0 && !file.mayBeEmpty) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s holds no usable rows", file.name, origin);
        return false;
    }
    return true;
}

bool NetworkManager::parseBody(int index, std::string_view body, const char* origin) {
    ReadBody read = readBody(index, body);
    return storeBody(index, read, origin);
}

void NetworkManager::onHttpRequestCompleted(bw::HttpClient*, const bw::HttpResponse* response) {
    ++responseCount;
    if (!response) return;
    int index = fileIndexForTag(response->tag);
    if (!response->succeeded) {
        bw::log(bw::LogLevel::Error, "response failed");
        bw::log(bw::LogLevel::Error, "error buffer: %s", response->error.c_str());
        if (index >= 0) handleFailure(index, Failure::NotDownloaded);
        return;
    }
    if (index < 0) {
        bw::log(bw::LogLevel::Warn, "response for an unknown URL ignored: %s",
                bw::redactUrl(response->tag).c_str());
        return;
    }
    // A late answer (after a fallback) changes nothing.
    if (parsed_[static_cast<size_t>(index)] || failed_) return;
    // Read on the transfer thread when the request was sent with its prepare step; a
    // response handed in any other way is read here. A NUL byte in the body is kept, so
    // the read rejects it.
    const auto* prepared = std::any_cast<std::shared_ptr<ReadBody>>(&response->prepared);
    const bool stored = prepared && *prepared && (*prepared)->index == index
        ? storeBody(index, **prepared, "the server")
        : parseBody(index, std::string_view(response->body.data(), response->body.size()), "the server");
    if (!stored) {
        handleFailure(index, Failure::Unusable);
        return;
    }
    parsed_[static_cast<size_t>(index)] = true;
    progress_[static_cast<size_t>(index)].state = FileState::Loaded;
    startSceneWhenReady();
}

void NetworkManager::handleFailure(int index, Failure why) {
    auto i = static_cast<size_t>(index);
    if (parsed_[i] || failed_) return;
    FileProgress& progress = progress_[i];
    if (progress.retries < maxRetries()) {
        int attempt = ++progress.retries;
        progress.state = FileState::Retrying;
        lastRetried_ = index;
        std::string url = dataUrl(fileName(index));
        bw::log(bw::LogLevel::Info, "retrying %s (attempt %d of %d)", bw::redactUrl(url).c_str(), attempt,
                maxRetries());
        // The retry waits on the engine clock, keyed per file so retries never double.
        float delay = static_cast<float>(bw::settings().dataRetryDelays[static_cast<size_t>(attempt - 1)]);
        bw::Director::getInstance()->getScheduler().scheduleOnce(
            [url](float) { NetworkManager::getInstance()->getJson(url); }, delay, retryKey(index),
            /*pausable=*/false);
        return;
    }
    loadBundledCopy(index, why);
}

void NetworkManager::loadBundledCopy(int index, Failure why) {
    auto i = static_cast<size_t>(index);
    const char* name = fileName(index);
    bw::Director::getInstance()->getScheduler().unschedule(retryKey(index));
    std::string path = bw::FileUtils::getInstance()->getResourceRoot() + "/data/brawnly/" + name + ".json";
    switch (why) {
        case Failure::NotDownloaded:
            bw::log(bw::LogLevel::Warn, "%s.json could not be downloaded; reading the bundled copy %s", name,
                    path.c_str());
            break;
        case Failure::Unusable:
            bw::log(bw::LogLevel::Warn, "%s.json was downloaded but is unusable; reading the bundled copy %s", name,
                    path.c_str());
            break;
        case Failure::TimedOut:
            bw::log(bw::LogLevel::Warn, "%s.json did not arrive within the %g s launch bound; reading the bundled copy %s",
                    name, bw::settings().launchTimeoutSeconds, path.c_str());
            break;
    }
    auto text = bw::readFile(path);
    if (!text || !parseBody(index, *text, "the bundled copy")) {
        bw::log(bw::LogLevel::Error, "the bundled copy of %s.json is unusable too; the game cannot start", name);
        failed_ = true;
        bw::Director::getInstance()->getScheduler().unschedule(kBoundKey);
        bw::Director::getInstance()->runWithScene(LaunchView::createDataError(name));
        return;
    }
    parsed_[i] = true;
    progress_[i].state = FileState::Bundled;
    startSceneWhenReady();
}

void NetworkManager::startLaunchBound() {
    if (boundStarted_) return;
    boundStarted_ = true;
    // The game scene reads saved progress first thing: the store opens while the files are
    // parsed. Its thread starts at the next frame, ahead of the answers' delivery (queued
    // before it), so starting it does not hold up the remaining requests.
    bw::EngineLoop::getInstance()->runOnMainThread([] { bw::KeyValueStore::openInBackground(); });
    launchStart_ = wallClock_();
    // Checked every frame, paused or not: the bound is wall time, so a stalled server (or
    // a frame loop waiting on it) cannot hold the launch beyond it.
    bw::Director::getInstance()->getScheduler().schedule(
        [](float) { NetworkManager::getInstance()->checkLaunchBound(); }, 0, kBoundKey, /*pausable=*/false);
}

void NetworkManager::checkLaunchBound() {
    if (sceneStarted_ || failed_) {
        bw::Director::getInstance()->getScheduler().unschedule(kBoundKey);
        return;
    }
    std::chrono::duration<double> waited = wallClock_() - launchStart_;
    if (waited.count() < bw::settings().launchTimeoutSeconds) return;
    bw::Director::getInstance()->getScheduler().unschedule(kBoundKey);
    for (int i = 0; i < kDataFileCount && !failed_ && !sceneStarted_; ++i) {
        if (!parsed_[static_cast<size_t>(i)]) loadBundledCopy(i, Failure::TimedOut);
    }
}

void NetworkManager::startSceneWhenReady() {
    if (sceneStarted_ || failed_ || parsedCount() < kDataFileCount) return;
    sceneStarted_ = true;
    bw::Director::getInstance()->getScheduler().unschedule(kBoundKey);
    startFirstScene();
}
