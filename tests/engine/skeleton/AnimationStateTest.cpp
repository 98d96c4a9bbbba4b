// Animation tracks: loop flag, completion at every loop end, events, listeners that set the
// next animation, time scale, unknown names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace bw {
namespace {

// Drives an AnimationState by hand with fixed time steps and checks what its listeners are told
// and in which order. The fixture's listeners write each call as text into one list, so starts,
// events and completions can be compared as a single sequence. Setting an animation calls no
// listener by itself; the calls come from update, so a test sets an animation, runs some frames
// and then reads the list. The last test goes one step further and applies the tracks to a
// skeleton to see the pose they produce.
class AnimationStateTest : public test::WorldTest {
protected:
    void SetUp() override {
        test::WorldTest::SetUp();
        data = test::fixtureData();
        state = std::make_unique<AnimationState>(data);
        state->setStartListener([this](const TrackEntry& e) { calls.push_back("start " + e.getAnimationName()); });
        state->setCompleteListener(
            [this](const TrackEntry& e) { calls.push_back("complete " + e.getAnimationName()); });
        state->setEventListener([this](const TrackEntry& e, const AnimationEvent& ev) {
            // to_string writes six decimals, so the first three characters give a time such as 0.5
            // with one decimal.
            calls.push_back("event " + ev.getName() + "@" + std::to_string(ev.time).substr(0, 3));
        });
    }
    // Runs `frames` updates of `dt` seconds.
    void run(int frames, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) state->update(dt);
    }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> calls;
};

TEST_F(AnimationStateTest, LoopingEntryCompletesAtTheEndOfEveryLoop) {
    TrackEntry* entry = state->setAnimation(0, "idle", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "idle");
    EXPECT_TRUE(calls.empty()) << "listeners run during the update";
    run(150);  // 2.5 s in frames
    EXPECT_EQ(calls, (std::vector<std::string>{"start idle", "complete idle", "complete idle"}));
    calls.clear();
    state->update(3.f);  // one long frame crosses three loop ends
    EXPECT_EQ(count("complete idle"), 3);
    // The 2.5 s from the frames and the long step of 3 s make 5.5 s, which passes the ends at 3, 4
    // and 5 s and leaves 0.5 s in the current loop. The tolerance covers the rounding of 150 added
    // steps.
    EXPECT_NEAR(entry->getAnimationTime(), 0.5f, 1e-3);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    TrackEntry* entry = state->setAnimation(0, "wave", false);
    // 120 frames are 2 s, more than three times the 0.6 s of the animation, so a completion
    // repeated after the end would be counted.
    run(120);
    EXPECT_EQ(count("complete wave"), 1);
    EXPECT_TRUE(entry->isComplete());
    EXPECT_EQ(state->getCurrent(0), entry) << "the finished entry stays on its track";
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.6f);
}

TEST_F(AnimationStateTest, EventsFireOncePerPassInTimeOrderWithTheirValues) {
    std::vector<AnimationEvent> seen;
    // This takes the place of the fixture's event listener, while the start and complete listeners
    // go on writing to the list, which is why it is cleared before the second part.
    state->setEventListener([&](const TrackEntry&, const AnimationEvent& ev) { seen.push_back(ev); });
    state->setAnimation(0, "jump", true);
    run(125);  // 2.083 s: two loops
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].getName(), "land");
    EXPECT_EQ(seen[0].intValue, 3);
    EXPECT_EQ(seen[0].stringValue, "thud");

    calls.clear();
    state->setEventListener([this](const TrackEntry&, const AnimationEvent& ev) { calls.push_back("event " + ev.getName()); });
    state->setAnimation(0, "jump", false);
    // 70 frames are about 1.17 s, enough to pass the end of the single pass, where both the event
    // and the completion are due.
    run(70);
    EXPECT_EQ(calls, (std::vector<std::string>{"start jump", "event land", "complete jump"}))
        << "an event keyed at the end comes before the completion";
}

