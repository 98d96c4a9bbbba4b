#pragma once
// The HTTP client's transfer thread. file:// URLs are read right there; http(s) requests
// run together on one libcurl multi handle, libcurl being loaded for the first of them. A
// request's prepare step runs on one of a few helper threads once its body is in, so
// several run at once.
// Internal to engine/net; the game uses HttpClient.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/PreparePool.h"

namespace bw {

// A request with the limits it runs under (taken from the settings on the main thread).
struct HttpJob {
    std::uint64_t id = 0;
    HttpRequest request;
    long connectTimeoutMs = 0;  // 0 = no limit
    long totalTimeoutMs = 0;    // 0 = no limit
    long maxBodyBytes = 0;      // 0 = no limit
    std::string caBundle;       // empty = the system's CA store
    std::string curlLibrary;    // the soname libcurl is loaded from
};

struct HttpResult {
    std::uint64_t id = 0;
    HttpResponse response;
};

struct HttpTransfer;
struct CurlLibrary;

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
    // Loads libcurl and makes the multi handle, once; false (with `error`) when it cannot.
    bool startCurl(const std::string& soname, std::string& error);
    // Reports a job that ends without a transfer: a file read, or no libcurl to run it.
    void report(HttpJob& job, std::vector<char> body, std::string error);
    // Runs the request's prepare step on a successful result, then hands the result on.
    void deliver(HttpResult result, const std::function<std::any(const HttpResponse&)>& prepare);
    void finish(HttpTransfer* transfer, int curlCode);
    void drainMessages();

    // Enough to work on a few bodies at once without crowding a phone's cores.
    static constexpr int kPrepareThreads = 3;

    DoneFn onDone_;
    std::unique_ptr<PreparePool> preparePool_;
    const CurlLibrary* curl_ = nullptr;  // set with multi_
    void* multi_ = nullptr;              // CURLM*; written under mutex_ by the transfer thread
    std::mutex mutex_;
    std::condition_variable wake_;       // a submit or the stop, while there is no multi handle
    std::vector<HttpJob> incoming_;
    bool stop_ = false;
    std::vector<HttpTransfer*> active_;  // transfer thread only (and the destructor after join)
    std::thread thread_;
};

}  // namespace bw
