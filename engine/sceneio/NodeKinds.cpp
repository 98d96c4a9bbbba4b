/*
 * Keeps the table of node kinds by name and answers lookups from it. Descriptions are gathered by
 * walking a kind's chain of bases and running their describe functions in reverse.
 */
#include "engine/sceneio/NodeKinds.h"

#include <functional>
#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/sceneio/BuiltInKinds.h"

namespace bw {
namespace {

// Looks kinds up by view, without making a string first.
struct KindNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct KindTable {
    std::unordered_map<std::string, NodeKind, KindNameHash, std::equal_to<>> kinds;

    KindTable() {
        for (auto* group : {&sceneNodeKinds, &widgetNodeKinds}) {
            for (NodeKind& kind : group()) kinds[kind.name] = std::move(kind);
        }
    }
};

KindTable& table() {
    // Built on first use, even by registerNodeKind(), so a game's kind comes after the built-in
    // ones and replaces a namesake.
    static KindTable instance;
    return instance;
}

}  // namespace

void registerNodeKind(NodeKind kind) {
    std::string name = kind.name;
    table().kinds[name] = std::move(kind);
}

const NodeKind* findNodeKind(std::string_view name) {
    auto& kinds = table().kinds;
    auto it = kinds.find(name);
    return it == kinds.end() ? nullptr : &it->second;
}

NodeDescription describeNode(const Node& node) {
    // 32 is also the guard in forEachKindUpward(), so even a cycle of bases cannot overrun the
    // array.
    const NodeKind* chain[32];
    int count = 0;
    forEachKindUpward(findNodeKind(node.kind()), [&](const NodeKind& k) { chain[count++] = &k; });
    NodeDescription out;
    // Bases first, so a kind's own description has the last word.
    for (int i = count - 1; i >= 0; --i) {
        if (chain[i]->describe) chain[i]->describe(node, out);
    }
    return out;
}

}  // namespace bw
