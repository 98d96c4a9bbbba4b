#pragma once
// Optional libraries the binary does not link (the network and sound libraries), opened at
// run time by their versioned soname the first time they are needed. A library stays
// loaded for the rest of the process: its threads and exit handlers may outlive any owner.
#include <string>

namespace bw {

// Opens `soname` in a scope of its own (its symbols are not searched for anyone else's);
// nullptr, with the loader's reason in `error`, when it cannot be loaded.
void* openSharedLibrary(const std::string& soname, std::string& error);

// The address of `symbol` in `library`; nullptr, with a reason naming both, when missing.
void* findSharedSymbol(void* library, const std::string& soname, const char* symbol, std::string& error);

// Points `fn` at `symbol` of `library`; false (with `error` set) when it is missing, so a
// table of functions can be filled with `ok = ok && bindSharedSymbol(...)`.
template <class Fn>
bool bindSharedSymbol(void* library, const std::string& soname, Fn*& fn, const char* symbol, std::string& error) {
    fn = reinterpret_cast<Fn*>(findSharedSymbol(library, soname, symbol, error));
    return fn != nullptr;
}

}  // namespace bw
