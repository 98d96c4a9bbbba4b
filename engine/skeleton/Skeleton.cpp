#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/skeleton/BoneMath.h"

namespace bw {

float Bone::getWorldRotation() const { return degrees(std::atan2(world_.b, world_.a)); }

void Slot::setAttachment(const RegionAttachment* attachment) {
    attachment_ = attachment;
    if (attachment) {
        attachmentName_ = attachment->name;
    } else {
        attachmentName_.clear();
    }
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    const SkeletonData& d = *data_;
    bones_.resize(d.bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const BoneData& bd = d.bones[i];
        b.data_ = &bd;
        b.parent_ = bd.parent >= 0 ? &bones_[bd.parent] : nullptr;
        b.setup_ = {bd.x, bd.y, bd.rotation, bd.scaleX, bd.scaleY};
    }
    slots_.resize(d.slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data_ = &d.slots[i];
        slots_[i].bone_ = &bones_[d.slots[i].bone];
        slots_[i].setupColor_ = d.slots[i].color;
    }
    ik_.resize(d.ikConstraints.size());
    for (size_t i = 0; i < ik_.size(); ++i) {
        const IkConstraintData& id = d.ikConstraints[i];
        IkConstraint& ik = ik_[i];
        ik.data_ = &id;
        for (int bone : id.bones) ik.bones_.push_back(&bones_[bone]);
        ik.target_ = &bones_[id.target];
        ik.mix_ = id.mix;
        ik.bendPositive_ = id.bendPositive;
    }
    setBonesToSetupPose();
    setSlotsToSetupPose();
    updateWorldTransform();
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
    skin_ = i;
    for (size_t s = 0; s < slots_.size(); ++s) {
        Slot& slot = slots_[s];
        if (!slot.attachmentName_.empty())
            slot.attachment_ = data_->findAttachment(skin_, static_cast<int>(s), slot.attachmentName_);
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
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

bool Skeleton::setIkTarget(const std::string& ikName, const std::string& boneName) {
    IkConstraint* ik = findIkConstraint(ikName);
    Bone* bone = findBone(boneName);
    if (!ik || !bone) return false;
    ik->setTarget(*bone);
    return true;
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.pose_ = b.setup_;
    for (Slot& s : slots_) s.color_ = s.setupColor_;
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.color_ = slot.setupColor_ = slot.data_->color;
        slot.attachmentName_ = slot.data_->attachment;
        slot.attachment_ = slot.attachmentName_.empty()
                               ? nullptr
                               : data_->findAttachment(skin_, static_cast<int>(i), slot.attachmentName_);
    }
}

void Skeleton::updateBonesFrom(size_t first, const Affine& root) {
    for (size_t i = first; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const BonePose& p = b.applied_;
        Affine local = boneLocalTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        b.world_ = (b.parent_ ? b.parent_->world_ : root) * local;
    }
}

void Skeleton::updateWorldTransform() {
    Affine root{scale_, 0, 0, scale_, 0, 0};
    for (Bone& b : bones_) b.applied_ = b.pose_;
    updateBonesFrom(0, root);
    for (IkConstraint& ik : ik_) {
        if (ik.mix_ <= 0 || ik.bones_.empty()) continue;
        ik.solve(root);
        updateBonesFrom(static_cast<size_t>(ik.data_->bones.front()), root);
    }
}

}  // namespace bw
