#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace bw {

void* openSharedLibrary(const std::string& soname, std::string& error) {
    // Lazy binding: only the functions called get resolved. Local scope keeps the library's
    // own dependencies out of every later symbol lookup of the process.
    void* library = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : soname + ": cannot be loaded";
    }
    return library;
}

void* findSharedSymbol(void* library, const std::string& soname, const char* symbol, std::string& error) {
    dlerror();
    void* address = library ? dlsym(library, symbol) : nullptr;
    if (!address) error = soname + " has no function " + symbol;
    return address;
}

}  // namespace bw
