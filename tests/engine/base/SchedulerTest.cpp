// Named schedules: the interval is kept, the remainder of a period carries into the next,
// re-scheduling a key starts its time again, one-shots fire once, and entries may change
// the scheduler from inside their own call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"

namespace bw {
namespace {

// 1/60 has no exact binary form, so sums of this step carry rounding. The cases below still expect
// calls on the exact frame, such as every third frame for 0.05 s.
constexpr float kFrame = 1.f / 60;

void run(Scheduler& s, float dt, int frames) {
    for (int i = 0; i < frames; ++i) s.update(dt);
}

TEST(Scheduler, FiresOncePerIntervalThatFellDueCarryingTheRemainder) {
    struct Case {
        const char* what;
        float interval, dt;
        int frames, calls;
    };
    // Each count is the covered time divided by the interval: 60 frames of 1/60 s make 1 s, and 1
    // / 0.02 = 50. In the long-frame case a single update of 0.1 s has to make 0.1 / 0.02 = 5
    // calls.
    const Case cases[] = {
        {"0.02 s on 1/60 s frames: 50 a second, not one a frame", 0.02f, kFrame, 60, 50},
        {"0.05 s on 1/60 s frames: exactly every third frame", 0.05f, kFrame, 60, 20},
        {"0.05 s on 0.04 s frames: the remainder carries (5 s = 100 periods)", 0.05f, 0.04f, 125, 100},
        {"a long frame makes up every period it covered", 0.02f, 0.1f, 1, 5},
        {"interval 0 is every frame", 0, kFrame, 60, 60},
    };
    for (const Case& c : cases) {
        Scheduler s;
        int calls = 0;
        std::vector<float> given;
        s.schedule([&](float dt) { ++calls, given.push_back(dt); }, c.interval, "tick");
        run(s, c.dt, c.frames);
        EXPECT_EQ(calls, c.calls) << c.what;
        // A timed entry is handed its interval, not the frame's dt. Interval 0 has no such value
        // to compare with, so it is left out.
        if (c.interval > 0 && !given.empty()) {
            EXPECT_FLOAT_EQ(given.front(), c.interval) << c.what;
        }
    }
}

TEST(Scheduler, ReschedulingAKeyReplacesItAndStartsItsTimeAgain) {
    Scheduler s;
    std::vector<std::string> calls;
    s.schedule([&](float) { calls.push_back("old"); }, 0.1f, "k");
    s.update(0.08f);
    s.schedule([&](float) { calls.push_back("new"); }, 0.1f, "k");
    s.update(0.05f);
    EXPECT_TRUE(calls.empty()) << "0.13 s since the first schedule, but only 0.05 s since the second";
    s.update(0.05f);
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

TEST(Scheduler, OnceFiresAfterItsDelayAndThenForgetsTheKey) {
    Scheduler s;
    int calls = 0;
    s.scheduleOnce([&](float dt) { ++calls; EXPECT_FLOAT_EQ(dt, 0.5f); }, 0.5f, "once");
    // 29 frames are about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    run(s, kFrame, 29);
    EXPECT_EQ(calls, 0);
    run(s, kFrame, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.isScheduled("once"));
    EXPECT_TRUE(s.empty());
    run(s, kFrame, 120);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallsMayRescheduleOrUnscheduleThemselvesAndAddOthers) {
    Scheduler s;
    std::vector<std::string> calls;
    int retries = 0;
    // A retry that schedules its next attempt under its own key from inside the call.
    std::function<void(float)> retry = [&](float) {
        calls.push_back("retry");
        // The first two calls schedule another attempt and the third does not, so there are three
        // calls in all and the key ends up free.
        if (++retries < 3) s.scheduleOnce(retry, 0.1f, "retry");
    };
    s.scheduleOnce(retry, 0.1f, "retry");
    s.schedule([&](float) {
        calls.push_back("stop");
        s.unschedule("stop");
        s.schedule([&](float) { calls.push_back("added"); }, 0, "added");
    }, 0, "stop");
    s.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"retry", "stop"})) << "entries added in a call start next frame";
    s.update(0.1f);
    s.update(0.1f);
    // The retry made in the first update was scheduled before "added", so it runs ahead of it in
    // the second. That run schedules it again, which puts it behind "added" in the third.
    EXPECT_EQ(calls, (std::vector<std::string>{"retry", "stop", "retry", "added", "added", "retry"}))
        << "entries run in the order they were (re)scheduled";
    EXPECT_FALSE(s.isScheduled("retry"));
}

TEST(Scheduler, PausedUpdatesHoldOnlyThePausableEntries) {
    Scheduler s;
    int game = 0, audio = 0;
    s.schedule([&](float) { ++game; }, 0.1f, "game");
    s.schedule([&](float) { ++audio; }, 0.1f, "audio", /*pausable=*/false);
    s.update(0.25f, /*paused=*/true);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(audio, 2);
    // Had the paused 0.25 s counted, "game" would now stand at 0.35 s and have fired three times
    // instead of once.
    s.update(0.1f);
    EXPECT_EQ(game, 1) << "paused time does not count";
}

}  // namespace
}  // namespace bw
