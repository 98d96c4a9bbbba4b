#include "engine/net/HttpWorker.h"

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/net/CurlLibrary.h"
#include "engine/net/FileUrlReader.h"
#include "engine/net/Url.h"

namespace bw {
namespace {

// The prepare warm-up runs beside the main thread and the transfer thread, so it pays
// only with a core to spare: on two cores it holds them up by more than it saves.
bool coreToSpare() {
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores) > 2;
#endif
    return std::thread::hardware_concurrency() > 2;
}

std::string tooLargeText(long limit) {
    return "response body larger than the limit of " + std::to_string(limit) + " bytes";
}

}  // namespace

struct HttpTransfer {
    HttpJob job;
    CURL* easy = nullptr;
    std::vector<char> body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    size_t bytes = size * count;
    long limit = transfer->job.maxBodyBytes;
    if (limit > 0 && transfer->body.size() + bytes > static_cast<size_t>(limit)) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

// Sets every option of one GET; returns the first failing option's code.
CURLcode configure(const CurlLibrary& curl, CURL* easy, HttpTransfer& t) {
    const HttpJob& job = t.job;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl.easySetopt(easy, option, value);
    };
    set(CURLOPT_URL, job.request.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    // file:// URLs never reach libcurl (FileUrlReader reads them).
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A server may redirect to another web address, never into the local file system, and
    // an https request never down to plain http.
    set(CURLOPT_REDIR_PROTOCOLS_STR, urlScheme(job.request.url) == "https" ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caBundle.empty()) set(CURLOPT_CAINFO, job.caBundle.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, std::max(0L, job.connectTimeoutMs));
    set(CURLOPT_TIMEOUT_MS, std::max(0L, job.totalTimeoutMs));
    if (job.maxBodyBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBodyBytes));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "Brawnly/0.1");
    set(CURLOPT_WRITEFUNCTION, &writeBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    return rc;
}

}  // namespace

HttpWorker::HttpWorker(DoneFn onDone)
    : onDone_(std::move(onDone)),
      preparePool_(std::make_unique<PreparePool>(kPrepareThreads)),
      thread_(&HttpWorker::run, this) {}

HttpWorker::~HttpWorker() {
    void* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        multi = multi_;
    }
    if (multi) curl_->multiWakeup(multi);
    wake_.notify_one();
    thread_.join();
    preparePool_.reset();  // after the transfer thread, the only one that queues work there
    for (HttpTransfer* t : active_) {
        curl_->multiRemoveHandle(multi_, t->easy);
        curl_->easyCleanup(t->easy);
        delete t;
    }
    active_.clear();
    if (multi_) curl_->multiCleanup(multi_);
}

void HttpWorker::submit(HttpJob job) {
    // A body to prepare is coming: its helper thread starts while the transfer runs.
    if (job.request.prepare) {
        static const bool spare = coreToSpare();
        preparePool_->startFirstThread(spare ? job.request.prepareWarmUp : nullptr);
    }
    void* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(job));
        multi = multi_;
    }
    if (multi) {
        curl_->multiWakeup(multi);
    } else {
        wake_.notify_one();
    }
}

namespace {

// The order jobs start in: network transfers first (they run side by side), then local
// files one after another, the largest first, so the file that takes longest to prepare
// starts soonest. Equal keys keep their queueing order.
long startOrderKey(const HttpJob& job) {
    return urlScheme(job.request.url) == "file" ? fileUrlSize(job.request.url) : LONG_MAX;
}

}  // namespace

void HttpWorker::run() {
    // Jobs taken from the queue and not started yet, each with its start-order key. Jobs
    // queued while a file is read join them before the next one starts, so a large file
    // queued a moment after a small one still goes first.
    std::vector<std::pair<long, HttpJob>> pending;
    for (;;) {
        std::vector<HttpJob> arrived;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!multi_ && pending.empty()) wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
            // A stop (the game quitting) skips the jobs not started; none of them reports.
            if (stop_) return;
            arrived.swap(incoming_);
        }
        if (!arrived.empty()) {
            for (HttpJob& job : arrived) {
                const long key = startOrderKey(job);
                pending.emplace_back(key, std::move(job));
            }
            std::stable_sort(pending.begin(), pending.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        }
        if (!pending.empty()) {
            HttpJob job = std::move(pending.front().second);
            pending.erase(pending.begin());
            start(std::move(job));
            continue;
        }
        if (!multi_) continue;
        int running = 0;
        curl_->multiPerform(multi_, &running);
        drainMessages();
        // Sleeps until a socket is ready, curl's next timer, a submit or the stop. A job
        // queued while the multi handle was being made woke nobody: it is taken at once.
        bool queued = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued = stop_ || !incoming_.empty();
        }
        if (!queued) curl_->multiPoll(multi_, nullptr, 0, 1000, nullptr);
    }
}

