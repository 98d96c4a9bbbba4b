#pragma once
// One request for the HTTP client: where to fetch and the caller's tag for the answer.
#include <string>

namespace bw {

enum class HttpMethod { Get };

struct HttpRequest {
    std::string url;  // http://, https:// or file:// URL
    std::string tag;  // handed back unchanged in the response
    HttpMethod method = HttpMethod::Get;
};

}  // namespace bw
