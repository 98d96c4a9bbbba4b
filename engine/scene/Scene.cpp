#include "engine/scene/Scene.h"

#include "engine/base/EngineLoop.h"
#include "engine/scene/Layer.h"

namespace bw {

Scene::Scene() { setContentSize(EngineLoop::getInstance()->getWinSize()); }

Layer::Layer() { setContentSize(EngineLoop::getInstance()->getWinSize()); }

}  // namespace bw
