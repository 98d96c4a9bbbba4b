#pragma once
// What the touch dispatcher asks of a node that takes touches itself. Widgets implement it;
// the dispatcher reaches it through Node::asTouchTarget() and knows no widget kinds.
#include "engine/base/Geometry.h"

namespace bw {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class TouchTarget {
public:
    virtual ~TouchTarget() = default;

    // Takes touches at all right now (touch enabled and enabled); visibility is checked by
    // the dispatcher's walk.
    virtual bool acceptsTouches() const = 0;
    // True when the world point lies on the target (clipping ancestors respected).
    virtual bool hitTest(Vec2 world) const = 0;
    // A swallowing target keeps a touch from the targets under it.
    virtual bool isSwallowTouches() const = 0;
    // Can take a touch now: running, visible with every ancestor, accepting touches.
    virtual bool isTouchable() const = 0;
    // One touch event for this target.
    virtual void receiveTouch(TouchEventType type, Vec2 world) = 0;

    // Targets that scroll under a dragging finger (scroll views) say so and follow the drag;
    // dragTo returns true once the drag scrolls (the touch is then taken from the others).
    virtual bool scrollsOnDrag() const { return false; }
    virtual void beginDrag(Vec2 world) {}
    virtual bool dragTo(Vec2 world) { return false; }
    virtual void endDrag() {}
    virtual void cancelDrag() {}
};

}  // namespace bw
