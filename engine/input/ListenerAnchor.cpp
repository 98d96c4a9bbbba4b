#include "engine/input/ListenerAnchor.h"

#include "engine/base/LiveHandles.h"

namespace bw {
namespace {

LiveHandles<ListenerAnchor>& liveAnchors() {
    static LiveHandles<ListenerAnchor> handles;
    return handles;
}

}  // namespace

ListenerAnchor::ListenerAnchor() : anchorId_(liveAnchors().add(this)) {
    // Never drawn and never in the way of a hit test.
    setVisible(false);
}

ListenerAnchor::~ListenerAnchor() { liveAnchors().remove(anchorId_); }

ListenerAnchor* ListenerAnchor::fromId(uint64_t id) { return liveAnchors().find(id); }

}  // namespace bw
