#include "engine/input/ListenerAnchor.h"

#include <unordered_map>

namespace bw {
namespace {

std::unordered_map<uint64_t, ListenerAnchor*>& liveAnchors() {
    static std::unordered_map<uint64_t, ListenerAnchor*> map;
    return map;
}

uint64_t nextAnchorId = 1;

}  // namespace

ListenerAnchor::ListenerAnchor() : anchorId_(nextAnchorId++) {
    // Never drawn and never in the way of a hit test.
    setVisible(false);
    liveAnchors()[anchorId_] = this;
}

ListenerAnchor::~ListenerAnchor() { liveAnchors().erase(anchorId_); }

ListenerAnchor* ListenerAnchor::fromId(uint64_t id) {
    auto it = liveAnchors().find(id);
    return it == liveAnchors().end() ? nullptr : it->second;
}

}  // namespace bw