bool HttpWorker::startCurl(const std::string& soname, std::string& error) {
    if (multi_) return true;
    const CurlLibrary* curl = loadCurlLibrary(soname, error);
    if (!curl) return false;
    CURLM* multi = curl->multiInit();
    if (!multi) {
        error = "cannot start the HTTP transfer engine";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    curl_ = curl;
    multi_ = multi;
    return true;
}

void HttpWorker::start(HttpJob job) {
    if (urlScheme(job.request.url) == "file") {
        std::vector<char> body;
        std::string error;
        FileReadStatus status = readFileUrl(job.request.url, job.maxBodyBytes, body, error);
        if (status == FileReadStatus::TooLarge) error = tooLargeText(job.maxBodyBytes);
        report(job, std::move(body), std::move(error));
        return;
    }
    std::string error;
    if (!startCurl(job.curlLibrary, error)) {
        report(job, {}, std::move(error));
        return;
    }
    auto* t = new HttpTransfer;
    t->job = std::move(job);
    t->easy = curl_->easyInit();
    CURLcode rc = t->easy ? configure(*curl_, t->easy, *t) : CURLE_FAILED_INIT;
    if (rc == CURLE_OK && curl_->multiAddHandle(multi_, t->easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
    if (rc != CURLE_OK) {
        finish(t, rc);
        return;
    }
    active_.push_back(t);
}

void HttpWorker::drainMessages() {
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* t = static_cast<HttpTransfer*>(priv);
        CURLcode code = msg->data.result;  // read before the handle is removed
        active_.erase(std::remove(active_.begin(), active_.end(), t), active_.end());
        curl_->multiRemoveHandle(multi_, t->easy);
        finish(t, code);
    }
}

void HttpWorker::report(HttpJob& job, std::vector<char> body, std::string error) {
    HttpResult result;
    result.id = job.id;
    HttpResponse& r = result.response;
    r.tag = std::move(job.request.tag);
    r.url = std::move(job.request.url);
    r.succeeded = error.empty();
    r.error = std::move(error);
    if (r.succeeded) r.body = std::move(body);
    deliver(std::move(result), job.request.prepare);
}

void HttpWorker::deliver(HttpResult result, const std::function<std::any(const HttpResponse&)>& prepare) {
    if (!result.response.succeeded || !prepare) {
        onDone_(std::move(result));
        return;
    }
    const std::size_t size = result.response.body.size();
    preparePool_->run(
        [this, result = std::move(result), prepare]() mutable {
            result.response.prepared = prepare(result.response);
            onDone_(std::move(result));
        },
        size);
}

void HttpWorker::finish(HttpTransfer* t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    HttpResult result;
    result.id = t->job.id;
    HttpResponse& r = result.response;
    r.tag = std::move(t->job.request.tag);
    r.url = std::move(t->job.request.url);
    if (t->easy) curl_->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = tooLargeText(t->job.maxBodyBytes);
    } else if (code != CURLE_OK) {
        r.error = t->errorBuffer[0] ? t->errorBuffer : curl_->easyStrerror(code);
        if (code == CURLE_UNSUPPORTED_PROTOCOL && r.status >= 300 && r.status < 400) {
            r.error = "redirect refused (only http and https may be redirected to): " + r.error;
        }
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    r.succeeded = r.error.empty();
    // A body cut short is no body; an error page arrived whole and is kept.
    if (code == CURLE_OK) r.body = std::move(t->body);
    if (t->easy) curl_->easyCleanup(t->easy);
    auto prepare = std::move(t->job.request.prepare);
    delete t;
    deliver(std::move(result), prepare);
}

}  // namespace bw