TEST_F(AnimationStateTest, EventKeyedAtZeroFiresOnTheFirstUpdateOfEachPass) {
    auto json = R"({"bones": [{"name": "root"}], "animations": {"beat": {"duration": 0.5,
                    "events": [{"time": 0, "name": "tick"}]}}})";
    auto beatData = parseSkeletonData(json, Atlas{}, "beat.json");
    AnimationState beat(beatData);
    int ticks = 0;
    beat.setEventListener([&](const TrackEntry&, const AnimationEvent&) { ++ticks; });
    beat.setAnimation(0, "beat", true);
    // The first step runs from 0 to 1/60 s, so the event at 0 is found only if a step counts its
    // starting point. At a loop end the same moment must not fire twice.
    for (int i = 0; i < 45; ++i) beat.update(1.f / 60);  // 0.75 s
    EXPECT_EQ(ticks, 2) << "at 0 s and at the loop start 0.5 s";
}

TEST_F(AnimationStateTest, CompleteListenerMaySetTheNextAnimationOnItsOwnTrack) {
    int idles = 0;
    // This replaces the fixture's complete listener, so completions are counted in idles and no
    // longer appear in the list. Starts still do.
    state->setCompleteListener([&](const TrackEntry& e) {
        if (e.getAnimationName().rfind("idle", 0) == 0 || e.getAnimationName() == "wave") {
            ++idles;
            state->setAnimation(0, "idle", false);
        }
    });
    state->setAnimation(0, "wave", false);
    run(36);  // 0.6 s: wave completes
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "idle");
    EXPECT_EQ(count("start idle"), 1) << "the new entry's start is called in the same update";
    run(60);
    // The 60 frames complete the first idle, which raises the count from 1 to 2 and puts another
    // idle on the track. That new entry is the one found unfinished below.
    EXPECT_EQ(idles, 2);
    EXPECT_FALSE(state->getCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, TimeScaleSpeedsUpOrFreezesEveryTrack) {
    state->setAnimation(0, "wave", false);
    state->setTimeScale(2);
    run(18);  // 0.3 s at double speed
    EXPECT_EQ(count("complete wave"), 1);
    state->setAnimation(1, "idle", true);
    state->setTimeScale(0);
    // At normal speed 600 frames are 10 s and would complete idle ten times, so a count of 0 and a
    // track time of exactly 0 show that the scale of 0 stops time altogether.
    run(600);
    EXPECT_EQ(count("complete idle"), 0);
    EXPECT_EQ(state->getCurrent(1)->getTrackTime(), 0);
}

TEST_F(AnimationStateTest, UnknownAnimationOrTrackLeavesTheTrackAsItWas) {
    state->setAnimation(0, "idle", true);
    LogCapture logs;
    EXPECT_EQ(state->setAnimation(0, "idle_9", false), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "idle", false), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1, so this and the -1 above are the nearest values
    // outside the range on either side.
    EXPECT_EQ(state->setAnimation(AnimationState::kMaxTracks, "idle", false), nullptr);
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "idle");
    EXPECT_EQ(logs.count("idle_9"), 1);
    EXPECT_EQ(logs.count("out of range"), 2);
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatLowerTracksKey) {
    Skeleton skeleton(data);
    state->setAnimation(0, "idle", true);
    state->setAnimation(1, "jump", true);
    state->update(0.5f);
    state->apply(skeleton);
    // The world rotation and position read below are worked out from the applied pose by this
    // call, so it follows each apply.
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("torso")->getWorldRotation(), 100, 1e-3) << "only track 0 keys the torso turn";
    EXPECT_TRUE(test::near(skeleton.findBone("hip")->getWorldPosition(), {0, 140})) << "track 1 moves the hip";
    state->clearTrack(1);
    // No update comes in between: applying the remaining track is enough to bring the hip from 140
    // back to 100, so nothing of the cleared track stays in the skeleton.
    state->apply(skeleton);
    skeleton.updateWorldTransform();
    EXPECT_TRUE(test::near(skeleton.findBone("hip")->getWorldPosition(), {0, 100}));
}

}  // namespace
}  // namespace bw
