#pragma once
// The scenes the launch can end in: the game's first scene once the data is in, or a
// message when the game data cannot be read at all.
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

// The scene the game opens with once all data files are parsed.
std::unique_ptr<bw::Scene> createFirstScene();

// A plain message scene naming the data file that could not be read.
std::unique_ptr<bw::Scene> createDataErrorScene(const std::string& fileName);
