// Timed actions on virtual time: chains keep exact time, stop cancels, removal is safe.
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/EngineLoop.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

// Gives each test a running scene with one node in it. Time moves only through runFrames() and
// advance(), at 60 frames to the virtual second, so 0.5 s is 30 frames.
class ActionTiming : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        // The scene owns the new node; this member only borrows it.
        node = Director::getInstance()->getRunningScene()->addChild(Node::create());
    }
    // The frame (1-based) in which `fired` became true, or -1.
    int framesUntil(const bool& fired, int maxFrames) {
        // Frames run one at a time and the flag is read after each. The count starts at this call,
        // not at the start of the action, so time already advanced must be subtracted from the
        // expected number.
        for (int f = 1; f <= maxFrames; ++f) {
            runFrames(1);
            if (fired) return f;
        }
        return -1;
    }
    Node* node = nullptr;
};

TEST_F(ActionTiming, CallbackAtTheEndOfAChainFiresInTheFrameItsDurationsSumTo) {
    struct Case { std::vector<float> steps; int frame; };
    // Sums: 0.6333 s -> frame 38; 1.0 s -> frame 60; 0.5 s of thirds -> frame 30.
    const Case cases[] = {
        {{0.1667f, 0.1666f, 0.3f}, 38},
        {{0.25f, 0.25f, 0.25f, 0.25f}, 60},
        {{1 / 6.f, 1 / 6.f, 1 / 6.f}, 30},
    };
    // The cases share one node. Each chain finishes before the next starts, since 200 frames is
    // well beyond the longest case of 60.
    for (const auto& c : cases) {
        bool fired = false;
        std::vector<ActionPtr> chain;
        for (float s : c.steps) chain.push_back(delay(s));
        chain.push_back(callFunc([&] { fired = true; }));
        node->runAction(sequence(std::move(chain)));
        int frame = framesUntil(fired, 200);
        // One frame of tolerance, because float durations may sum to just under or just over a
        // frame boundary.
        EXPECT_NEAR(frame, c.frame, 1) << "chain of " << c.steps.size();
    }
}

TEST_F(ActionTiming, LongChainsDoNotDrift) {
    // 600 steps of 0.1 s: the call-back fires at 60 s, within one frame.
    bool fired = false;
    std::vector<ActionPtr> chain;
    // The target alternates between 2 and 1, so every step has a real change to make. If each step
    // dropped its leftover time at the frame boundary, the losses would add up over 600 steps and
    // break the one-frame tolerance.
    for (int i = 0; i < 600; ++i) chain.push_back(scaleTo(0.1f, i % 2 ? 1.f : 2.f));
    chain.push_back(callFunc([&] { fired = true; }));
    node->runAction(sequence(std::move(chain)));
    EXPECT_NEAR(framesUntil(fired, 4000), 3600, 1);
}

