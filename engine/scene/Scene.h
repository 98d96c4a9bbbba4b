#pragma once
// The root of a running tree; sized to the design resolution's window size.
#include "engine/scene/Node.h"

namespace bw {

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    const char* kind() const override { return "Scene"; }

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Scene>(); }
};

}  // namespace bw
