#include "engine/host/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/analytics/Analytics.h"
#include "engine/base/Sanitizers.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"

namespace bw {

int exitProcess(int code) {
    // Closed here in either build: a store still opening on its worker is waited for.
    KeyValueStore::closeShared();
    // The network worker and its helpers stop here in either build too: a reply still being
    // read on a helper (a quit before the data is in) must not outlive what it reads, the
    // statics the full teardown destroys included.
    HttpClient::destroyInstance();
    // The events still queued for the analytics file are written and its writer stopped.
    Analytics::destroyInstance();
    if (kAddressSanitizer) return code;
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace bw
