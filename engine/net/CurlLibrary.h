#pragma once
// libcurl, loaded at run time: the functions the HTTP transfer thread calls, resolved into a
// table the first time an http(s) request needs them. Internal to engine/net; the binary
// does not link libcurl, so a machine without it still starts (its requests then fail).
#include <curl/curl.h>

#include <string>

namespace bw {

struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned, int, int*);
    CURLMcode (*multiWakeup)(CURLM*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiCleanup)(CURLM*);
};

inline constexpr const char* kDefaultCurlLibrary = "libcurl.so.4";

// libcurl from `soname` (empty: kDefaultCurlLibrary), loaded and globally initialised on the first call
// for that name (any thread); later calls return the same table, or the same failure: a
// nullptr with `error` naming the library and what was wrong (logged once, when first met).
const CurlLibrary* loadCurlLibrary(const std::string& soname, std::string& error);

}  // namespace bw
