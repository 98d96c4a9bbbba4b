#pragma once
// A few threads that run the prepare steps of finished requests (HttpRequest::prepare), so
// several bodies are worked on at once while the transfer thread goes on with transfers.
// Internal to engine/net.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bw {

class PreparePool {
public:
    // Up to `threads` threads, started when the first job comes.
    explicit PreparePool(int threads) : capacity_(threads) {}
    // Drops the jobs not started yet and waits for the running ones.
    ~PreparePool();
    PreparePool(const PreparePool&) = delete;
    PreparePool& operator=(const PreparePool&) = delete;

    // Queues a job; thread-safe. Free threads take the largest `size` first, so the
    // longest job (the largest body) starts as early as it can.
    void run(std::function<void()> job, std::size_t size);
    // Starts the first thread now if none runs yet, so the first job does not wait for a
    // thread to start; thread-safe. That thread runs `warmUp` first unless a job is
    // already waiting; a job queued meanwhile waits for it (no further thread starts for
    // it), and `warmUp` is told so through its argument.
    using WarmUp = std::function<void(const std::function<bool()>& jobWaiting)>;
    void startFirstThread(WarmUp warmUp = nullptr);

private:
    void work(WarmUp warmUp);

    const int capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    struct Job {
        std::function<void()> run;
        std::size_t size;
    };
    std::vector<Job> queue_;
    int idle_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace bw
