/*
 * Opens libcurl by soname, resolves its functions into a table and initialises the library,
 * keeping one outcome per soname. loadCurlLibrary looks the name up in the registry under its
 * mutex, and a name not seen before goes through load. Table or error text, that outcome answers
 * later calls without another attempt. Callers get a plain pointer; the registry keeps ownership.
 */
#include "engine/net/CurlLibrary.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace bw {
namespace {

struct Loaded {
    std::unique_ptr<CurlLibrary> library;  // null when loading failed
    std::string error;
};

std::unique_ptr<CurlLibrary> load(const std::string& soname, std::string& error) {
    void* handle = openSharedLibrary(soname, error);
    if (!handle) return nullptr;
    auto lib = std::make_unique<CurlLibrary>();
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first symbol that fails to bind, and one failure rejects the whole
    // table, so callers need not test its members for null.
    bool ok = bindSharedSymbol(handle, soname, globalInit, "curl_global_init", error) &&
              bindSharedSymbol(handle, soname, lib->easyInit, "curl_easy_init", error) &&
              bindSharedSymbol(handle, soname, lib->easySetopt, "curl_easy_setopt", error) &&
              bindSharedSymbol(handle, soname, lib->easyGetinfo, "curl_easy_getinfo", error) &&
              bindSharedSymbol(handle, soname, lib->easyCleanup, "curl_easy_cleanup", error) &&
              bindSharedSymbol(handle, soname, lib->easyStrerror, "curl_easy_strerror", error) &&
              bindSharedSymbol(handle, soname, lib->multiInit, "curl_multi_init", error) &&
              bindSharedSymbol(handle, soname, lib->multiAddHandle, "curl_multi_add_handle", error) &&
              bindSharedSymbol(handle, soname, lib->multiRemoveHandle, "curl_multi_remove_handle", error) &&
              bindSharedSymbol(handle, soname, lib->multiPerform, "curl_multi_perform", error) &&
              bindSharedSymbol(handle, soname, lib->multiPoll, "curl_multi_poll", error) &&
              bindSharedSymbol(handle, soname, lib->multiWakeup, "curl_multi_wakeup", error) &&
              bindSharedSymbol(handle, soname, lib->multiInfoRead, "curl_multi_info_read", error) &&
              bindSharedSymbol(handle, soname, lib->multiCleanup, "curl_multi_cleanup", error);
    if (!ok) return nullptr;
    // libcurl needs its global set-up before other use, so the table is handed out only once this
    // succeeds; easyStrerror is already bound and can word a failure.
    if (CURLcode rc = globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        error = soname + " failed to initialise: " + lib->easyStrerror(rc);
        return nullptr;
    }
    return lib;
}

// Every soname tried, kept for the process: the transfer thread may still use a table
// while static objects are destroyed at exit (the client singleton among them), so the
// registry is never destroyed.
struct Registry {
    std::mutex mutex;
    std::map<std::string, Loaded> loaded;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

const CurlLibrary* loadCurlLibrary(const std::string& name, std::string& error) {
    // Settled before the lookup, so an empty name and "libcurl.so.4" share one entry and one
    // global initialisation.
    const std::string soname = name.empty() ? kDefaultCurlLibrary : name;
    // Held through load too, so a second thread asking meanwhile waits for the outcome instead of
    // finding a half-filled entry.
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto [it, first] = registry().loaded.try_emplace(soname);
    if (first) {
        it->second.library = load(soname, it->second.error);
        if (!it->second.library) {
            log(LogLevel::Error, "net: cannot load the network library %s (%s); http and https requests fail",
                soname.c_str(), it->second.error.c_str());
        }
    }
    // The caller's string is written only on failure; a success leaves it as it was.
    if (!it->second.library) error = "network library unavailable: " + it->second.error;
    return it->second.library.get();
}

}  // namespace bw
