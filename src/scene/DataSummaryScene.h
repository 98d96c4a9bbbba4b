#pragma once
// A plain scene that shows what the game data holds (chapters, levels, patterns, members);
// the game opens on it until its real first screen exists.
#include <memory>

#include "engine/scene/Scene.h"

class DataSummaryScene : public bw::Scene {
public:
    static std::unique_ptr<DataSummaryScene> create();
    // Builds the labels from DataManager's tables.
    bool init();
};
