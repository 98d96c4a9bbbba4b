#pragma once
// Touch dispatch: layer touch listeners by priority first (a listener may decline a touch
// by returning false from began), then the top-most visible, enabled, touch-enabled widget
// under the point.
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"

namespace bw {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Feeds one touch event at a world position (design units).
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
