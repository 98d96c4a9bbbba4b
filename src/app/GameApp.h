#pragma once
// The application object: launch (services, drawing view, design resolution, data
// downloads), background and foreground.
#include "engine/host/Application.h"

class GameApp : public bw::AppDelegate {
public:
    GameApp() = default;
    // Ends the audio engine.
    ~GameApp() override;

    void initSurfaceAttributes(bw::SurfaceAttributes& attributes) override;
    // The launch sequence; true on success.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses all audio.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes all audio.
    void applicationWillEnterForeground() override;
};
