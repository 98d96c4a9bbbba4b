#include "engine/host/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Sanitizers.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"

namespace bw {

int exitProcess(int code) {
    // The full teardown closes the store and stops the worker on its way, as static
    // objects are destroyed.
    if (kAddressSanitizer) return code;
    KeyValueStore::closeShared();
    HttpClient::destroyInstance();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace bw
