#include "data/NetworkManager.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <new>

#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/app/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "scene/FirstScene.h"

namespace {

NetworkManager*& instanceSlot() {
    static NetworkManager* instance = nullptr;
    return instance;
}

// Seconds before retry n (1-based).
float retryDelay(int attempt) { return 0.5f * static_cast<float>(1 << (attempt - 1)); }

}  // namespace

NetworkManager* NetworkManager::getInstance() {
    NetworkManager*& slot = instanceSlot();
    if (!slot) {
        slot = new (std::nothrow) NetworkManager();
        bw::registerReset("NetworkManager", [] { NetworkManager::destroyInstance(); });
    }
    return slot;
}

void NetworkManager::destroyInstance() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

NetworkManager* NetworkManager::init() {
    responseCount = 0;
    return this;
}

std::string NetworkManager::baseUrl() {
    const std::string& configured = bw::settings().dataUrl;
    if (!configured.empty()) {
        std::string url = configured;
        while (!url.empty() && url.back() == '/') url.pop_back();
        return url;
    }
    return bw::fileUrl(bw::FileUtils::getInstance().getResourceRoot() + "/data");
}

std::string NetworkManager::dataUrl(const std::string& name) { return baseUrl() + "/brawnly/" + name + ".json"; }

void NetworkManager::getJson(const std::string& url) {
    bw::HttpRequest request;
    request.url = url;
    request.tag = url;
    bw::HttpClient::getInstance().send(request, [](const bw::HttpResponse& response) {
        // The manager may have been rebuilt meanwhile; the call-in goes to the live one.
        NetworkManager::getInstance()->onHttpRequestCompleted(&bw::HttpClient::getInstance(), &response);
    });
}

int NetworkManager::fileIndexForTag(const std::string& tag) const {
    const auto& names = DataManager::dataFileNames();
    for (int i = 0; i < kFileCount; ++i) {
        if (tag == dataUrl(names[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

int NetworkManager::parsedCount() const {
    int n = 0;
    for (bool p : parsed_) n += p;
    return n;
}

bool NetworkManager::parseBody(int index, const std::string& body, const char* origin) {
    const char* name = DataManager::dataFileNames()[static_cast<size_t>(index)];
    // JSON text never holds a NUL byte; the parser would accept one inside a string and
    // silently cut that text short.
    if (body.find('\0') != std::string::npos) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s is not valid JSON (it holds a NUL byte)", name, origin);
        return false;
    }
    cJSON* root = cJSON_ParseWithLength(body.data(), body.size());
    if (!root || !cJSON_IsArray(root)) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s is %s", name, origin,
                root ? "not a JSON array" : "not valid JSON");
        cJSON_Delete(root);
        return false;
    }
    DataManager* data = DataManager::getInstance();
    bool ok = data->parseDataFile(name, root);
    cJSON_Delete(root);
    if (!ok) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s could not be read into the tables", name, origin);
        return false;
    }
    // Every file but the candidate lists must fill something, or the game would start on
    // empty tables.
    bool mayBeEmpty = std::strcmp(name, "member_a") == 0 || std::strcmp(name, "member_b") == 0;
    if (data->getStoredRowCount() == 0 && !mayBeEmpty) {
        bw::log(bw::LogLevel::Error, "data file %s.json from %s holds no usable rows", name, origin);
        return false;
    }
    return true;
}

void NetworkManager::onHttpRequestCompleted(bw::HttpClient*, const bw::HttpResponse* response) {
    ++responseCount;
    if (!response) return;
    int index = fileIndexForTag(response->tag);
    if (!response->succeeded) {
        bw::log(bw::LogLevel::Error, "response failed");
        bw::log(bw::LogLevel::Error, "error buffer: %s", response->error.c_str());
        if (index >= 0) handleFailure(index);
        return;
    }
    if (index < 0) {
        bw::log(bw::LogLevel::Warn, "response for an unknown URL ignored: %s",
                bw::redactUrl(response->tag).c_str());
        return;
    }
    if (parsed_[static_cast<size_t>(index)]) return;
    // One linear copy of the body; a NUL byte in it is kept, so the parse rejects it.
    std::string body(response->body.begin(), response->body.end());
    if (!parseBody(index, body, "the server")) {
        handleFailure(index);
        return;
    }
    parsed_[static_cast<size_t>(index)] = true;
    startSceneWhenReady();
}

void NetworkManager::handleFailure(int index) {
    auto i = static_cast<size_t>(index);
    if (parsed_[i] || failed_) return;
    if (attempts_[i] < kMaxRetries) {
        int attempt = ++attempts_[i];
        std::string url = dataUrl(DataManager::dataFileNames()[i]);
        bw::log(bw::LogLevel::Info, "retrying %s (attempt %d of %d)", bw::redactUrl(url).c_str(), attempt,
                kMaxRetries);
        // The retry waits on the engine clock, keyed per file so retries never double.
        bw::Director::getInstance()->getScheduler().scheduleOnce(
            [url](float) { NetworkManager::getInstance()->getJson(url); }, retryDelay(attempt),
            "NETWORK_RETRY_" + std::to_string(index), /*pausable=*/false);
        return;
    }
    loadBundledCopy(index);
}

void NetworkManager::loadBundledCopy(int index) {
    auto i = static_cast<size_t>(index);
    const char* name = DataManager::dataFileNames()[i];
    std::string path = bw::FileUtils::getInstance().getResourceRoot() + "/data/brawnly/" + name + ".json";
    bw::log(bw::LogLevel::Warn, "%s.json could not be downloaded; reading the bundled copy %s", name, path.c_str());
    auto text = bw::readFile(path);
    if (!text || !parseBody(index, *text, "the bundled copy")) {
        bw::log(bw::LogLevel::Error, "the bundled copy of %s.json is unusable too; the game cannot start", name);
        failed_ = true;
        bw::Director::getInstance()->runWithScene(createDataErrorScene(name));
        return;
    }
    parsed_[i] = true;
    startSceneWhenReady();
}

void NetworkManager::startSceneWhenReady() {
    if (sceneStarted_ || failed_ || parsedCount() < kFileCount) return;
    sceneStarted_ = true;
    bw::Director::getInstance()->runWithScene(createFirstScene());
}
