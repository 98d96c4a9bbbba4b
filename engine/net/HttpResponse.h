#pragma once
// What the HTTP client hands back for one request.
#include <any>
#include <string>
#include <vector>

namespace bw {

struct HttpResponse {
    // True when the transfer completed and (http, https) the status was 2xx.
    bool succeeded = false;
    // HTTP status code; 0 when no status line arrived (file://, refused connection, ...).
    long status = 0;
    // Body bytes: the whole body on success and on an HTTP error status; empty when the
    // transfer itself failed (truncated, oversize, timed out, ...).
    std::vector<char> body;
    // Why the request failed; empty on success.
    std::string error;
    // The request's tag and URL, unchanged.
    std::string tag;
    std::string url;
    // What the request's prepare step made of a successful response; empty otherwise.
    std::any prepared;

    // The body as text.
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace bw
