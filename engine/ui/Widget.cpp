#include "engine/ui/Widget.h"

#include <cmath>

namespace bw {
namespace {

// The world point in `node`'s space; false when the node is squashed to nothing.
bool toNodeSpace(const Node& node, Vec2 world, Vec2& local) {
    Affine t = node.getNodeToWorldTransform();
    float det = t.a * t.d - t.b * t.c;
    if (std::fabs(det) < 1e-9f) return false;
    local = t.inverse().apply(world);
    return true;
}

}  // namespace

Widget::Widget() { setDefaultAnchor({0.5f, 0.5f}); }

Widget::~Widget() = default;

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

bool Widget::hitTest(Vec2 world) const {
    Vec2 local;
    if (!toNodeSpace(*this, world, local)) return false;
    Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).contains(local)) return false;
    for (const Node* a = getParent(); a; a = a->getParent()) {
        Rect clip;
        if (!a->getClippingRect(clip)) continue;
        Vec2 inAncestor;
        if (!toNodeSpace(*a, world, inAncestor) || !clip.contains(inAncestor)) return false;
    }
    return true;
}

bool Widget::isTouchable() const { return isRunning() && touchEnabled_ && enabled_ && isVisibleInTree(); }

void Widget::receiveTouch(TouchEventType type, Vec2 world) {
    switch (type) {
        case TouchEventType::Began:
            touchBegan_ = touchMoved_ = world;
            highlighted_ = true;
            break;
        case TouchEventType::Moved:
            touchMoved_ = world;
            highlighted_ = hitTest(world);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            touchEnded_ = world;
            highlighted_ = false;
            break;
    }
    // Copies: a listener may replace itself (or the widget's listeners) while running.
    uint64_t self = getHandle();
    if (touchListener_) {
        TouchCallback listener = touchListener_;
        listener(this, type);
    }
    if (type == TouchEventType::Ended && Node::fromHandle(self) == this && clickListener_) {
        ClickCallback listener = clickListener_;
        listener(this);
    }
}

void Widget::copyPropertiesTo(Node& target) const {
    Node::copyPropertiesTo(target);
    auto& w = static_cast<Widget&>(target);
    w.touchEnabled_ = touchEnabled_;
    w.enabled_ = enabled_;
    w.bright_ = bright_;
    w.swallowTouches_ = swallowTouches_;
    // Most widgets have no listeners, and a copy of an empty one still costs a call.
    if (touchListener_ || w.touchListener_) w.touchListener_ = touchListener_;
    if (clickListener_ || w.clickListener_) w.clickListener_ = clickListener_;
}

std::unique_ptr<Widget> Widget::clone() const { return cloneAs<Widget>(*this); }

}  // namespace bw
