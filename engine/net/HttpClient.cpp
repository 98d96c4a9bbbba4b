#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/EngineLoop.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/Url.h"

namespace bw {

// A request whose call-in has not run yet.
struct PendingCall {
    HttpCallback callback;
    unsigned long sentFrame = 0;  // the engine loop's frame count when it was sent
};

// State shared by the client, its transfer thread and the pump queued on the main-thread queue.
// Only `done` and `localRunning` are touched off the main thread.
struct HttpClientCore {
    std::mutex mutex;
    std::condition_variable arrived;           // signalled when `done` grows
    std::vector<HttpResult> done;              // guarded by mutex
    std::unordered_set<std::uint64_t> localRunning;  // local transfers not finished; guarded by mutex

    bool closed = false;      // the client is gone: deliver nothing more
    bool pumpQueued = false;  // a pump waits in the main-thread queue
    bool pumpAwaitsLocal = false;  // this frame's pump first waits for local transfers
    double localWaitSeconds = 2.0;
    std::unordered_map<std::uint64_t, PendingCall> callbacks;
};

namespace {

// Delivery: while call-ins are outstanding, one pump sits in the engine's main-thread
// queue; each frame it hands over finished responses and queues itself again. The
// transfer thread never touches the queue's owner, so resetting the world is safe.
void queuePump(const std::shared_ptr<HttpClientCore>& core);

// Travels with the queued pump. If the loop drops its queue without running the
// pump, the client learns that no pump is queued any more.
struct PumpTicket {
    std::shared_ptr<HttpClientCore> core;
    bool ran = false;
    ~PumpTicket() {
        if (!ran) core->pumpQueued = false;
    }
};

void traceResponse(const HttpResponse& r) {
    trace("http-response", TraceFields()
                               .add("url", redactUrl(r.url))
                               .add("tag", redactUrl(r.tag))
                               .add("status", static_cast<double>(r.status))
                               .add("success", r.succeeded)
                               .add("bytes", static_cast<double>(r.body.size()))
                               .add("error", r.error));
    if (!r.succeeded) {
        log(LogLevel::Warn, "http: GET %s failed: %s", redactUrl(r.url).c_str(), r.error.c_str());
    }
}

void runPump(PumpTicket& ticket) {
    ticket.ran = true;
    std::shared_ptr<HttpClientCore> core = ticket.core;
    core->pumpQueued = false;
    if (core->closed) return;
    // Results of requests sent in an earlier frame go out, in the order they were sent;
    // one sent during this frame waits for the next, however fast it finished. With
    // virtual time waiting for local transfers, that makes their frame the same every run.
    const unsigned long frame = EngineLoop::getInstance()->getTotalFrames();
    std::vector<HttpResult> batch;
    {
        std::unique_lock<std::mutex> lock(core->mutex);
        if (core->pumpAwaitsLocal) {
            // Virtual time: every local transfer sent in an earlier frame is delivered now.
            // Waiting here rather than before the frame lets the main-thread work queued
            // ahead of the pump (a worker to start, say) run first.
            core->pumpAwaitsLocal = false;
            auto sentEarlier = [&] {
                for (std::uint64_t id : core->localRunning) {
                    auto it = core->callbacks.find(id);
                    if (it != core->callbacks.end() && it->second.sentFrame != frame) return true;
                }
                return false;
            };
            if (core->localWaitSeconds > 0) {
                core->arrived.wait_for(lock, std::chrono::duration<double>(core->localWaitSeconds),
                                       [&] { return !sentEarlier(); });
            }
        }
        auto later = std::stable_partition(core->done.begin(), core->done.end(), [&](const HttpResult& r) {
            auto it = core->callbacks.find(r.id);
            return it == core->callbacks.end() || it->second.sentFrame != frame;
        });
        batch.assign(std::make_move_iterator(core->done.begin()), std::make_move_iterator(later));
        core->done.erase(core->done.begin(), later);
    }
    std::sort(batch.begin(), batch.end(), [](const HttpResult& a, const HttpResult& b) { return a.id < b.id; });
    for (HttpResult& result : batch) {
        auto it = core->callbacks.find(result.id);
        if (it == core->callbacks.end()) continue;
        HttpCallback callback = std::move(it->second.callback);
        core->callbacks.erase(it);
        traceResponse(result.response);
        if (callback) callback(result.response);
        if (core->closed) return;  // a call-in destroyed the client
    }
    if (!core->callbacks.empty()) queuePump(core);
}

void queuePump(const std::shared_ptr<HttpClientCore>& core) {
    if (core->pumpQueued || core->closed) return;
    core->pumpQueued = true;
    auto ticket = std::make_shared<PumpTicket>();
    ticket->core = core;
    EngineLoop::getInstance()->runOnMainThread([ticket] { runPump(*ticket); });
}

}  // namespace

HttpClient::HttpClient() : core_(std::make_shared<HttpClientCore>()) {}

HttpClient::~HttpClient() {
    core_->closed = true;
    worker_.reset();  // cancels and joins: nothing reaches `done` after this
    core_->callbacks.clear();
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->done.clear();
}

void HttpClient::awaitTransfers(double maxSeconds) {
    if (!hasInstance()) return;
    HttpClient* client = getInstance();
    if (client->core_->callbacks.empty()) return;
    HttpClientCore& core = *client->core_;
    std::unique_lock<std::mutex> lock(core.mutex);
    if (!core.localRunning.empty()) {
        // The frame's pump waits for them; they end in done, so no remote wait is needed.
        core.pumpAwaitsLocal = true;
        return;
    }
    if (maxSeconds > 0) {
        core.arrived.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&core] { return !core.done.empty(); });
    }
}

