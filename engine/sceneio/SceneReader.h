#pragma once
// Loads node trees from our JSON scene files (docs/scene-format.md), e.g. "csb/GameScene.csb".
#include <memory>
#include <string>

namespace bw {

class Node;

// Scene files nest nodes at most this deep; deeper files are refused with a line.
constexpr int kMaxSceneDepth = 256;

// The tree of a scene file found along the search paths. A missing file logs one line; a
// malformed (or too deeply nested) one logs one line naming the file and the node path;
// both give nullptr.
std::unique_ptr<Node> loadSceneFile(const std::string& name);

// The same from text; `sourceName` names it in error lines.
std::unique_ptr<Node> loadSceneFromString(const std::string& json, const std::string& sourceName);

}  // namespace bw
