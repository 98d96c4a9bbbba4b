// The Director: design-resolution policies, pause, main-thread work, scene replacement.
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Director.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Puts the shared Director through window sizing, pausing, queued work and scene changes, and
// checks the result after an exact number of frames. The frame-driven tests step it with
// runFrames, or with advance by seconds at 60 frames a second. Queued work, scene replacement and
// work given during a frame take hold only in a later frame, so those tests assert once before the
// step and once after it.
class DirectorTest : public test::WorldTest {};

TEST_F(DirectorTest, ResolutionPoliciesGiveTheWindowSizeInDesignUnits) {
    // FixedWidth keeps the design width and derives the height from the frame's shape; FixedHeight
    // does the reverse. A 1536x2048 frame at design width 1080 has scale 1536/1080, so the height
    // becomes 2048 * 1080/1536 = 1440. ExactFit takes the design size as given.
    struct Case { Size frame; Size design; ResolutionPolicy policy; Size expected; };
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 1920}},
        {{1080, 2160}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 2160}},
        {{1536, 2048}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 1440}},
        {{1536, 2048}, {1080, 1920}, ResolutionPolicy::FixedHeight, {1440, 1920}},
        {{1080, 1080}, {1080, 1920}, ResolutionPolicy::FixedHeight, {1920, 1920}},
        {{1080, 1080}, {1620, 1920}, ResolutionPolicy::ExactFit, {1620, 1920}},
        {{720, 1280}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 1920}},
        {{1440, 2560}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 1920}},
    };
    Director* d = Director::getInstance();
    for (const auto& c : cases) {
        d->setFrameSize(c.frame);
        d->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(d->getWinSize(), c.expected) << c.frame.width << "x" << c.frame.height;
        // None of these three policies crops, so the visible area is the whole window.
        EXPECT_EQ(d->getVisibleSize(), c.expected);
    }
}

TEST_F(DirectorTest, MainThreadWorkRunsOnceAFrameEvenWhilePaused) {
    Director* d = Director::getInstance();
    d->pause();
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) d->runOnMainThread([&] { ++ran; });
    });
    // Joining first means all 100 jobs are queued before the check, and a job run on the worker
    // would already show. The plain int is enough because the increments happen inside runFrames,
    // on this thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    // One frame empties the whole queue rather than taking one job at a time.
    runFrames(1);
    EXPECT_EQ(ran, 100);
}

TEST_F(DirectorTest, UnpausableSchedulerEntriesRunWhilePausedAndPausableOnesWait) {
    Director* d = Director::getInstance();
    int audio = 0, game = 0;
    // The last argument says whether the entry obeys pause. Interval 0 means once a frame, so one
    // second gives 60 calls.
    d->getScheduler().schedule([&](float) { ++audio; }, 0, "audio", false);
    d->getScheduler().schedule([&](float) { ++game; }, 0.1f, "game", true);
    d->pause();
    advance(1.0);
    EXPECT_EQ(audio, 60);
    EXPECT_EQ(game, 0);
    d->resume();
    advance(1.0);
    // Ten calls at 0.1 s, not twenty: the second spent paused is not made up after resume.
    EXPECT_EQ(game, 10);
}

TEST_F(DirectorTest, ReplacingTheSceneHappensAtTheNextFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    Scene* first = d->getRunningScene();
    EXPECT_TRUE(first->isRunning());
    auto second = Scene::create();
    // Taken before the move, which leaves the owning pointer empty.
    Scene* secondRaw = second.get();
    d->replaceScene(std::move(second));
    EXPECT_EQ(d->getRunningScene(), first);
    runFrames(1);
    EXPECT_EQ(d->getRunningScene(), secondRaw);
    EXPECT_TRUE(secondRaw->isRunning());
}

// The frame keeps a list of the nodes with work instead of walking the tree; it must run
// exactly what a walk at the start of each frame would: tree order, work given during a
// frame from the next one, moved, added and removed nodes followed.
TEST_F(DirectorTest, NodesWithWorkRunInTreeOrderAndWorkGivenDuringAFrameStartsNextFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    Scene& scene = *d->getRunningScene();
    std::string log;
    // The name is captured by value because the logger returns before its lambda runs; log is
    // captured by reference and outlives the frames.
    auto logger = [&log](const char* name) { return [&log, name](float) { log += name; }; };
    Node* a = scene.addChild(Node::create());
    Node* b = scene.addChild(Node::create());
    Node* c = scene.addChild(Node::create());
    Node* parked = scene.addChild(Node::create());
    a->schedule(logger("a"), 0, "tick");
    b->schedule(logger("b"), 0, "tick");
    // This job fires in the first frame and leaves c idle, which the next step relies on.
    c->scheduleOnce(logger("c"), 0, "once");
    runFrames(1);
    EXPECT_EQ(log, "abc");

    log.clear();
    // a, running first, gives c (idle now) and a node further down new work.
    a->scheduleOnce([&](float) { c->schedule(logger("C"), 0, "tick"); parked->schedule(logger("p"), 0, "tick"); },
                    0, "give");
    runFrames(1);
    EXPECT_EQ(log, "ab") << "work given during a frame waits for the next";
    log.clear();
    runFrames(1);
    EXPECT_EQ(log, "abCp");

    log.clear();
    // A z-order below the default 0 moves b ahead of a, while a and c keep their order. The
    // removed node's "p" must vanish although its job was never unscheduled.
    b->setLocalZOrder(-1);
    Node* added = scene.addChild(Node::create());
    added->schedule(logger("n"), 0, "tick");
    parked->removeFromParent();
    runFrames(1);
    EXPECT_EQ(log, "baCn");
}

}  // namespace
}  // namespace bw
