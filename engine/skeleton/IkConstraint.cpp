/*
 * Solves one IK constraint by turning the applied rotations of one bone, or of a parent and its
 * child, towards the target. solve brings current world positions into the space the first bone's
 * local values live in and mixes in the solved angles. It leaves the constrained bones' world
 * transforms alone, so the caller must recompute them.
 */
#include "engine/skeleton/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/BoneMath.h"
#include "engine/skeleton/Skeleton.h"

namespace bw {
namespace {

constexpr float kEpsilon = 1e-4f;

float distance(Vec2 a, Vec2 b) { return (b - a).length(); }

// Turns `bone` (in its parent's space `parentInverse`) so its x axis points at `target`.
float aimRotation(const BonePose& pose, const Affine& parentInverse, Vec2 targetWorld, float scaleX) {
    Vec2 t = parentInverse.apply(targetWorld);
    float angle = angleOf(t - Vec2(pose.x, pose.y));
    if (scaleX < 0) angle += 180.f;
    return angle;
}

void mixRotation(BonePose& pose, float solved, float mix) {
    // Goes the short way round: from 170 to -170 the difference of -340 wraps to 20, so a mix of
    // 0.5 gives 180.
    pose.rotation += wrapDegrees(solved - pose.rotation) * mix;
}

}  // namespace

void IkConstraint::solve(const Affine& root) {
    Vec2 targetWorld = target_->getWorldPosition();
    Bone& parent = *bones_[0];
    const Affine& parentSpace = parent.parent_ ? parent.parent_->world_ : root;
    Affine inverse = parentSpace.inverse();

    if (bones_.size() == 1) {
        mixRotation(parent.applied_, aimRotation(parent.applied_, inverse, targetWorld, parent.applied_.scaleX), mix_);
        return;
    }

    // Two bones, worked out in the parent bone's parent space.
    Bone& child = *bones_[1];
    Vec2 p{parent.applied_.x, parent.applied_.y};
    Vec2 t = inverse.apply(targetWorld);
    Vec2 joint = inverse.apply(child.getWorldPosition());
    Vec2 tip = inverse.apply(child.world_.apply({child.data_->length, 0}));
    float l1 = distance(p, joint);
    float l2 = distance(joint, tip);
    float d = distance(p, t);
    if (l1 < kEpsilon || d < kEpsilon) return;
    if (l2 < kEpsilon) {
        mixRotation(parent.applied_, aimRotation(parent.applied_, inverse, targetWorld, parent.applied_.scaleX), mix_);
        return;
    }
    // Lengths 3 and 4 can span 1 to 7, so a target at distance 10 is treated as 7 and the two
    // bones straighten.
    float reach = std::clamp(d, std::abs(l1 - l2), l1 + l2);
    float toTarget = std::atan2(t.y - p.y, t.x - p.x);
    // Law of cosines at the parent: lengths 3 and 4 with reach 5 give 18 / 30 = 0.6, about 53
    // degrees. The clamp keeps rounding errors out of acos.
    float cosAlpha = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.f, 1.f);
    float alpha = std::acos(cosAlpha);
    float bend = bendPositive_ ? 1.f : -1.f;
    float parentAngle = toTarget - bend * alpha;
    Vec2 solvedJoint{p.x + l1 * std::cos(parentAngle), p.y + l1 * std::sin(parentAngle)};
    float childAngle = angleOf(t - solvedJoint);
    // A target on the joint gives no direction, so the child continues the parent's line.
    if (distance(solvedJoint, t) < kEpsilon) childAngle = degrees(parentAngle);

    // The joint and the child's axis sit at fixed angles from the parent's and child's axes.
    float jointOffset = angleOf(joint - p) - parent.applied_.rotation;
    float childOffset = angleOf(tip - joint) - (parent.applied_.rotation + child.applied_.rotation);
    float solvedParent = degrees(parentAngle) - jointOffset;
    // The child's rotation is relative to its parent, so the parent's solved rotation is taken
    // out.
    float solvedChild = childAngle - solvedParent - childOffset;
    mixRotation(parent.applied_, solvedParent, mix_);
    mixRotation(child.applied_, solvedChild, mix_);
}

}  // namespace bw
