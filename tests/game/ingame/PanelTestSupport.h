#pragma once
// The running game scene with the play screen's panels built, and a small play-screen
// tree (pattern of two notes, hint control and pop-ups) for the hint and skip tests.
#include <gtest/gtest.h>

#include <string>

#include "../scene/SceneTestSupport.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame/InGameLayer.h"

namespace paneltest {

class PanelTest : public scenetest::SceneTest {
protected:
    void SetUp() override;
    // Every node the panels look up exists in their scene files.
    void TearDown() override;

    // A node by name at any depth under the play screen layer (panels) or its play tree.
    bw::Node* node(const std::string& name) const;
    template <class T>
    T* get(const std::string& name) const { return dynamic_cast<T*>(node(name)); }
    // The string of the text widget `name` under `parentName`.
    std::string textOf(const std::string& parentName, const std::string& name = "Text") const;
    bool visible(const std::string& name) const;
    // Presses and releases the button `name` through the layer's touch dispatch.
    bool release(const std::string& name);
    // Sets note i of the fixture's pattern covered or not.
    void setCovered(int i, bool covered);

    GameScene* scene = nullptr;
    InGameLayer* layer = nullptr;
    bw::LogCapture logs;  // the test world lacks some art; lines are checked where they matter
};

}  // namespace paneltest