void HttpClient::setLocalWait(double seconds) { core_->localWaitSeconds = seconds; }

std::size_t HttpClient::pendingCount() const {
    return core_->callbacks.size();
}

void HttpClient::send(const HttpRequest& request, HttpCallback callback) {
    std::string safeUrl = redactUrl(request.url);
    trace("http-request", TraceFields()
                              .add("url", safeUrl)
                              .add("tag", redactUrl(request.tag))
                              .add("method", "GET"));
    std::uint64_t id = nextId_++;
    core_->callbacks[id] = PendingCall{std::move(callback), EngineLoop::getInstance()->getTotalFrames()};

    std::string scheme = urlScheme(request.url);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        // Refused here, but still answered in a later frame like any other request.
        HttpResult refused;
        refused.id = id;
        refused.response.tag = request.tag;
        refused.response.url = request.url;
        refused.response.error = scheme.empty()
            ? "not a URL with a scheme: " + safeUrl
            : "unsupported URL scheme '" + scheme + "' (allowed: http, https, file): " + safeUrl;
        {
            std::lock_guard<std::mutex> lock(core_->mutex);
            core_->done.push_back(std::move(refused));
        }
        queuePump(core_);
        return;
    }

    if (!worker_) {
        std::shared_ptr<HttpClientCore> core = core_;
        worker_ = std::make_unique<HttpWorker>([core](HttpResult result) {
            {
                std::lock_guard<std::mutex> lock(core->mutex);
                core->localRunning.erase(result.id);
                core->done.push_back(std::move(result));
            }
            core->arrived.notify_all();
        });
    }
    const Settings& s = settings();
    HttpJob job;
    job.id = id;
    job.request = request;
    job.connectTimeoutMs = s.httpConnectTimeoutMs;
    job.totalTimeoutMs = s.httpTotalTimeoutMs;
    job.maxBodyBytes = s.httpMaxBodyBytes;
    job.caBundle = s.caBundle;
    job.curlLibrary = s.curlLibrary;
    if (isLocalUrl(request.url)) {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->localRunning.insert(id);
    }
    worker_->submit(std::move(job));
    queuePump(core_);
}

}  // namespace bw
