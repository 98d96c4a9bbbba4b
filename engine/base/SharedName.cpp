#include "engine/base/SharedName.h"

#include <functional>
#include <unordered_set>

namespace bw {
namespace {

// Looks names up by view, without making a string first.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace

const std::string* sharedName(std::string_view name) {
    static const std::string kNone;
    if (name.empty()) return &kNone;
    // Elements of an unordered_set never move, so their addresses are stable.
    static auto* names = new std::unordered_set<std::string, NameHash, std::equal_to<>>();
    auto it = names->find(name);
    if (it == names->end()) it = names->emplace(name).first;
    return &*it;
}

}  // namespace bw