TEST_F(ActionTiming, SpawnInsideSequenceWaitsForItsLongestMember) {
    // Both start values differ from the targets 255 and 1, so the checks below can only pass if
    // the actions ran.
    node->setOpacity(0);
    node->setScale(7);
    bool fired = false;
    node->runAction(seq(spawn(scaleTo(0.2f, 1), fadeIn(0.5f)), callFunc([&] { fired = true; })));
    // After 12 frames the scale is done but the fade is not. The fade ends at frame 30, which
    // leaves the 18 frames expected below.
    advance(0.2);
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    EXPECT_FALSE(fired);
    EXPECT_NEAR(framesUntil(fired, 60), 18, 1);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTiming, RepeatForeverKeepsPulsingAndRepeatNStops) {
    int pulses = 0;
    // One pulse takes 0.25 + 0.25 s, so the 5 s below hold ten of them.
    node->runAction(repeatForever(seq(scaleTo(0.25f, 1.1f), scaleTo(0.25f, 1.f), callFunc([&] { ++pulses; }))));
    int counted = 0;
    Node* other = Director::getInstance()->getRunningScene()->addChild(Node::create());
    other->runAction(repeat(seq(delay(0.1f), callFunc([&] { ++counted; })), 3));
    int never = 0;
    other->runAction(repeat(callFunc([&] { ++never; }), 0));
    advance(5.0);
    EXPECT_NEAR(pulses, 10, 1);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(never, 0) << "repeating zero times runs nothing";
    // A finished repeat leaves the node's list, and so does one of zero rounds, while the endless
    // one on the first node still counts as running.
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, StopByTagCancelsAPendingCallback) {
    bool fired = false, other = false;
    node->runAction(tagged(7, seq(delay(0.5f), callFunc([&] { fired = true; }))));
    // An untagged chain with the same delay on the same node shows that stopping by tag cancels
    // just the tagged one.
    node->runAction(seq(delay(0.5f), callFunc([&] { other = true; })));
    advance(0.25);
    ASSERT_NE(node->getActionByTag(7), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    advance(1.0);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(other);
}

TEST_F(ActionTiming, StoppingAllActionsFromInsideACallbackEndsTheChainThere) {
    int after = 0;
    // The first call-in stops the very chain it runs in, as well as the chain added below, which
    // is still in its delay. Neither increment may happen.
    node->runAction(seq(callFunc([&] { node->stopAllActions(); }), callFunc([&] { ++after; })));
    node->runAction(seq(delay(0.1f), callFunc([&] { ++after; })));
    advance(1.0);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTiming, EveryWayAnActionEndsLeavesTheNodeWithoutWorkAfterThatFrame) {
    // A node keeps its place in the frame loop only while it has work: an action that ended
    // or was stopped, however, must be dropped by the end of the frame it ended in.
    struct Case {
        const char* how;
        std::function<void(Node&)> start;
    };
    const Case cases[] = {
        {"finished", [](Node& n) { n.runAction(delay(0.01f)); }},
        {"stopped by a later action's call-in",
         [](Node& n) {
             Action* first = n.runAction(delay(5.f));
             // The raw pointer is still valid when this runs: its delay lasts 5 s and the call-in
             // fires in the first frame.
             n.runAction(callFunc([&n, first] { n.stopAction(first); }));
         }},
        {"stopped by tag from its own call-in",
         [](Node& n) { n.runAction(tagged(3, seq(callFunc([&n] { n.stopActionByTag(3); }), delay(5.f)))); }},
        {"all stopped from a call-in",
         [](Node& n) {
             n.runAction(delay(5.f));
             n.runAction(callFunc([&n] { n.stopAllActions(); }));
         }},
        {"stopped directly before the frame", [](Node& n) { n.runAction(delay(5.f))->stop(); }},
    };
    for (const Case& c : cases) {
        // A fresh node for each case keeps one case's leftover actions out of the next one's
        // counts.
        Node* n = Director::getInstance()->getRunningScene()->addChild(Node::create());
        c.start(*n);
        // Holds even for the action stopped before any frame ran: a stopped action stays as work
        // until the next frame drops it.
        ASSERT_TRUE(n->hasTimedWork()) << c.how;
        runFrames(1);
        EXPECT_FALSE(n->hasTimedWork()) << c.how;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.how;
    }
    // One that goes on keeps its node in the loop.
    node->runAction(seq(delay(5.f), callFunc([] {})));
    runFrames(1);
    EXPECT_TRUE(node->hasTimedWork());
}

TEST_F(ActionTiming, ActionsStartedAndDroppedDuringPassesRunInTheFramesAfter) {
    // Each generation ends in the frame it runs and starts the next from its call-in, so the
    // node's list changes under every pass: the pass must step what the list holds now.
    std::vector<int> ranIn;
    // A std::function lets the lambda start its own successor. The generation is captured by
    // value, because the parameter is gone by the time the call-in runs.
    std::function<void(int)> start = [&](int generation) {
        node->runAction(callFunc([&, generation] {
            ranIn.push_back(static_cast<int>(EngineLoop::getInstance()->getTotalFrames()));
            if (generation < 4) start(generation + 1);
        }));
    };
    node->runAction(delay(5.f));  // stays first in the list throughout
    start(1);
    // The first call-in runs in the next frame, hence the + 1. An action started from a call-in
    // waits for the following frame, so four generations take four frames in a row, and the last
    // two of the six show that nothing more starts.
    const int first = static_cast<int>(EngineLoop::getInstance()->getTotalFrames()) + 1;
    runFrames(6);
    EXPECT_EQ(ranIn, (std::vector<int>{first, first + 1, first + 2, first + 3}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Cleared and refilled between frames.
    node->stopAllActions();
    bool fired = false;
    node->runAction(callFunc([&] { fired = true; }));
    runFrames(1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(node->hasTimedWork());
}

TEST_F(ActionTiming, ANodeMayRemoveItselfInItsOwnCallback) {
    Node* parent = Director::getInstance()->getRunningScene();
    Node* child = node->addChild(Node::create());
    bool later = false;
    // The child goes after 0.1 s and its parent after 0.2 s. Each chain has one more call-in
    // behind the removal, and both set the same flag, so either one running fails the test.
    child->runAction(seq(delay(0.1f), callFunc([&] { child->removeFromParent(); }), callFunc([&] { later = true; })));
    node->runAction(seq(delay(0.2f), removeSelf(), callFunc([&] { later = true; })));
    advance(0.5);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(later) << "the rest of a removed node's chain must not run";
}

TEST_F(ActionTiming, ActionsOfARemovedNodeStopAndActionsWaitUntilTheNodeJoinsTheScene) {
    auto detached = Node::create();
    detached->setScale(1);
    detached->runAction(scaleTo(0.5f, 3));
    // The node stays at the same address when ownership moves to the scene, so this pointer
    // remains usable after the std::move below.
    Node* kept = detached.get();
    advance(0.5);
    EXPECT_FLOAT_EQ(kept->getScale(), 1) << "not in the running scene yet";
    Director::getInstance()->getRunningScene()->addChild(std::move(detached));
    // The scale needs its whole 0.5 s now, which shows that the time spent outside the scene was
    // neither used up nor caught up on.
    advance(0.5);
    EXPECT_FLOAT_EQ(kept->getScale(), 3);

    bool fired = false;
    kept->runAction(seq(delay(0.5f), callFunc([&] { fired = true; })));
    // The scene held the node's ownership, so the pointer is not used past this line.
    kept->removeFromParent();
    advance(1.0);
    EXPECT_FALSE(fired);
}

TEST_F(ActionTiming, PauseFreezesAChainMidwayAndResumeContinuesIt) {
    node->setPosition(0, 0);
    bool fired = false;
    node->runAction(seq(moveBy(1.0f, {100, 0}), callFunc([&] { fired = true; })));
    // Half of a 1 s move by 100 is 50. The 2 s under pause must add nothing, so 30 frames remain
    // after the resume.
    advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    Director::getInstance()->pause();
    advance(2.0);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    EXPECT_FALSE(fired);
    Director::getInstance()->resume();
    EXPECT_NEAR(framesUntil(fired, 60), 30, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTiming, TweensReachTheirTargets) {
    node->setPosition(10, 20);
    node->setColor({255, 255, 255});
    node->runAction(spawn(moveTo(0.3f, {110, 120}), tintTo(0.3f, 10, 20, 30), fadeTo(0.3f, 128),
                          scaleTo(0.3f, 2, 3), rotateBy(0.3f, 90)));
    // Halfway through 0.3 s, x is 10 + 100 * 0.5 = 60. The next 0.2 s run past the end, so the
    // exact comparisons below also show that no tween overshoots its target.
    advance(0.15);
    EXPECT_NEAR(node->getPositionX(), 60, 0.5);
    advance(0.2);
    EXPECT_EQ(node->getPosition(), Vec2(110, 120));
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    // Hiding takes no time and so shows in the first frame; the node comes back once the 0.1 s
    // delay is over, well within the advance below.
    node->runAction(seq(hide(), delay(0.1f), show()));
    runFrames(1);
    EXPECT_FALSE(node->isVisible());
    advance(0.2);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace bw
