#include "engine/scene/Layer.h"

#include "engine/base/EngineLoop.h"

namespace bw {

// A layer covers the window: it starts at the design window size.
Layer::Layer() { setContentSize(EngineLoop::getInstance()->getWinSize()); }

}  // namespace bw
