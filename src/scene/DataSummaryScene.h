#pragma once
// A plain scene that shows what the game data holds (chapters, levels, patterns, members)
// and tries the services: a row of buttons plays an effect, buzzes and asks for a rewarded
// video, and the no-ads toast shows on it. The game opens on it until its real first
// screen exists.
#include <memory>
#include <cstddef>

#include "engine/scene/Scene.h"

class DataSummaryScene : public bw::Scene {
public:
    static std::unique_ptr<DataSummaryScene> create();
    // Builds the labels from DataManager's tables, the service buttons and the toast.
    bool init();
    // Starts the shuffled music, as the game scene does when it opens.
    void onEnter() override;
    // Shows the no-ads toast for 2 s (or hides it at once).
    void showToast(bool show);

private:
    void initServiceButtons();
    void initToast();
    // The next effect of the game's list, one per press of "Button_Sound".
    void playNextEffect();

    size_t nextEffect_ = 0;
};
