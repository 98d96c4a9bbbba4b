#include "engine/net/PreparePool.h"

#include <algorithm>
#include <utility>

namespace bw {

PreparePool::~PreparePool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void PreparePool::run(std::function<void()> job, std::size_t size) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({std::move(job), size});
        // A new thread only when the waiting ones cannot take every queued job.
        if (static_cast<int>(queue_.size()) > idle_ && static_cast<int>(threads_.size()) < capacity_) {
            threads_.emplace_back(&PreparePool::work, this, nullptr);
            return;
        }
    }
    wake_.notify_one();
}

void PreparePool::startFirstThread(WarmUp warmUp) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (threads_.empty() && capacity_ > 0 && !stop_) threads_.emplace_back(&PreparePool::work, this, std::move(warmUp));
}

void PreparePool::work(WarmUp warmUp) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The warm-up uses the time before the first body arrives; a body already waiting
    // goes first. Meanwhile the thread counts as idle: a body arriving is taken as soon as
    // the warm-up stops, sooner than a new thread could start.
    if (warmUp && queue_.empty() && !stop_) {
        ++idle_;
        lock.unlock();
        warmUp([this] {
            std::lock_guard<std::mutex> check(mutex_);
            return stop_ || !queue_.empty();
        });
        lock.lock();
        --idle_;
    }
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        --idle_;
        if (stop_) return;
        auto largest = std::max_element(queue_.begin(), queue_.end(),
                                        [](const Job& a, const Job& b) { return a.size < b.size; });
        std::function<void()> job = std::move(largest->run);
        queue_.erase(largest);
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace bw
