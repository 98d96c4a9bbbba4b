/*
 * Starts queued jobs in order of arrival on a limited number of threads, which are created on
 * demand and end once the queue is empty. A caller that needs a job early uses take, which either
 * withdraws it from the queue or blocks until its worker is done. The queue, the job states and
 * the worker list change only under mutex_; done_ signals finished jobs and exiting workers.
 */
#include "engine/base/BackgroundJobs.h"

#include <algorithm>
#include <system_error>

namespace bw {

bool BackgroundJobs::add(std::shared_ptr<BackgroundJob> job, std::string& whyNot) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    // The job cannot be stranded here: a worker sees the queue empty and lowers running_ under one
    // hold of this same lock.
    if (running_ == maxWorkers_) return true;
    // Threads that have finished their last job are done with; join them before another starts.
    workers_.remove_if([](Worker& w) {
        if (w.finished) w.thread.join();
        return w.finished;
    });
    Worker& worker = workers_.emplace_back();
    try {
        worker.thread = std::thread([this, &worker] { work(worker); });
    } catch (const std::system_error& e) {
        workers_.pop_back();
        if (running_ > 0) return true;  // a running worker takes the job
        queue_.pop_back();
        whyNot = e.what();
        return false;
    }
    ++running_;
    return true;
}

// False means the job is no longer queued and no worker has started it, so running it is left to
// the caller, who must hold a reference because the queue's is dropped.
bool BackgroundJobs::take(BackgroundJob& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state_ == BackgroundJob::State::Queued) {
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& q) { return q.get() == &job; });
        if (it != queue_.end()) queue_.erase(it);
        return false;
    }
    done_.wait(lock, [&] { return job.state_ == BackgroundJob::State::Done; });
    return true;
}

void BackgroundJobs::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
}

void BackgroundJobs::stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    // Workers need mutex_ to finish, so joining under the lock would deadlock. Moving the list
    // keeps the Worker addresses their threads use valid.
    std::list<Worker> workers = std::move(workers_);
    workers_.clear();
    lock.unlock();
    for (Worker& w : workers) w.thread.join();
}

void BackgroundJobs::work(Worker& self) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        std::shared_ptr<BackgroundJob> job = std::move(queue_.front());
        queue_.pop_front();
        job->state_ = BackgroundJob::State::Running;
        lock.unlock();
        job->run();
        lock.lock();
        job->state_ = BackgroundJob::State::Done;
        done_.notify_all();
    }
    --running_;
    self.finished = true;
    done_.notify_all();
}

BackgroundJobs& prefetchWorkers() {
    // Two, so that the first file the game scene needs and the next are parsed side by side.
    static BackgroundJobs workers(2);
    return workers;
}

}  // namespace bw
