/*
 * Finds a node by name or slash path, checks its type through the caller's predicate, and logs one
 * error for the step that failed before returning nullptr.
 */
#include "engine/scene/FindChild.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"

namespace bw::detail {
namespace {

// "bw::Button" reads as "Button"; other namespaces stay.
std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the raw type name if demangling fails.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Searching from position 0 matches a prefix only.
    if (name.rfind("bw::", 0) == 0) name.erase(0, 4);
    return name;
}

// Dereferences parent, so callers must rule out null first.
std::string describe(const Node* parent) {
    return parent->getName().empty() ? std::string("(unnamed ") + parent->kind() + ")" : "'" + parent->getName() + "'";
}

}  // namespace

Node* findChildChecked(const Node* parent, const std::string& name, const std::type_info& wanted,
                       bool (*isWanted)(Node*)) {
    if (!parent) {
        log(LogLevel::Error, "findChild: no parent to look for '%s' in", name.c_str());
        return nullptr;
    }
    Node* found = name.find('/') == std::string::npos ? parent->findDescendant(name) : parent->getChildByPath(name);
    if (!found) {
        log(LogLevel::Error, "findChild: %s has no '%s'", describe(parent).c_str(), name.c_str());
        return nullptr;
    }
    // The findChild template static_casts the result to its type, which is valid only because this
    // test passed. A first match of the wrong kind ends the lookup; later nodes of the same name
    // are not tried.
    if (!isWanted(found)) {
        log(LogLevel::Error, "findChild: '%s' under %s is a %s, not a %s", name.c_str(), describe(parent).c_str(),
            found->kind(), typeName(wanted).c_str());
        return nullptr;
    }
    return found;
}

}  // namespace bw::detail
