#pragma once
// The one table of node kinds: how a scene file creates each kind and reads its properties,
// and what the driver shows of it in dumps and expectations. The engine registers its own
// kinds (Node, Sprite, Label, Skeleton and the widgets); the game may add more.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace bw {

class PropertyReader;

// What the driver reads off a node besides its transform.
struct NodeDescription {
    std::string text;
    std::string texture;
    std::string animation;
};

struct NodeKind {
    // The scene file's "kind" and the node's kind().
    std::string name;
    // The kind whose properties and description apply first ("" only for "Node").
    std::string base = "Node";
    // A new node of this kind; it may read the properties it is built from.
    std::function<std::unique_ptr<Node>(PropertyReader&)> create;
    // Reads the kind's own properties; returns the node that the file's children go into,
    // or nullptr for the node itself.
    std::function<Node*(Node&, PropertyReader&)> read;
    // Fills in what the kind shows.
    std::function<void(const Node&, NodeDescription&)> describe;
};

// Adds a kind, replacing one of the same name.
void registerNodeKind(NodeKind kind);
// The kind of that name, or nullptr.
const NodeKind* findNodeKind(std::string_view name);
// The kind, then its base, and so on up to "Node": the order in which their readers run,
// reversed.
template <class Visit>
void forEachKindUpward(const NodeKind* kind, Visit visit) {
    for (int guard = 0; kind && guard < 32; ++guard) {
        visit(*kind);
        kind = kind->base.empty() ? nullptr : findNodeKind(kind->base);
    }
}
// What the driver shows of `node`, by its kind() (nothing for kinds nobody registered).
NodeDescription describeNode(const Node& node);

// A kind whose readers take the node's own type. A node that is not a T (a game class
// that kept a registered kind's name) is left alone by them.
template <class T>
NodeKind makeNodeKind(std::string name, std::string base, std::function<std::unique_ptr<T>(PropertyReader&)> create,
                      std::function<Node*(T&, PropertyReader&)> read = {},
                      std::function<void(const T&, NodeDescription&)> describe = {}) {
    NodeKind kind;
    kind.name = std::move(name);
    kind.base = std::move(base);
    kind.create = [create = std::move(create)](PropertyReader& p) -> std::unique_ptr<Node> { return create(p); };
    if (read) {
        kind.read = [read = std::move(read)](Node& node, PropertyReader& p) -> Node* {
            T* typed = nodeCast<T>(&node);
            return typed ? read(*typed, p) : nullptr;
        };
    }
    if (describe) {
        kind.describe = [describe = std::move(describe)](const Node& node, NodeDescription& out) {
            if (const T* typed = dynamic_cast<const T*>(&node)) describe(*typed, out);
        };
    }
    return kind;
}

}  // namespace bw
