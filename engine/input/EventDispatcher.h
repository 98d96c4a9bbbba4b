#pragma once
// Touch and key dispatch.
//
// A touch goes first to the layer touch listeners: fixed-priority ones (lower number
// first), then scene-graph ones in the reverse of drawing order (the top-most owner
// first). Listeners whose owner is hidden (it or an ancestor) or not in the running scene
// are skipped. A listener that returns true from began claims the touch. Otherwise the
// touch goes to the top-most visible, enabled, touch-enabled widget under the point
// (clipping ancestors respected); a widget that does not swallow lets the next one under
// it have the touch too. Scroll views around the touched widget watch the drag: once it
// passes a small threshold the widget gets Canceled and the scroll view scrolls instead.
// A scroll view follows the first finger on it; later fingers still press its widgets.
// Touches arrive whether or not the Director is paused. docs/widgets.md has the details.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace bw {

class Node;

enum class TouchPhase { Began, Moved, Ended, Canceled };

using ListenerId = uint64_t;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Where touches look for listener owners and widgets: the running scene (the Director
    // sets it). Without one, only fixed listeners without an owner hear touches.
    void setRoot(std::function<Node*()> root);

    // Feeds one touch event at a world position (design units).
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
    // Cancels every touch in progress (listeners get onTouchCancelled, widgets Canceled).
    void cancelAllTouches();

    // A listener at its owner's place in drawing order. It lives as long as the owner and
    // leaves no trace in the node tree: the dispatcher keeps the owner's handle, so
    // destroying the owner unregisters it. Returns 0 for a null owner.
    ListenerId addLayerTouchListener(Node* owner, TouchListener listener);
    // A listener asked before every scene-graph one, lower priority first. An optional
    // owner ties its life and visibility to that node as above.
    ListenerId addFixedTouchListener(int priority, TouchListener listener, Node* owner = nullptr);
    void removeTouchListener(ListenerId id);
    // Removes every touch and key listener registered with `owner`.
    void removeListenersForNode(Node* owner);

    // Key events by name ("back", "escape", ...). Listeners are asked newest first until one
    // returns true; owner-bound ones are skipped while the owner is hidden or off-scene.
    using KeyListener = std::function<bool(const std::string& key)>;
    ListenerId addKeyListener(KeyListener listener, Node* owner = nullptr);
    void removeKeyListener(ListenerId id);
    // True when a listener handled the key.
    bool dispatchKey(const std::string& name);

    // Touches in progress (for tests and the driver's checks).
    size_t activeTouchCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
