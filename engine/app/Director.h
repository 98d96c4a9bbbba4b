#pragma once
// The scene runner: the running scene, the frame loop (virtual or real time), pause and
// resume, design resolution, main-thread work queue and the engine-wide scheduler.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/EngineLoop.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"

namespace bw {

class Scene;
class Node;
class Renderer;
class EventDispatcher;

enum class ResolutionPolicy { ExactFit, FixedWidth, FixedHeight };

class Director {
public:
    static Director* getInstance();
    // Destroys the singleton (scene included); the next getInstance() builds a new one.
    static void destroyInstance();

    // Scenes. The first call runs it at once; later ones replace the running scene at the
    // start of the next frame (the old one is destroyed then).
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene) { runWithScene(std::move(scene)); }
    Scene* getRunningScene() const { return runningScene_.get(); }

    // Frame loop. mainLoop(dt) runs one frame: main-thread queue, then (unless paused) node
    // schedules, per-frame updates and actions, the engine scheduler, deferred destruction.
    void mainLoop(double dt);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Background: the host loop skips frames while stopped.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Freezes actions, schedules and skeleton time; touches, main-thread work and
    // unpausable scheduler entries still run.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Virtual time since the Director was made, and frames run.
    double getTotalTime() const { return EngineLoop::getInstance()->getTotalTime(); }
    unsigned long getTotalFrames() const { return EngineLoop::getInstance()->getTotalFrames(); }

    // Display. The frame size is the screen in pixels; the design resolution maps design
    // units onto it. Window size and visible size come out in design units.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Pixels per design unit on each axis.
    Vec2 getContentScale() const { return scale_; }

    // Queues work for the main thread; thread-safe; drained once a frame, also when paused.
    void runOnMainThread(std::function<void()> fn) { EngineLoop::getInstance()->runOnMainThread(std::move(fn)); }

    Scheduler& getScheduler() { return EngineLoop::getInstance()->getScheduler(); }
    EventDispatcher& getEventDispatcher() { return *dispatcher_; }

    // The renderer draws the running scene (null in tests that never draw).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene with the renderer (if any).
    void drawScene();

    ~Director();

private:
    Director();
    void updateNodes(float dt);
    // Tells the loop (scenes, layers, the renderer) the design area after a change.
    void publishDesignArea();

    std::unique_ptr<Scene> runningScene_;
    std::unique_ptr<Scene> nextScene_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    Size frameSize_{1080, 1920};
    Size designSize_{1080, 1920};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Vec2 scale_{1, 1};
    std::unique_ptr<EventDispatcher> dispatcher_;
    Renderer* renderer_ = nullptr;
    // The running scene's nodes with timed work, in tree order, as of tree version
    // updateListVersion_ (see Node::getTreeVersion).
    std::vector<Node*> updateList_;
    uint64_t updateListVersion_ = 0;
    const Scene* updateListScene_ = nullptr;
};

}  // namespace bw
