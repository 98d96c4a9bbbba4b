#include "engine/host/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"

namespace bw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullTeardown = true;
#else
constexpr bool kFullTeardown = false;
#endif

}  // namespace

int exitProcess(int code) {
    // The full teardown closes the store and stops the worker on its way, as static
    // objects are destroyed.
    if (kFullTeardown) return code;
    KeyValueStore::closeShared();
    HttpClient::destroyInstance();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace bw
