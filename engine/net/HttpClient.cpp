#include "engine/net/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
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

// State shared by the client, its transfer thread and the pump queued on the main-thread queue.
// Only `done` is touched off the main thread.
struct HttpClientCore {
    std::mutex mutex;
    std::condition_variable arrived;  // signalled when `done` grows
    std::vector<HttpResult> done;     // guarded by mutex

    bool closed = false;      // the client is gone: deliver nothing more
    bool pumpQueued = false;  // a pump waits in the main-thread queue
    std::unordered_map<std::uint64_t, HttpCallback> callbacks;
};

namespace {

std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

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
    std::vector<HttpResult> batch;
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        batch.swap(core->done);
    }
    for (HttpResult& result : batch) {
        auto it = core->callbacks.find(result.id);
        if (it == core->callbacks.end()) continue;
        HttpCallback callback = std::move(it->second);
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
    EngineLoop::get().runOnMainThread([ticket] { runPump(*ticket); });
}

}  // namespace

HttpClient& HttpClient::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new HttpClient());
        registerReset("HttpClient", [] { HttpClient::destroyInstance(); });
    }
    return *slot;
}

void HttpClient::destroyInstance() {
    instanceSlot().reset();
}

HttpClient::HttpClient() : core_(std::make_shared<HttpClientCore>()) {}

HttpClient::~HttpClient() {
    core_->closed = true;
    worker_.reset();  // cancels and joins: nothing reaches `done` after this
    core_->callbacks.clear();
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->done.clear();
}

void HttpClient::awaitTransfers(double maxSeconds) {
    HttpClient* client = instanceSlot().get();
    if (!client || client->core_->callbacks.empty() || maxSeconds <= 0) return;
    HttpClientCore& core = *client->core_;
    std::unique_lock<std::mutex> lock(core.mutex);
    core.arrived.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&core] { return !core.done.empty(); });
}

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
    core_->callbacks[id] = std::move(callback);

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
    worker_->submit(std::move(job));
    queuePump(core_);
}

}  // namespace bw
