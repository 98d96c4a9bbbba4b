#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/net/Url.h"

namespace bw {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string tooLargeText(long limit) {
    return "response body larger than the limit of " + std::to_string(limit) + " bytes";
}

// The local path of a file:// URL, decoded; empty when it cannot be parsed.
std::string filePath(const std::string& url) {
    std::string out;
    CURLU* parsed = curl_url();
    char* path = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
        out = path;
    }
    curl_free(path);
    curl_url_cleanup(parsed);
    return out;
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
CURLcode configure(CURL* easy, HttpTransfer& t) {
    const HttpJob& job = t.job;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, job.request.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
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

HttpWorker::HttpWorker(DoneFn onDone) : onDone_(std::move(onDone)) {
    initCurlOnce();
    multi_ = curl_multi_init();
    if (multi_) thread_ = std::thread(&HttpWorker::run, this);
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (!multi_) return;
    curl_multi_wakeup(multi_);
    thread_.join();
    for (HttpTransfer* t : active_) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        delete t;
    }
    active_.clear();
    curl_multi_cleanup(multi_);
}

void HttpWorker::submit(HttpJob job) {
    if (!multi_) {
        // libcurl could not start: every job fails at once.
        HttpTransfer t;
        t.job = std::move(job);
        std::strncpy(t.errorBuffer, "cannot start the HTTP transfer engine", CURL_ERROR_SIZE - 1);
        finish(new HttpTransfer(std::move(t)), CURLE_FAILED_INIT);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::run() {
    for (;;) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            jobs.swap(incoming_);
        }
        for (HttpJob& job : jobs) start(std::move(job));
        int running = 0;
        curl_multi_perform(multi_, &running);
        drainMessages();
        // Sleeps until a socket is ready, curl's next timer, a submit or the stop.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void HttpWorker::start(HttpJob job) {
    auto* t = new HttpTransfer;
    t->job = std::move(job);
    if (urlScheme(t->job.request.url) == "file") {
        // libcurl "reads" a directory as an empty file; that is never a data file.
        std::string path = filePath(t->job.request.url);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_directory(path, ec)) {
            std::snprintf(t->errorBuffer, CURL_ERROR_SIZE, "%s is a directory, not a file", path.c_str());
            finish(t, CURLE_READ_ERROR);
            return;
        }
    }
    t->easy = curl_easy_init();
    CURLcode rc = t->easy ? configure(t->easy, *t) : CURLE_FAILED_INIT;
    if (rc == CURLE_OK && curl_multi_add_handle(multi_, t->easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
    if (rc != CURLE_OK) {
        finish(t, rc);
        return;
    }
    active_.push_back(t);
}

void HttpWorker::drainMessages() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* t = static_cast<HttpTransfer*>(priv);
        CURLcode code = msg->data.result;  // read before the handle is removed
        active_.erase(std::remove(active_.begin(), active_.end(), t), active_.end());
        curl_multi_remove_handle(multi_, t->easy);
        finish(t, code);
    }
}

void HttpWorker::finish(HttpTransfer* t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    HttpResult result;
    result.id = t->job.id;
    HttpResponse& r = result.response;
    r.tag = std::move(t->job.request.tag);
    r.url = std::move(t->job.request.url);
    if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
    bool isFile = urlScheme(r.url) == "file";
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = tooLargeText(t->job.maxBodyBytes);
    } else if (code != CURLE_OK) {
        r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_UNSUPPORTED_PROTOCOL && r.status >= 300 && r.status < 400) {
            r.error = "redirect refused (only http and https may be redirected to): " + r.error;
        }
    } else if (!isFile && (r.status < 200 || r.status > 299)) {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    r.succeeded = r.error.empty();
    // A body cut short is no body; an error page arrived whole and is kept.
    if (code == CURLE_OK) r.body = std::move(t->body);
    if (t->easy) curl_easy_cleanup(t->easy);
    delete t;
    onDone_(std::move(result));
}

}  // namespace bw
