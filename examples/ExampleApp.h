#pragma once
// The little host every example shares: flags as the game takes them (--headless,
// --script, --seed, ...), a 1080 x 1920 portrait window, content from examples/res and res,
// and one scene that the example fills in.
#include <functional>

namespace bw {
class Node;
class Scene;
}  // namespace bw

// Runs the example titled `title`; `build` puts its nodes into the scene. The exit code.
int runExample(int argc, char** argv, const char* title, std::function<void(bw::Scene&)> build);

// A dark backdrop filling the scene and `heading` in large letters at the top; the node
// the example's own nodes go into (1080 x 1920, origin bottom-left).
bw::Node* addBackdrop(bw::Scene& scene, const char* heading);
