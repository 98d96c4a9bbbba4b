#pragma once
// What every engine layer may ask of the frame loop without knowing the scene runner: the
// virtual clock, the main-thread work queue, the engine-wide scheduler and the design
// window size. The Director drives it once a frame; services and nodes read it.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"

namespace bw {

class EngineLoop {
public:
    // The process-wide loop. It lives as long as the process (worker threads queue work on
    // it); resetWorld() empties it.
    static EngineLoop* getInstance();

    // Queues work for the main thread; thread-safe; drained once a frame, also when paused.
    void runOnMainThread(std::function<void()> fn);
    // Runs the queued work (work queued meanwhile waits for the next frame).
    void drainMainThreadQueue();

    // Timed call-ins that belong to no node (audio clocks, ad countdowns, retries).
    Scheduler& getScheduler() { return scheduler_; }

    // Virtual time since start (or the last reset), and frames run.
    double getTotalTime() const { return totalTime_; }
    unsigned long getTotalFrames() const { return totalFrames_; }
    void advanceClock(double dt);

    // The design window size in design units (scenes and layers start at this size) and
    // the pixels per design unit on each axis.
    Size getWinSize() const { return winSize_; }
    Vec2 getContentScale() const { return contentScale_; }
    void setWinSize(Size size, Vec2 contentScale);

    // Back to a fresh start: empty queue and scheduler, clock at zero, default size.
    void reset();

private:
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    Scheduler scheduler_;
    double totalTime_ = 0;
    unsigned long totalFrames_ = 0;
    Size winSize_{1080, 1920};
    Vec2 contentScale_{1, 1};
};

}  // namespace bw
