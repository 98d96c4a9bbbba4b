#include "engine/scene/Scene.h"

#include "engine/base/EngineLoop.h"
#include "engine/scene/Layer.h"

namespace bw {

Scene::Scene() { setContentSize(EngineLoop::get().getWinSize()); }

Layer::Layer() { setContentSize(EngineLoop::get().getWinSize()); }

}  // namespace bw
