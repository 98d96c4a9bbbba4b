/*
 * Builds a posed skeleton from shared data and keeps its slots, skin and bone transforms up to
 * date. Setters bring in a pending animation pose, mark the world transforms stale, or both, and
 * the transform work waits for a read. updateWorldTransform then copies the live pose to the
 * applied pose, composes the bones from the root down and runs the IK constraints in order. Bones,
 * slots and constraints hold pointers into the skeleton's vectors, so those vectors must not be
 * resized after construction.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneMath.h"

namespace bw {

float Bone::getWorldRotation() const {
    const Affine& w = getWorldTransform();
    return degrees(std::atan2(w.b, w.a));
}

void Slot::setColor(Color4B color) {
    // A pending pose applied later could overwrite the new colour, so it goes in first. Colours do
    // not affect transforms, so nothing is marked stale.
    skeleton_->applyPendingPose();
    color_ = color;
}

void Slot::setSetupColor(Color4B color) {
    skeleton_->applyPendingPose();
    setupColor_ = color;
}

void IkConstraint::setTarget(Bone& target) {
    target_ = &target;
    // The target changes only what IK derives from the live pose, so recomputing the world
    // transforms is enough.
    skeleton_->worldStale_ = true;
}

void IkConstraint::setMix(float mix) {
    mix_ = mix;
    skeleton_->worldStale_ = true;
}

void IkConstraint::setBendPositive(bool positive) {
    bendPositive_ = positive;
    skeleton_->worldStale_ = true;
}

void Slot::setAttachment(const RegionAttachment* attachment) {
    skeleton_->applyPendingPose();
    attachment_ = attachment;
    // Points at the attachment's own name without copying it, so the attachment must outlive its
    // use in this slot.
    attachmentName_ = attachment ? &attachment->name : nullptr;
    skeleton_->attachmentsFollowSkin_ = false;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    const SkeletonData& d = *data_;
    // Each bone and slot starts in its setup pose, set in the same pass that makes it (a
    // skeleton of the effects file has a few hundred of each).
    bones_.resize(d.bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const BoneData& bd = d.bones[i];
        b.skeleton_ = this;
        b.data_ = &bd;
        // The vector already has its full size, so this address stays good while the remaining
        // bones are filled in.
        b.parent_ = bd.parent >= 0 ? &bones_[bd.parent] : nullptr;
        b.setup_ = {bd.x, bd.y, bd.rotation, bd.scaleX, bd.scaleY};
        b.pose_ = b.setup_;
    }
    slots_.resize(d.slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const SlotData& sd = d.slots[i];
        slot.skeleton_ = this;
        slot.data_ = &sd;
        slot.bone_ = &bones_[sd.bone];
        slot.color_ = slot.setupColor_ = sd.color;
        if (!sd.attachment.empty()) {
            // The name is kept even if the default skin has no such attachment, so a later skin
            // can still supply it.
            slot.attachmentName_ = &sd.attachment;
            slot.attachment_ = d.findAttachment(skin_, static_cast<int>(i), sd.attachment);
        }
    }
    ik_.resize(d.ikConstraints.size());
    for (size_t i = 0; i < ik_.size(); ++i) {
        const IkConstraintData& id = d.ikConstraints[i];
        IkConstraint& ik = ik_[i];
        ik.skeleton_ = this;
        ik.data_ = &id;
        ik.bones_.reserve(id.bones.size());
        for (int bone : id.bones) ik.bones_.push_back(&bones_[bone]);
        ik.target_ = &bones_[id.target];
        ik.mix_ = id.mix;
        ik.bendPositive_ = id.bendPositive;
    }
    // The world transforms are worked out when first read: most skeletons get an animation
    // before anything reads them.
    worldStale_ = true;
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    if (i < 0) data_->reportUnknown("bone", name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    if (i < 0) data_->reportUnknown("slot", name);
    return i < 0 ? nullptr : &slots_[i];
}

IkConstraint* Skeleton::findIkConstraint(const std::string& name) {
    int i = data_->findIkConstraint(name);
    if (i < 0) data_->reportUnknown("IK constraint", name);
    return i < 0 ? nullptr : &ik_[i];
}

bool Skeleton::setSkin(const std::string& name) {
    int i = data_->findSkin(name);
    if (i < 0) {
        data_->reportUnknown("skin", name);
        return false;
    }
    applyPendingPose();  // attachments keyed by the animation come from the skin they were keyed under
    // The same skin still needs a pass if a slot was given an attachment directly, because that
    // slot may show something the skin would not.
    if (i == skin_ && attachmentsFollowSkin_) return true;
    skin_ = i;
    // Set before the loop, which may clear it again for a slot whose attachment has an empty name.
    attachmentsFollowSkin_ = true;
    for (size_t s = 0; s < slots_.size(); ++s) {
        Slot& slot = slots_[s];
        if (!slot.attachmentName().empty()) {
            // This may give null; the slot keeps its name, so switching back to the earlier skin
            // brings the picture back.
            slot.attachment_ = data_->findAttachment(skin_, static_cast<int>(s), slot.attachmentName());
        } else if (slot.attachment_) {
            attachmentsFollowSkin_ = false;  // an attachment without a name stays as it is
        }
    }
    return true;
}

const RegionAttachment* Skeleton::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    int slot = data_->findSlot(slotName);
    if (slot < 0) {
        data_->reportUnknown("slot", slotName);
        return nullptr;
    }
    const RegionAttachment* found = data_->findAttachment(skin_, slot, attachmentName);
    if (!found) data_->reportUnknown("attachment", slotName + "/" + attachmentName);
    return found;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const RegionAttachment* attachment = getAttachment(slotName, attachmentName);
    // An unknown attachment leaves the slot showing what it did before.
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

bool Skeleton::setIkTarget(const std::string& ikName, const std::string& boneName) {
    IkConstraint* ik = findIkConstraint(ikName);
    Bone* bone = findBone(boneName);
    // Both lookups run before this test, so two wrong names are both reported and nothing is
    // changed.
    if (!ik || !bone) return false;
    ik->setTarget(*bone);
    return true;
}

void Skeleton::setBonesToSetupPose() {
    // Applying the pending pose first also clears it, so it cannot undo the reset at the next
    // read. Attachments it set stay, since only bone values and colours are reset here.
    changePose();
    for (Bone& b : bones_) b.pose_ = b.setup_;
    for (Slot& s : slots_) s.color_ = s.setupColor_;
}

void Skeleton::setSlotsToSetupPose() {
    applyPendingPose();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // The setup colour goes back to the file's value too, which drops any change made through
        // setSetupColor.
        slot.color_ = slot.setupColor_ = slot.data_->color;
        const std::string& name = slot.data_->attachment;
        slot.attachmentName_ = &name;
        slot.attachment_ = name.empty() ? nullptr : data_->findAttachment(skin_, static_cast<int>(i), name);
    }
    attachmentsFollowSkin_ = true;
}

void Skeleton::applyPendingPoseNow() {
    const AnimationState* state = pendingPose_;
    pendingPose_ = nullptr;  // before applying: the setters it calls would apply it again
    state->apply(*this);
}

void Skeleton::updateBones(const Affine& root) {
    for (Bone& b : bones_) {
        const BonePose& p = b.applied_;
        // Needs parents stored before their children, so the parent's transform is already new.
        // With root scale 1, a parent at x 10 turned 90 degrees puts a child at local x 5 at (10,
        // 5).
        b.world_ = (b.parent_ ? b.parent_->world_ : root) * boneLocalTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    }
}

void Skeleton::updateBonesMovedBy(const IkConstraint& ik, const Affine& root) {
    // Parents come before their children, so one pass from the first constrained bone
    // reaches every bone below the ones the constraint turned.
    moved_.assign(bones_.size(), 0);
    size_t first = bones_.size();
    for (const Bone* b : ik.bones_) {
        // The bones lie contiguously in bones_, so subtracting the start gives the index.
        auto i = static_cast<size_t>(b - bones_.data());
        moved_[i] = 1;
        first = std::min(first, i);
    }
    for (size_t i = first; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        // With bones 1 and 3 under bone 0 and bone 2 under bone 1, a constraint on bone 1 updates
        // 1 and 2; bone 3 is skipped because its parent did not move.
        if (!moved_[i] && !(b.parent_ && moved_[static_cast<size_t>(b.parent_ - bones_.data())])) continue;
        moved_[i] = 1;
        const BonePose& p = b.applied_;
        b.world_ = (b.parent_ ? b.parent_->world_ : root) * boneLocalTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    }
}

void Skeleton::updateWorldTransform() {
    applyPendingPose();
    worldStale_ = false;  // before IK: the solver reads world positions
    Affine root{scale_, 0, 0, scale_, 0, 0};
    // Starting again from the live pose keeps the last IK result from adding to this one.
    for (Bone& b : bones_) b.applied_ = b.pose_;
    updateBones(root);
    for (IkConstraint& ik : ik_) {
        if (ik.mix_ <= 0 || ik.bones_.empty()) continue;
        ik.solve(root);
        // Refreshed after each constraint, so the next one solves from the positions this one
        // produced.
        updateBonesMovedBy(ik, root);
    }
}
}  // namespace bw
