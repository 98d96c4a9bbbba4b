#pragma once
// What the player sees while the nine data files come in: the game's name, a bar of nine
// segments (one per file, coloured by where it stands) and a line while a file is being
// retried. The same look carries the message shown when the game data cannot be read.
#include <memory>
#include <string>

#include "data/DataFiles.h"
#include "engine/scene/Scene.h"

namespace bw {
class Label;
class Panel;
}  // namespace bw

class LaunchView : public bw::Scene {
public:
    // The view that runs from launch until the first scene replaces it.
    static std::unique_ptr<LaunchView> create();
    // The message scene ("DataError") naming the data file that could not be read at all.
    static std::unique_ptr<LaunchView> createDataError(const std::string& fileName);

    bool init();
    // Follows NetworkManager: segment colours, the count and the retry line.
    void update(float dt) override;

private:
    void initTitle();
    void initBar();
    void showError(const std::string& fileName);

    bw::Panel* segments_[kDataFileCount] = {};
    bw::Label* progress_ = nullptr;
    bw::Label* retry_ = nullptr;
};
