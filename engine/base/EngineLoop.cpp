/*
 * Keeps the frame loop's clock, window size, scheduler and queue of main-thread work; the queue
 * sits behind a mutex, while the rest is touched without a lock.
 */
#include "engine/base/EngineLoop.h"

#include "engine/base/Trace.h"

namespace bw {

EngineLoop* EngineLoop::getInstance() {
    static EngineLoop loop;
    return &loop;
}

void EngineLoop::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void EngineLoop::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping the queue out leaves the mutex free while the work runs, so a queued function
        // may itself call runOnMainThread() without deadlocking.
        work.swap(queue_);
    }
    for (auto& fn : work) fn();
}

void EngineLoop::advanceClock(double dt) {
    totalTime_ += dt;
    ++totalFrames_;
    Trace::getInstance()->setTime(totalTime_);
}

void EngineLoop::setWinSize(Size size, Vec2 contentScale) {
    winSize_ = size;
    contentScale_ = contentScale;
}

void EngineLoop::reset() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    scheduler_.unscheduleAll();
    totalTime_ = 0;
    totalFrames_ = 0;
    winSize_ = {1080, 1920};
    contentScale_ = {1, 1};
}

}  // namespace bw
