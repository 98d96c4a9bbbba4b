#pragma once
// The engine demo (`brawnly --demo`): a scene file with sprites, texts, a button, a scroll
// view and a bar, brought to life with action chains, and the test skeleton ("SKELETON")
// playing its animations. Not part of the game.
#include "engine/host/Application.h"

class DemoApp : public bw::AppDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
