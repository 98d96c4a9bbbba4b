#pragma once
// Names to indices (bones, slots, regions, attachments ...), looked up by any string view
// without building a std::string for it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

// The index of `name`, or -1.
inline int findName(const NameIndex& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

}  // namespace bw
