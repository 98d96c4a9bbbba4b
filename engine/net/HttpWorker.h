#pragma once
// The HTTP client's transfer thread: one libcurl multi handle running every request in
// flight at once. Internal to engine/net; the game uses HttpClient.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace bw {

// A request with the limits it runs under (taken from the settings on the main thread).
struct HttpJob {
    std::uint64_t id = 0;
    HttpRequest request;
    long connectTimeoutMs = 0;  // 0 = no limit
    long totalTimeoutMs = 0;    // 0 = no limit
    long maxBodyBytes = 0;      // 0 = no limit
    std::string caBundle;       // empty = the system's CA store
};

struct HttpResult {
    std::uint64_t id = 0;
    HttpResponse response;
};

struct HttpTransfer;

class HttpWorker {
public:
    // Called on the transfer thread once per job, with its result.
    using DoneFn = std::function<void(HttpResult)>;

    // Starts the transfer thread.
    explicit HttpWorker(DoneFn onDone);
    // Cancels every transfer still running (no result is reported for them) and joins.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Queues a job; thread-safe.
    void submit(HttpJob job);

private:
    void run();
    void start(HttpJob job);
    void finish(HttpTransfer* transfer, int curlCode);
    void drainMessages();

    DoneFn onDone_;
    void* multi_ = nullptr;  // CURLM*
    std::mutex mutex_;
    std::vector<HttpJob> incoming_;
    bool stop_ = false;
    std::vector<HttpTransfer*> active_;  // transfer thread only (and the destructor after join)
    std::thread thread_;
};

}  // namespace bw
