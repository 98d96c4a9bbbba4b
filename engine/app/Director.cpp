#include "engine/app/Director.h"

#include <cmath>

#include "engine/base/Trace.h"
#include "engine/base/World.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawTree.h"
#include "engine/scene/Scene.h"

namespace bw {
namespace {

Director*& instanceSlot() {
    static Director* instance = nullptr;
    return instance;
}

void collectTimed(Node& node, std::vector<Node*>& out) {
    if (node.hasTimedWork()) out.push_back(&node);
    size_t count = node.getChildrenCount();
    for (size_t i = 0; i < count; ++i) collectTimed(*node.getChildAt(i), out);
}

}  // namespace

Director* Director::getInstance() {
    Director*& slot = instanceSlot();
    if (!slot) {
        slot = new Director();
        registerSceneReset([] { Director::destroyInstance(); });
    }
    return slot;
}

void Director::destroyInstance() {
    Director*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
    destroyRemovedNodes();
}

Director::Director() : dispatcher_(std::make_unique<EventDispatcher>()) {
    dispatcher_->setRoot([this]() -> Node* { return runningScene_.get(); });
    publishDesignArea();
}

Director::~Director() {
    if (runningScene_) runningScene_->onExit();
    runningScene_.reset();
    nextScene_.reset();
    destroyRemovedNodes();
    // Work queued for this Director's world does not leak into the next one.
    EngineLoop::getInstance()->reset();
}

void Director::publishDesignArea() {
    EngineLoop::getInstance()->setWinSize(designSize_, scale_);
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    trace("scene", TraceFields().add("name", scene->getName()));
    if (!runningScene_) {
        runningScene_ = std::move(scene);
        runningScene_->onEnter();
    } else {
        nextScene_ = std::move(scene);
    }
}

void Director::updateNodes(float dt) {
    if (!runningScene_) return;
    // The list is found again only after a tree changed or a node gained work, so a frame
    // costs the nodes with work, not the tree. It stays as it is during the frame: call-ins
    // may add or remove nodes (new work starts next frame); removed nodes live on until the
    // end of the frame, so the pointers stay valid; they are skipped once detached.
    if (updateListVersion_ != Node::getTreeVersion() || updateListScene_ != runningScene_.get()) {
        updateList_.clear();
        collectTimed(*runningScene_, updateList_);
        updateListVersion_ = Node::getTreeVersion();
        updateListScene_ = runningScene_.get();
    } else {
        // Only what has work as the frame starts: a node given work during the frame
        // starts with the next one, wherever it sits in the list.
        std::erase_if(updateList_, [](const Node* n) { return !n->hasTimedWork(); });
    }
    for (Node* n : updateList_) {
        if (n->isRunning()) n->runSchedules(dt);
    }
    for (Node* n : updateList_) {
        if (n->isRunning()) n->runActions(dt);
    }
}

void Director::mainLoop(double dt) {
    if (nextScene_) {
        std::unique_ptr<Scene> old = std::move(runningScene_);
        old->onExit();
        runningScene_ = std::move(nextScene_);
        runningScene_->onEnter();
        old.reset();
    }
    EngineLoop& loop = *EngineLoop::getInstance();
    loop.advanceClock(dt);
    loop.drainMainThreadQueue();
    if (!paused_) updateNodes(static_cast<float>(dt));
    loop.getScheduler().update(static_cast<float>(dt), paused_);
    destroyRemovedNodes();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    if (runningScene_) drawTree(*renderer_, *runningScene_);
    renderer_->endFrame();
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    setDesignResolutionSize(designSize_.width, designSize_.height, policy_);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) return;
    policy_ = policy;
    float sx = frameSize_.width / width;
    float sy = frameSize_.height / height;
    // The free axis follows the screen's aspect ratio, rounded up to whole design units.
    switch (policy) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            height = std::ceil(frameSize_.height / sx);
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            width = std::ceil(frameSize_.width / sy);
            break;
    }
    designSize_ = {width, height};
    scale_ = {sx, sy};
    publishDesignArea();
    if (runningScene_) runningScene_->setContentSize(designSize_);
}

}  // namespace bw
