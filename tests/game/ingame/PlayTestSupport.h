#pragma once
// The game scene with a level ready to play: bundled data, a level made of chosen patterns,
// stage and character skeletons that know every animation name play asks for (so a test
// can read which one runs), and touches through the real event dispatcher.
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/scene/SceneTestSupport.h"
#include "ingame/InGameLayer.h"

namespace bw {
class SkeletonNode;
class Widget;
}  // namespace bw

namespace playtest {

// Every animation play asks of the stage skeletons BG_BACK and BG_JUDGE.
std::set<std::string> stageAnimations();

// One pattern: its notes and which positions are covered during the answer.
struct Pattern {
    std::vector<int> notes;
    std::vector<int> hide = {};
};

class PlayTest : public scenetest::SceneTest {
protected:
    void SetUp() override;

    // Makes level 1 hold `patterns` (1 to 3) with animation set 0 and starts the scene.
    void makeLevel(const std::vector<Pattern>& patterns);
    // From the menu into play: GameScene::setStart, then up to the Ready stage (Start shown).
    void enterPlay();
    // Taps Start and runs the whole demonstration, up to the answering turn.
    void watchDemonstration();
    // Presses the note buttons in order (touch-down and release), then waits for Go.
    void enterAnswer(const std::vector<int>& notes);

    InGameLayer& layer() { return *layer_; }
    GameScene& scene() { return *scene_; }
    // A play-screen node by slash path under "Node_InGame" (null when missing).
    bw::Node* node(const std::string& path) const;
    bw::Widget* button(const std::string& path) const;
    // Slot i (0-based) of the current note layout.
    bw::Node* slot(int i) const;
    // The stand-in stage skeletons and characters.
    bw::SkeletonNode* skeleton(const std::string& name) const;
    std::string animationOf(const std::string& name) const;
    // The charAniFiles name of animation-set 0's go or back move of a note.
    std::string goName(int note) const;
    std::string backName(int note) const;

    // Touches at the centre of a widget.
    void press(bw::Node* widget);
    void release(bw::Node* widget);
    void tap(bw::Node* widget);
    // Drags the pressed finger off to the screen's corner and lifts it there.
    void dragOffAndLift();
    // Marks the moment timelines are measured from (the last touch); runs frames until
    // `seconds` after it. A chain that a call-back starts begins with the next frame, so
    // the Parts' moments are checked one frame either side.
    void markTime();
    void runUntil(double seconds);
    static constexpr double kFrame = 1.0 / 60.0;

    // Trace events of `kind` whose line contains `needle`.
    int traced(const std::string& kind, const std::string& needle) const;
    float noticeSeconds() const;

    // Lines logged during the test (kept off the console; the stage holders and pictures
    // other screens provide may be missing).
    bw::LogCapture log;

private:
    GameScene* scene_ = nullptr;
    InGameLayer* layer_ = nullptr;
    std::vector<Pattern> patterns_;
    int touchId_ = 1;
    double mark_ = 0;
};

}  // namespace playtest
