// Posing a skeleton: setup pose, animation timelines at chosen times, per-instance setup
// values, skins and dressing, IK.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"

namespace bw {
namespace {

// Checks the pose a skeleton ends up with after animations, setup changes, skins and IK have been
// applied. The tests call update() on the node directly, without a Director, so time moves by
// exactly the amount given; update(0) poses without moving time. Positions and rotations are then
// read back through at() and turn(), in the skeleton's own space. Nodes share their loaded data,
// but poses, setup values and IK settings belong to each node, and several tests build a second
// node to prove it. The last test compares a node with a skeleton that is posed by hand after each
// update.
class SkeletonPose : public test::WorldTest {
protected:
    // Plays `name` on track 0 of `node` from its start to `time` seconds and poses it.
    static void poseAt(SkeletonNode& node, const std::string& name, float time, bool loop = false) {
        // Setting the animation starts it from 0, so the single update that follows lands exactly
        // on `time`.
        node.setAnimation(0, name, loop);
        node.update(time);
    }
    static Vec2 at(SkeletonNode& node, const char* bone) { return node.getBoneWorldPosition(bone); }
    static float turn(SkeletonNode& node, const char* bone) { return node.findBone(bone)->getWorldRotation(); }
};

TEST_F(SkeletonPose, SetupPoseChainsBoneTransformsAndTheLoadScale) {
    auto node = test::makeFixture();
    // The values are sums along the chain of parents: the hip is at 100, the torso carries the
    // head 60 further, and "wrong" is another 40 up.
    EXPECT_TRUE(test::near(at(*node, "head"), {0, 160}));
    EXPECT_TRUE(test::near(at(*node, "wrong"), {0, 200}));
    EXPECT_NEAR(turn(*node, "torso"), 90, 1e-3);
    // World rotation adds up along the chain too, so the head's own rotation has to cancel the
    // torso's 90 degrees.
    EXPECT_NEAR(turn(*node, "head"), 0, 1e-3);
    auto big = test::makeFixture(2.f);
    // The load scale multiplies lengths but not angles, so 200 becomes 400.
    EXPECT_TRUE(test::near(at(*big, "wrong"), {0, 400}));
}

TEST_F(SkeletonPose, TimelinesPoseBonesRelativeToTheSetupPose) {
    struct Case {
        const char* animation;
        float time;
        bool loop;
        const char* bone;
        float rotation;
        Vec2 position;
    };
    // "idle" swings the torso from 90 to 100 degrees at 0.5 s and back by 1 s. Looped, 1.75 s is
    // 0.75 s into the second pass, halfway back, hence 95; without the loop the last key's 90
    // stays. "jump" lifts the hip by 40 at 0.5 s, so it is 20 up at 0.25 s.
    const Case cases[] = {
        {"idle", 0.25f, false, "torso", 95, {0, 100}},
        {"idle", 0.5f, false, "torso", 100, {0, 100}},
        {"idle", 1.75f, true, "torso", 95, {0, 100}},      // the third quarter of the second loop
        {"idle", 1.75f, false, "torso", 90, {0, 100}},     // held at the last key
        {"wave", 0.29f, false, "head", 0, {0, 160}},       // stepped: the first key holds
        {"wave", 0.3f, false, "head", 20, {0, 160}},
        {"jump", 0.25f, false, "hip", 0, {0, 120}},
        {"jump", 0.5f, false, "head", 0, {0, 140 + 60 * 1.5f}},  // torso x scale 1.5 stretches it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        auto node = test::makeFixture();
        poseAt(*node, c.animation, c.time, c.loop);
        EXPECT_NEAR(turn(*node, c.bone), c.rotation, 1e-3);
        EXPECT_TRUE(test::near(at(*node, c.bone), c.position));
    }
}

TEST_F(SkeletonPose, SetupValuesBelongToOneInstance) {
    auto moved = test::makeFixture();
    auto other = test::makeFixture();
    Bone* hip = moved->findBone("hip");
    // Two separate values: setX changes the pose in use now, while setSetupX changes the base that
    // the next animated pose is built on. Both are set so that the hip stays put before and after
    // an update.
    hip->setX(-28.23f);
    hip->setSetupX(-28.23f);
    EXPECT_TRUE(test::near(at(*moved, "head"), {-28.23f, 160})) << "the live value shows before the next update";
    poseAt(*moved, "jump", 0.5f);
    poseAt(*other, "jump", 0.5f);
    EXPECT_TRUE(test::near(at(*moved, "hip"), {-28.23f, 140})) << "animations translate from the new setup x";
    EXPECT_TRUE(test::near(at(*other, "hip"), {0, 140}));
    EXPECT_FLOAT_EQ(other->findBone("hip")->getSetupPose().x, 0);
}

TEST_F(SkeletonPose, SlotTimelinesSetColourAndAttachments) {
    auto node = test::makeFixture();
    Slot* head = node->findSlot("head");
    Slot* hat = node->findSlot("hat");
    EXPECT_EQ(hat->getAttachment(), nullptr);
    poseAt(*node, "wave", 0.3f);
    // The second colour has a1 for green and blue, which is 161, and (255 + 161) / 2 = 208.
    EXPECT_EQ(head->getColor(), (Color4B{255, 208, 208, 255})) << "halfway from white to a1a1";
    ASSERT_NE(hat->getAttachment(), nullptr);
    EXPECT_EQ(hat->getAttachmentName(), "hat");
    // This continues the same animation to 0.45 s, past the key that holds no attachment name.
    node->update(0.15f);
    EXPECT_EQ(hat->getAttachment(), nullptr) << "a null key clears the slot";
    node->setAnimation(0, "idle", true);
    node->update(0.1f);
    EXPECT_EQ(head->getColor(), (Color4B{255, 255, 255, 255})) << "an animation that keys no colour shows the setup";
}

TEST_F(SkeletonPose, SkinsResolveAttachmentsAndFallBackToTheDefaultSkin) {
    auto node = test::makeFixture();
    // The rectangle is copied because the slot will point to a different attachment once the skin
    // changes.
    const Rect plainHead = node->findSlot("head")->getAttachment()->uv;
    const RegionAttachment* plainTorso = node->getAttachment("torso", "torso");
    ASSERT_TRUE(node->setSkin("red"));
    EXPECT_EQ(node->getSkeleton().getSkinName(), "red");
    const RegionAttachment* redHead = node->findSlot("head")->getAttachment();
    ASSERT_NE(redHead, nullptr);
    EXPECT_EQ(redHead->uv, Rect(0, 40 / 128.f, 40 / 128.f, 40 / 128.f)) << "the slot re-resolves in the new skin";
    // Comparing pointers shows that the fallback returns the default skin's own attachment, not a
    // look-alike.
    EXPECT_EQ(node->getAttachment("torso", "torso"), plainTorso) << "red has no torso: the default skin's";
    ASSERT_TRUE(node->setAttachment("hat", "hat"));
    EXPECT_EQ(node->findSlot("hat")->getAttachmentName(), "hat");
    ASSERT_TRUE(node->setAttachment("hat", ""));
    EXPECT_EQ(node->findSlot("hat")->getAttachment(), nullptr);
    node->setSkin("default");
    // redHead can still be read after the skin change, because attachments are held by the loaded
    // data and not by the slot.
    EXPECT_NE(node->findSlot("head")->getAttachment()->uv, redHead->uv);
    EXPECT_EQ(node->findSlot("head")->getAttachment()->uv, plainHead);
}

TEST_F(SkeletonPose, AttachmentFoundThroughOneSlotCanDressAnother) {
    auto node = test::makeFixture();
    const RegionAttachment* head = node->getAttachment("head", "head");
    // A slot accepts an attachment that was looked up through a different slot and keeps that
    // pointer as it is.
    node->findSlot("hat")->setAttachment(head);
    EXPECT_EQ(node->findSlot("hat")->getAttachment(), head);
    // Setting the skin it has again still resolves every slot by its attachment's name.
    const SkeletonData& data = node->getSkeleton().getData();
    // The expected result comes from the data's own lookup of the name "head" in slot "hat", so
    // the comparison holds whether that finds an attachment or gives null.
    const RegionAttachment* byName = data.findAttachment(node->getSkeleton().getSkinIndex(), data.findSlot("hat"), "head");
    node->setSkin(node->getSkeleton().getSkinName());
    EXPECT_EQ(node->findSlot("hat")->getAttachment(), byName);
}

TEST_F(SkeletonPose, TwoBoneIkReachesTheTargetBendingTheChosenWay) {
    for (bool bendPositive : {true, false}) {
        SCOPED_TRACE(bendPositive ? "bend positive" : "bend negative");
        auto node = test::makeFixture();
        node->findIkConstraint("leg_ik")->setBendPositive(bendPositive);
        node->update(0);
        Bone* shin = node->findBone("shin");
        // The shin is 50 long and points along its own x axis, so (50, 0) is its tip, the end that
        // IK brings to the target.
        Vec2 tip = shin->getWorldTransform().apply({50, 0});
        EXPECT_TRUE(test::near(tip, {0, 30}));
        Vec2 knee = shin->getWorldPosition();
        EXPECT_NEAR((knee - Vec2(0, 100)).length(), 50, 1e-3) << "bone lengths are kept";
        // The hip joint is at (0, 100) and the target at (0, 30), 70 apart. Two bones of 50 put
        // the knee halfway along, 35 down, and sqrt(50 * 50 - 35 * 35) = 35.71 to one side. The
        // bend setting picks the side.
        EXPECT_NEAR(knee.x, bendPositive ? -35.71f : 35.71f, 0.01f);
    }
}

TEST_F(SkeletonPose, IkTargetsMixAndReach) {
    auto node = test::makeFixture();
    ASSERT_TRUE(node->setIkTarget("leg_ik", "foot_target_far"));
    node->update(0);
    // The leg is 50 + 50 = 100 long and starts at (0, 100), so stretched straight down it ends at
    // (0, 0), short of the target.
    EXPECT_TRUE(test::near(node->findBone("shin")->getWorldTransform().apply({50, 0}), {0, 0}))
        << "out of reach: the leg points straight at the target";
    node->findIkConstraint("leg_ik")->setMix(0);
    // The target moves elsewhere as well, so any leftover influence of IK would turn the thigh
    // away from -90.
    node->setIkTarget("leg_ik", "aim_target");
    node->update(0);
    EXPECT_NEAR(turn(*node, "thigh"), -90, 1e-3) << "mix 0 leaves the animated pose";

    EXPECT_NEAR(turn(*node, "arm"), 0, 1e-3) << "one bone aims at its target";
    node->findIkConstraint("aim_ik")->setTarget(*node->findBone("wrong"));
    node->update(0);
    // The direction is (-16, 50), and atan2(50, -16) is 107.745 degrees.
    EXPECT_NEAR(turn(*node, "arm"), 107.745f, 1e-3) << "from the shoulder (16, 150) up to (0, 200)";
    auto other = test::makeFixture();
    EXPECT_EQ(&other->findIkConstraint("aim_ik")->getTarget(), other->findBone("aim_target"))
        << "targets belong to one instance";
}

TEST_F(SkeletonPose, PartialIkMixBlendsOnceHoweverOftenThePoseIsRebuilt) {
    auto node = test::makeFixture();
    node->findIkConstraint("aim_ik")->setMix(0.5f);
    node->update(0);
    EXPECT_NEAR(turn(*node, "arm"), 45, 1e-3) << "halfway from straight up (90) to the target (0)";
    // Drawing and bone queries rebuild the pose between updates.
    node->getBoneWorldPosition("arm");
    node->getSkeleton().updateWorldTransform();
    // If the blend started from its own last result, a second pass would halve 45 to 22.5. It has
    // to start from the animated rotation each time.
    EXPECT_NEAR(turn(*node, "arm"), 45, 1e-3);
    // That value is relative to the parent: 0 on a torso at 90 degrees is the "straight up" the
    // blend starts from.
    EXPECT_FLOAT_EQ(node->findBone("arm")->getPose().rotation, 0) << "the live pose keeps the animated value";
}

TEST_F(SkeletonPose, IkFollowsAMovingTarget) {
    auto node = test::makeFixture();
    Bone* target = node->findBone("foot_target");
    // The setup position is changed rather than the live one, since the update poses from it. The
    // new target is about 63 from the hip joint, within the leg's reach of 100, so the tip can
    // land on it exactly.
    target->setSetupX(20);
    target->setSetupY(40);
    node->update(0);
    EXPECT_TRUE(test::near(node->findBone("shin")->getWorldTransform().apply({50, 0}), {20, 40}));
}

// A node poses lazily; whatever the game reads between frames must be what posing right
// after each update would have given.
TEST_F(SkeletonPose, PoseReadBetweenFramesIsThePoseOfTheLastUpdate) {
    auto data = test::fixtureData();
    SkeletonNode lazy(data, 1.f);
    Skeleton eager(data);
    AnimationState eagerState(data);
    // Makes the same change to both sides, so they can differ just in when the pose is worked out.
    auto both = [&](auto&& change) {
        change(lazy.getSkeleton(), lazy.getState());
        change(eager, eagerState);
    };
    // The reference side runs the full sequence at once: advance time, apply the animations, then
    // compute world transforms. Each step needs the result of the one before.
    auto frame = [&](float dt) {
        lazy.update(dt);
        eagerState.update(dt);
        eagerState.apply(eager);
        eager.updateWorldTransform();
    };
    // Reading the lazy side is what makes it pose, so each call also ends a stretch of unposed
    // frames. The index pairs up the same bone or slot on both sides because both were built from
    // the same data.
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto& bones = eager.getBones();
        for (size_t i = 0; i < bones.size(); ++i) {
            const Bone& got = lazy.getSkeleton().getBones()[i];
            EXPECT_TRUE(test::near(got.getWorldPosition(), bones[i].getWorldPosition())) << got.getName();
            EXPECT_NEAR(got.getWorldRotation(), bones[i].getWorldRotation(), 1e-3) << got.getName();
        }
        const auto& slots = eager.getSlots();
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& got = lazy.getSkeleton().getSlots()[i];
            EXPECT_EQ(got.getAttachmentName(), slots[i].getAttachmentName()) << got.getName();
            EXPECT_EQ(got.getColor(), slots[i].getColor()) << got.getName();
        }
    };
    both([](Skeleton&, AnimationState& s) { s.setAnimation(0, "jump", false); });
    frame(0.25f);
    expectSame("after a frame");
    // Nothing reads the lazy node during these seven frames, so its skipped poses must add up to
    // the pose of the last one.
    for (int i = 0; i < 7; ++i) frame(1.f / 60);
    expectSame("after frames nobody read");
    frame(1.f / 60);
    // The frame before this has not been posed yet. It must be posed before the edit takes hold,
    // or the late pose would overwrite x = 30.
    both([](Skeleton& k, AnimationState&) { k.findBone("hip")->setX(30); });
    expectSame("a bone moved by the game after the update");
    frame(1.f / 60);
    // The pending pose still belongs to "jump". Working it out from the new animation would show
    // "wave" one update too early.
    both([](Skeleton&, AnimationState& s) { s.setAnimation(0, "wave", false); });
    expectSame("an animation set between frames shows from the next update");
    frame(0.3f);
    both([](Skeleton& k, AnimationState&) { k.findIkConstraint("aim_ik")->setMix(0.5f); });
    expectSame("an IK mix changed after the update");
    frame(1.f / 60);
    both([](Skeleton& k, AnimationState& s) {
        // Clearing the tracks must not lose the pose of the last update either; the return to the
        // setup pose shows after the next frame.
        s.clearTracks();
        k.setSkin("red");
    });
    expectSame("tracks cleared and the skin changed between frames");
    frame(0.1f);
    expectSame("the setup pose");
}

}  // namespace
}  // namespace bw
