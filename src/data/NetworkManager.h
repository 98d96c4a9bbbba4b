#pragma once
// Downloads the nine game-data files, parses each into DataManager as it arrives, and
// starts the game scene once all nine are in.
//
// A failed, unparsable or non-array response is retried a few times with a short
// back-off; when it still fails, the bundled copy of that file is read instead. The scene
// starts once, when every file has been parsed — never on empty tables.
#include <array>
#include <string>

namespace bw {
class HttpClient;
struct HttpResponse;
}  // namespace bw

class NetworkManager {
public:
    static constexpr int kFileCount = 9;
    static constexpr int kMaxRetries = 3;

    static NetworkManager* getInstance();
    // Drops the instance (the world reset between tests).
    static void destroyInstance();

    // Clears the response count; returns the object.
    NetworkManager* init();
    // Issues one GET for `url`, tagged with the URL itself; returns at once.
    void getJson(const std::string& url);
    // The HTTP client's completion call-in; `response` may be null.
    void onHttpRequestCompleted(bw::HttpClient* client, const bw::HttpResponse* response);

    // The full URL of one of the nine files under the configured base URL.
    static std::string dataUrl(const std::string& name);
    // The base URL: the --data-url setting, else the bundled data/ folder as file://.
    static std::string baseUrl();

    // Completion call-ins received since creation or init().
    int responseCount = 0;

    // Files parsed so far (from the server or the bundled copy).
    int parsedCount() const;
    bool isSceneStarted() const { return sceneStarted_; }
    bool hasFailed() const { return failed_; }

private:
    NetworkManager() = default;
    // Index of the file among the nine (launch order) whose URL equals `tag`, or -1.
    int fileIndexForTag(const std::string& tag) const;
    // Parses body text as file `index`; false (one log line) when it is unusable.
    bool parseBody(int index, const std::string& body, const char* origin);
    void handleFailure(int index);
    void loadBundledCopy(int index);
    void startSceneWhenReady();

    std::array<bool, kFileCount> parsed_{};
    std::array<int, kFileCount> attempts_{};
    bool sceneStarted_ = false;
    bool failed_ = false;
};
