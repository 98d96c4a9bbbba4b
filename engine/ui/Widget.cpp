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

Widget::Input& Widget::input() {
    if (!input_) input_ = std::make_unique<Input>();
    return *input_;
}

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
    Input& in = input();
    switch (type) {
        case TouchEventType::Began:
            in.began = in.moved = world;
            highlighted_ = true;
            break;
        case TouchEventType::Moved:
            in.moved = world;
            highlighted_ = hitTest(world);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            in.ended = world;
            highlighted_ = false;
            break;
    }
    // Copies: a listener may replace itself (or the widget's listeners) while running. The
    // block stays while the widget lives, so it is read again only if the widget is still there.
    uint64_t self = getHandle();
    if (in.touchListener) {
        TouchCallback listener = in.touchListener;
        listener(this, type);
    }
    if (type == TouchEventType::Ended && Node::fromHandle(self) == this && in.clickListener) {
        ClickCallback listener = in.clickListener;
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
    // Listeners are copied; touch positions belong to the touches this widget had.
    if (hasTouchEventListener() || hasClickEventListener()) {
        Input& in = w.input();
        in.touchListener = input_->touchListener;
        in.clickListener = input_->clickListener;
    } else if (w.input_) {
        w.input_->touchListener = nullptr;
        w.input_->clickListener = nullptr;
    }
}

std::unique_ptr<Widget> Widget::clone() const { return cloneAs<Widget>(*this); }

}  // namespace bw
