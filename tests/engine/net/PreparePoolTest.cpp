#include "engine/net/PreparePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace bw {
namespace {

// A warm-up that runs until it is told a job waits, reporting that it began.
struct SpinningWarmUp {
    std::promise<std::thread::id> began;
    std::atomic<bool> toldToStop{false};

    PreparePool::WarmUp make() {
        return [this](const std::function<bool()>& jobWaiting) {
            began.set_value(std::this_thread::get_id());
            while (!jobWaiting()) std::this_thread::yield();
            toldToStop = true;
        };
    }
};

TEST(PreparePool, AJobQueuedDuringTheWarmUpStopsItAndRunsOnTheWarmedThread) {
    PreparePool pool(3);
    SpinningWarmUp warmUp;
    pool.startFirstThread(warmUp.make());
    const std::thread::id warmed = warmUp.began.get_future().get();
    std::promise<std::thread::id> ran;
    pool.run([&ran] { ran.set_value(std::this_thread::get_id()); }, 100);
    EXPECT_EQ(ran.get_future().get(), warmed);  // no second thread was started for it
    EXPECT_TRUE(warmUp.toldToStop);
}

TEST(PreparePool, ClosingDuringTheWarmUpStopsItAndReturns) {
    auto pool = std::make_unique<PreparePool>(3);
    SpinningWarmUp warmUp;
    pool->startFirstThread(warmUp.make());
    warmUp.began.get_future().wait();
    pool.reset();  // would hang if the warm-up were not told
    EXPECT_TRUE(warmUp.toldToStop);
}

}  // namespace
}  // namespace bw
