#pragma once
// A full-window grouping node; game layers derive from it and may take touches through a
// layer touch listener (EventDispatcher::addLayerTouchListener).
#include "engine/scene/Node.h"

namespace bw {

class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    const char* kind() const override { return "Layer"; }
    // Engine-side initialisation for the create-then-init pattern; false on failure.
    virtual bool init() { return true; }

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Layer>(); }
};

}  // namespace bw
