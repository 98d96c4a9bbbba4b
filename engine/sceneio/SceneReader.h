#pragma once
// Loads node trees from our JSON scene files (docs/scene-format.md), e.g. "csb/GameScene.csb".
#include <memory>
#include <string>

namespace bw {

class Node;

// Scene files nest nodes at most this deep; deeper files are refused with a line.
constexpr int kMaxSceneDepth = 256;

// The tree of a scene file found along the search paths. A missing, malformed or too deeply
// nested file logs one line and gives nullptr. Within a good file, an unknown kind, an
// unknown property or a badly typed one logs one line naming the file, the node path and
// the property, and everything else loads.
std::unique_ptr<Node> loadSceneFile(const std::string& name);

// The same from text; `sourceName` names it in error lines.
std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName);

}  // namespace bw
