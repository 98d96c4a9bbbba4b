#pragma once
// One finger on the screen as listeners see it, and the event that carries it.
#include <functional>

#include "engine/base/Geometry.h"

namespace bw {

class Node;

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    // Where the finger is now, where it was at the previous event and where it went down
    // (world design units).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }
    // Records a new position (the dispatcher calls it).
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 start_, previous_, location_;
};

// What a touch listener is told besides the touch: the node it was registered with.
class Event {
public:
    explicit Event(Node* target) : target_(target) {}
    // The listener's owner node, or nullptr for an owner-less fixed-priority listener.
    Node* getCurrentTarget() const { return target_; }

private:
    Node* target_ = nullptr;
};

// A one-touch-at-a-time listener. Returning true from began claims the touch: this
// listener then gets its moves and its end, and nothing else sees it. Returning false
// passes the touch on. Empty callbacks are allowed (an empty began declines).
struct TouchListener {
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    // When empty, a cancelled touch is reported through onTouchEnded.
    std::function<void(Touch*, Event*)> onTouchCancelled;
};

}  // namespace bw
