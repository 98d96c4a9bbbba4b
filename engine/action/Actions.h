#pragma once
// The action vocabulary as short free functions returning ActionPtr.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/scene/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace bw {

// Waits.
ActionPtr delay(float seconds);
// Calls fn (once; not if the chain was stopped before it).
ActionPtr callFunc(std::function<void()> fn);

// Scale to / by a factor, uniform or per axis.
ActionPtr scaleTo(float seconds, float scale);
ActionPtr scaleTo(float seconds, float scaleX, float scaleY);
ActionPtr scaleBy(float seconds, float factor);
ActionPtr scaleBy(float seconds, float factorX, float factorY);
// Move to a position / by an offset (parent space).
ActionPtr moveTo(float seconds, Vec2 position);
ActionPtr moveBy(float seconds, Vec2 offset);
// Rotate to / by degrees.
ActionPtr rotateTo(float seconds, float degrees);
ActionPtr rotateBy(float seconds, float degrees);
// Opacity to 255 / 0 / a value.
ActionPtr fadeIn(float seconds);
ActionPtr fadeOut(float seconds);
ActionPtr fadeTo(float seconds, uint8_t opacity);
// Colour to a tint.
ActionPtr tintTo(float seconds, Color3B color);
ActionPtr tintTo(float seconds, uint8_t r, uint8_t g, uint8_t b);

// Instant visibility and removal.
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();

// Runs actions one after another; leftover time carries over.
ActionPtr sequence(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr seq(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(actions)), ...);
    return sequence(std::move(list));
}
// Runs actions together; done when the longest is.
ActionPtr spawnAll(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr spawn(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(actions)), ...);
    return spawnAll(std::move(list));
}
// Repeats `times` times (0: runs nothing and ends at once) / forever.
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);

// Sets the tag and hands the action back (for stopActionByTag / getActionByTag).
ActionPtr tagged(int tag, ActionPtr action);

}  // namespace bw
