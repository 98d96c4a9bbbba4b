#include "engine/input/EventDispatcher.h"

namespace bw {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::dispatchTouch(TouchPhase, int, Vec2) {}

}  // namespace bw
