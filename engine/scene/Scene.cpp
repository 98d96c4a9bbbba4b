#include "engine/scene/Scene.h"

#include "engine/app/Director.h"
#include "engine/scene/Layer.h"

namespace bw {

Scene::Scene() { setContentSize(Director::getInstance()->getWinSize()); }

Layer::Layer() { setContentSize(Director::getInstance()->getWinSize()); }

}  // namespace bw
