#pragma once
// Downloads the nine game-data files, parses each into DataManager as it arrives, and
// starts the game's first scene once all nine are in.
//
// A failed or unusable response is retried after the delays of --data-retry-delays (game
// time); when it still fails, the bundled copy of that file is read instead. The whole
// launch is bounded: a file that has not arrived within --launch-timeout seconds of wall
// time is read from the bundle at once, whatever the server is doing. The scene starts
// once, when every file has been parsed — never on empty tables.
#include "engine/base/Singleton.h"
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "data/DataFiles.h"
#include "data/DataParse.h"

namespace bw {
class HttpClient;
struct HttpResponse;
}  // namespace bw

class NetworkManager : public bw::Singleton<NetworkManager> {
public:
    // Where one file stands, as the launch view shows it.
    enum class FileState { Waiting, Retrying, Loaded, Bundled };
    struct FileProgress {
        FileState state = FileState::Waiting;
        int retries = 0;  // retries sent so far
    };


    // Clears the response count; returns the object.
    NetworkManager* init();
    // Issues one GET for `url`, tagged with the URL itself; returns at once. The first
    // request starts the launch bound.
    void getJson(const std::string& url);
    // The HTTP client's completion call-in; `response` may be null.
    void onHttpRequestCompleted(bw::HttpClient* client, const bw::HttpResponse* response);

    // The full URL of one of the nine files under the configured base URL.
    static std::string dataUrl(const std::string& name);
    // The base URL: the --data-url setting, else the bundled data/ folder as file://.
    static std::string baseUrl();
    // Retries a failed file gets before its bundled copy is read.
    static int maxRetries();

    // The wall clock the launch bound reads: steady_clock::now unless a test sets its own.
    using WallClock = std::function<std::chrono::steady_clock::time_point()>;
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }

    // Completion call-ins received since creation or init().
    int responseCount = 0;

    // Files parsed so far (from the server or the bundled copy).
    int parsedCount() const;
    // File i of dataFiles().
    const FileProgress& progress(int i) const { return progress_[static_cast<size_t>(i)]; }
    // The file whose retry was sent last, or -1.
    int lastRetried() const { return lastRetried_; }
    bool isSceneStarted() const { return sceneStarted_; }
    bool hasFailed() const { return failed_; }

private:
    friend bw::Singleton<NetworkManager>;
    // Why a file falls back to its bundled copy.
    enum class Failure { NotDownloaded, Unusable, TimedOut };

    NetworkManager() = default;
    // Index of the file in dataFiles() whose URL equals `tag`, or -1.
    int fileIndexForTag(const std::string& tag) const;
    // A body read as file `index` and not yet stored; reading runs on any thread.
    struct ReadBody {
        enum class Verdict { HoldsNul, NotJson, NotArray, Rows };
        Verdict verdict = Verdict::NotJson;
        DataFileRows rows;  // with Rows
        int index = -1;     // the file it was read as
    };
    static ReadBody readBody(int index, std::string_view body);
    // Stores what readBody made, writing its log lines; false (after a line naming the file
    // and `origin`) when the file is unusable.
    bool storeBody(int index, ReadBody& read, const char* origin);
    // Reads and stores body text as file `index`.
    bool parseBody(int index, std::string_view body, const char* origin);
    void handleFailure(int index, Failure why);
    void loadBundledCopy(int index, Failure why);
    void startLaunchBound();
    void checkLaunchBound();
    void startSceneWhenReady();

    std::array<bool, kDataFileCount> parsed_{};
    std::array<FileProgress, kDataFileCount> progress_{};
    int lastRetried_ = -1;
    bool boundStarted_ = false;
    std::chrono::steady_clock::time_point launchStart_{};
    WallClock wallClock_ = [] { return std::chrono::steady_clock::now(); };
    bool sceneStarted_ = false;
    bool failed_ = false;
};
