/*
 * Makes every new scene as large as the engine loop's window.
 */
#include "engine/scene/Scene.h"

#include "engine/base/EngineLoop.h"

namespace bw {

Scene::Scene() { setContentSize(EngineLoop::getInstance()->getWinSize()); }

}  // namespace bw
