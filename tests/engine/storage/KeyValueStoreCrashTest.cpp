// A writer process is killed with SIGKILL at random moments; every set it acknowledged
// must be there when the store is opened again. BRAWNLY_CRASH_ROUNDS raises the round count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

constexpr int kKeys = 7;
constexpr int kRoundStride = 1000000;

std::string keyFor(int step) { return "SAVE_CRASH_" + std::to_string(step % kKeys); }

// Child: sets value `base + step` under keyFor(step) for step 1, 2, ... and writes each
// acknowledged step to `fd`, until it is killed.
[[noreturn]] void runWriter(const std::string& dir, int base, int fd) {
    KeyValueStore store(dir);
    for (int step = 1; step < kRoundStride; ++step) {
        store.setIntegerForKey(keyFor(step), base + step);
        if (step % 5 == 0) store.setBoolForKey("SAVE_CRASH_FLAG", (step / 5) % 2 == 1);
        if (write(fd, &step, sizeof step) != sizeof step) _exit(1);
    }
    _exit(0);
}

// Reads one acknowledged step from the writer; nullopt when the writer is gone.
std::optional<int> readAck(int fd) {
    int step = 0;
    size_t got = 0;
    while (got < sizeof step) {
        ssize_t n = read(fd, reinterpret_cast<char*>(&step) + got, sizeof step - got);
        if (n <= 0) return std::nullopt;
        got += static_cast<size_t>(n);
    }
    return step;
}

int crashRounds() {
    const char* env = std::getenv("BRAWNLY_CRASH_ROUNDS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 50;
}

class KeyValueStoreCrashTest : public test::WorldTest {};

TEST_F(KeyValueStoreCrashTest, EveryAcknowledgedSetSurvivesSigkillAtARandomMoment) {
    std::array<int, kKeys> acknowledged{};  // last acknowledged value per key, 0 = none yet
    LogCapture logs;
    const int rounds = crashRounds();
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int base = round * kRoundStride;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(saveDir(), base, fds[1]);
        }
        close(fds[1]);
        // Zero acknowledgements kills the writer while it may still be opening the file.
        const int wanted = randomInt(0, 30);
        for (int i = 0; i < wanted; ++i) {
            auto step = readAck(fds[0]);
            ASSERT_TRUE(step) << "writer died on its own";
            acknowledged[*step % kKeys] = base + *step;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer was not killed but exited with " << status;

        KeyValueStore store(saveDir());
        ASSERT_TRUE(store.isPersistent());
        for (int k = 0; k < kKeys; ++k) {
            if (acknowledged[k] == 0) continue;
            int saved = store.getIntegerForKey(keyFor(k), 0);
            // A later set may also have landed before the kill, never an earlier one.
            EXPECT_GE(saved, acknowledged[k]) << keyFor(k);
            EXPECT_EQ((saved % kRoundStride) % kKeys, k) << "value belongs to another key";
            acknowledged[k] = saved;
        }
    }
    EXPECT_FALSE(logs.contains("corrupt")) << "no store file was ever moved aside";
    EXPECT_FALSE(std::filesystem::exists(saveDir() + "/brawnly.db.corrupt-1"));
}

}  // namespace
}  // namespace bw
