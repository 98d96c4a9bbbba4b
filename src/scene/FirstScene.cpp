#include "scene/FirstScene.h"

#include "engine/app/Director.h"
#include "scene/DataSummaryScene.h"

void startFirstScene() { bw::Director::getInstance()->runWithScene(DataSummaryScene::create()); }
