#pragma once
// The shared HTTP client: GETs over http, https and file:// run off the main thread, and
// each completion call-in is delivered on the main thread during a frame (also while the
// Director is paused). docs/http.md describes schemes, settings and trace events.
#include "engine/base/Singleton.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace bw {

class HttpWorker;
struct HttpClientCore;

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient : public Singleton<HttpClient> {
public:
    // The process-wide client (main thread only): HttpClient::getInstance()-> Destroying it
    // (destroyInstance, resetWorld) cancels every request in flight; their call-ins never run.

    // Starts `request` and returns at once; `callback` runs exactly once, on the main
    // thread in a later frame, unless the client is destroyed first. Main thread only.
    void send(const HttpRequest& request, HttpCallback callback);

    // Virtual-time runs (headless, tests) call this before each frame, so game time never
    // runs ahead of the network: the frame's delivery waits for every local transfer
    // (file://, loopback) sent in an earlier frame to finish, up to the local wait of real
    // time, so each is delivered on the frame after it was sent, every run (the wait comes
    // when the deliveries go out, after the main-thread work queued ahead of them); with no
    // local transfer in flight it waits here, while nothing has finished, up to `maxSeconds`
    // for a remote one. Returns at once when nothing is pending.
    static void awaitTransfers(double maxSeconds);
    // The most real time one awaitTransfers() spends on local transfers (default 2 s): a
    // loopback server that never answers costs each frame that much, and no more.
    void setLocalWait(double seconds);
    // Requests sent whose call-in has not run yet.
    std::size_t pendingCount() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    friend Singleton<HttpClient>;
    HttpClient();

    std::shared_ptr<HttpClientCore> core_;
    std::unique_ptr<HttpWorker> worker_;
    std::uint64_t nextId_ = 1;
};

}  // namespace bw
