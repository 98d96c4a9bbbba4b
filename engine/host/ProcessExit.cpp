#include "engine/host/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Sanitizers.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"

namespace bw {

int exitProcess(int code) {
    // Closed here in either build: a store still opening on its worker is waited for.
    KeyValueStore::closeShared();
    // The full teardown stops the network worker as static objects are destroyed.
    if (kAddressSanitizer) return code;
    HttpClient::destroyInstance();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace bw
