#pragma once
// The running game scene on the menu, with helpers to press menu buttons through the
// layer's touch handler and to read what the menu shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/SceneTestSupport.h"
#include "engine/base/Log.h"
#include "outgame/OutGameLayer.h"

namespace outgametest {

class OutGameTest : public scenetest::SceneTest {
protected:
    void SetUp() override;

    // Builds a new game scene on the saved progress, as a restart would.
    void restart();
    // Tears down every singleton and builds the game again on the same save folder, as
    // quitting and launching the app would.
    void relaunch();
    // A node by slash path under the "GameScene" tree ("Node_OutGame/BG_1").
    bw::Node* node(const std::string& path) const;
    // A node by name at any depth under the "GameScene" tree, preferring a visible one.
    bw::Node* find(const std::string& name) const;
    // Visible with all its ancestors.
    bool shown(const bw::Node* node) const;
    bool shown(const std::string& name) const { return shown(find(name)); }
    // Began then ended on the button through the layer's touch handler; false when the
    // button is missing.
    bool press(const std::string& name) { return pressNode(find(name)); }
    bool pressNode(bw::Node* button);
    // Paths of the sounds played since the last clearTrace().
    std::vector<std::string> sounds() const;
    int vibrations() const;
    void clearTrace();
    // The string a text label under `node` shows.
    std::string textOf(const bw::Node* node) const;
    void setSavedInt(const char* key, int value);

    bw::LogCapture logs;
    GameScene* scene = nullptr;
    OutGameLayer* layer = nullptr;
};

}  // namespace outgametest
