#pragma once
// Work done ahead on a few worker threads, for a result the main thread takes later:
// files read and parsed while it does something else.
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bw {

// One piece of work for BackgroundJobs; run() is called once, on a worker thread.
class BackgroundJob {
public:
    virtual ~BackgroundJob() = default;
    virtual void run() = 0;

private:
    friend class BackgroundJobs;
    enum class State { Queued, Running, Done };
    State state_ = State::Queued;
};

// Runs queued jobs in order on up to `maxWorkers` threads. A thread starts only when a job
// is added and ends when the queue is empty, so a run that never adds one starts none.
class BackgroundJobs {
public:
    explicit BackgroundJobs(int maxWorkers) : maxWorkers_(maxWorkers) {}
    ~BackgroundJobs() { stop(); }
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Queues `job`. False, with the reason in `whyNot`, when no thread could be started to
    // run it: the job is then not queued.
    bool add(std::shared_ptr<BackgroundJob> job, std::string& whyNot);

    // True once `job` has run, waiting for it when it is running. A job still queued is
    // taken off the queue instead and gives false: the caller does the work itself.
    bool take(BackgroundJob& job);

    // Blocks until every queued job has run.
    void waitUntilIdle();

    // Drops the queue and waits for the jobs in hand (a quit or a reset does not cut them off).
    void stop();

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };

    void work(Worker& self);

    const int maxWorkers_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<BackgroundJob>> queue_;
    int running_ = 0;
    std::list<Worker> workers_;  // a list: each thread keeps a reference to its entry
};

// The two workers that read files ahead for the engine's caches (skeleton and scene files):
// one set for all of them, so reading ahead adds no thread per kind of file and its jobs run
// in the order they were asked for. Main thread only, like the caches. A parse still running
// at exit is waited for, not cut off.
BackgroundJobs& prefetchWorkers();

}  // namespace bw
