#pragma once
// One request for the HTTP client: where to fetch and the caller's tag for the answer.
#include <any>
#include <functional>
#include <string>

namespace bw {

enum class HttpMethod { Get };
struct HttpResponse;

struct HttpRequest {
    std::string url;  // http://, https:// or file:// URL
    std::string tag;  // handed back unchanged in the response
    HttpMethod method = HttpMethod::Get;
    // Optional work on a successful response (a parse, say), run on the transfer thread as
    // soon as the body is in, so the call-in finds it done in HttpResponse::prepared. It
    // runs off the main thread: it must touch nothing the main thread uses (no engine
    // calls, no logging) and must not throw.
    std::function<std::any(const HttpResponse&)> prepare = nullptr;
    // Optional set-up for prepare steps (per-thread buffers, say), run on the first prepare
    // thread when it starts with nothing to do yet (and the process has more than two
    // cores): the first request's, once per client. It should stop soon after
    // `bodyWaiting` turns true (a body then waits for it). The same limits as `prepare`
    // apply.
    std::function<void(const std::function<bool()>& bodyWaiting)> prepareWarmUp = nullptr;
};

}  // namespace bw
