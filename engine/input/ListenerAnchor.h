#pragma once
// The hidden child that ties a listener's life to its owner node: the dispatcher holds the
// anchor's handle, and the anchor goes when its owner is destroyed or removes it.
#include <cstdint>
#include <memory>

#include "engine/scene/Node.h"

namespace bw {

class ListenerAnchor : public Node {
public:
    ListenerAnchor();
    ~ListenerAnchor() override;
    const char* kind() const override { return "ListenerAnchor"; }

    uint64_t getAnchorId() const { return anchorId_; }
    // The live anchor with that handle, or nullptr once it is gone.
    static ListenerAnchor* fromId(uint64_t id);

protected:
    // A clone of the owner gets an anchor with no listeners behind it.
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<ListenerAnchor>(); }

private:
    uint64_t anchorId_;
};

}  // namespace bw
