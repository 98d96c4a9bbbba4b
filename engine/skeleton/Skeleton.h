#pragma once
// One posed skeleton instance: its bones, slots and IK constraints, with its own copy of the
// setup values (changing a bone's setup x here never moves another instance).
//
// Space: "world" here is the skeleton's own space, i.e. the local space of the node that
// shows it, with the load scale applied. Rotations are degrees, counter-clockwise.
//
// Posing is lazy: an animation pose handed over by AnimationState::applyWhenRead and the
// world transforms are worked out when something first reads or changes a bone or slot, so
// a frame that is never drawn or read costs nothing, and a drawn frame poses once. Every
// read gives what posing at once would have given.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/skeleton/IkConstraint.h"
#include "engine/skeleton/SkeletonData.h"

namespace bw {

class AnimationState;
class Skeleton;

// Translate, rotate and scale of a bone relative to its parent.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class Bone {
public:
    const BoneData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getParent() const { return parent_; }

    // The live pose (what animations write every update, on top of the setup pose).
    const BonePose& getPose() const;
    void setX(float x) { livePose().x = x; }
    void setY(float y) { livePose().y = y; }
    void setRotation(float degrees) { livePose().rotation = degrees; }
    void setScale(float sx, float sy) {
        BonePose& p = livePose();
        p.scaleX = sx;
        p.scaleY = sy;
    }

    // This instance's setup pose (what animations are relative to).
    const BonePose& getSetupPose() const { return setup_; }
    void setSetupX(float x) { setupPose().x = x; }
    void setSetupY(float y) { setupPose().y = y; }
    void setSetupRotation(float degrees) { setupPose().rotation = degrees; }
    void setSetupScale(float sx, float sy) {
        BonePose& p = setupPose();
        p.scaleX = sx;
        p.scaleY = sy;
    }

    // Bone space to skeleton space for the current pose.
    const Affine& getWorldTransform() const;
    // The local values the world transform was made from: the live pose with IK applied.
    const BonePose& getAppliedPose() const;
    // The bone's origin in skeleton space (the showing node's local space).
    Vec2 getWorldPosition() const {
        const Affine& w = getWorldTransform();
        return {w.tx, w.ty};
    }
    // The direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float getWorldRotation() const;

private:
    friend class Skeleton;
    friend class IkConstraint;
    // The live or setup pose, about to be changed: a pending animation pose goes first.
    BonePose& livePose();
    BonePose& setupPose();
    Skeleton* skeleton_ = nullptr;
    const BoneData* data_ = nullptr;
    Bone* parent_ = nullptr;
    BonePose setup_, pose_;
    // IK writes here, never into pose_, so posing again gives the same result.
    BonePose applied_;
    Affine world_;
};

class Slot {
public:
    const SlotData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone& getBone() const { return *bone_; }

    // The attachment shown, or nullptr (cleared, or its name has no attachment in the skin).
    const RegionAttachment* getAttachment() const;
    // The name of the attachment the slot holds (kept across skin changes); empty = cleared.
    const std::string& getAttachmentName() const;
    // Shows `attachment` (nullptr clears the slot).
    void setAttachment(const RegionAttachment* attachment);

    // Live colour (animations write it every update on top of the setup colour).
    Color4B getColor() const;
    void setColor(Color4B color);
    Color4B getSetupColor() const { return setupColor_; }
    void setSetupColor(Color4B color);

private:
    friend class Skeleton;
    friend class Animation;
    Skeleton* skeleton_ = nullptr;
    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    const RegionAttachment* attachment_ = nullptr;
    // The shown attachment's name, a string of the skeleton's data (its setup pose, a skin
    // or an animation key); null when none is shown.
    const std::string* attachmentName_ = nullptr;
    const std::string& attachmentName() const;
    Color4B color_, setupColor_;
};

class Skeleton {
public:
    // Builds an instance in its setup pose with the default skin.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getSharedData() const { return data_; }

    // Lookups by name; an unknown name logs one line (once per name) and gives nullptr.
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    IkConstraint* findIkConstraint(const std::string& name);

    // Selects a skin by name ("default" included); slots re-resolve the attachment names
    // they hold. An unknown name is logged and ignored (false).
    bool setSkin(const std::string& name);
    const std::string& getSkinName() const { return data_->skins[skin_].name; }
    // The attachment `attachmentName` under `slotName` in the current skin, falling back to
    // the default skin; nullptr (one log line per name) when there is none.
    const RegionAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Shows that attachment in the slot, or clears the slot when `attachmentName` is empty.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // Makes the bone named `boneName` the target of the IK constraint `ikName`.
    bool setIkTarget(const std::string& ikName, const std::string& boneName);

    // Live bone values and slot colours back to this instance's setup values.
    void setBonesToSetupPose();
    // Attachments and colours back to the file's setup slots.
    void setSlotsToSetupPose();
    // Bone world transforms from the live pose, then IK, now (reads do this by themselves
    // once the pose has changed). Calling it again without changing the pose gives the same
    // result.
    void updateWorldTransform();

    // The load scale: skeleton units to the showing node's units.
    void setScale(float scale) {
        scale_ = scale;
        worldStale_ = true;
    }
    float getScale() const { return scale_; }

    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    std::vector<IkConstraint>& getIkConstraints() { return ik_; }
    int getSkinIndex() const { return skin_; }

private:
    friend class Bone;
    friend class Slot;
    friend class IkConstraint;
    friend class AnimationState;
    // Hands over the pose of `state`, applied when first needed (null: nothing pending).
    void setPendingPose(const AnimationState* state) {
        pendingPose_ = state;
        if (state) worldStale_ = true;
    }
    // Applies a pending animation pose now: before the pose is read or changed.
    void applyPendingPose() {
        if (pendingPose_) applyPendingPoseNow();
    }
    void applyPendingPoseNow();
    // The pose is about to change: apply what is pending first, work out the world again later.
    void changePose() {
        applyPendingPose();
        worldStale_ = true;
    }
    // Brings the live pose and the world transforms up to date.
    void pose() {
        applyPendingPose();
        if (worldStale_) updateWorldTransform();
    }
    void updateBones(const Affine& root);
    // Updates the bones of `ik` and every bone hanging off them.
    void updateBonesMovedBy(const IkConstraint& ik, const Affine& root);
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<IkConstraint> ik_;
    int skin_ = 0;
    float scale_ = 1;
    const AnimationState* pendingPose_ = nullptr;
    bool worldStale_ = true;
    // True while every slot shows what its attachment name gives in the current skin (a
    // slot given an attachment directly may show another): setting the same skin again
    // then has nothing to change.
    bool attachmentsFollowSkin_ = true;
    std::vector<unsigned char> moved_;  // scratch: bones one IK constraint moves
};

// Reads and writes bring a lazy pose in first (see the top of this file).
inline const BonePose& Bone::getPose() const {
    skeleton_->applyPendingPose();
    return pose_;
}

inline BonePose& Bone::livePose() {
    skeleton_->changePose();
    return pose_;
}

inline BonePose& Bone::setupPose() {
    skeleton_->applyPendingPose();  // a pending pose is relative to the setup pose it was made on
    return setup_;
}

inline const Affine& Bone::getWorldTransform() const {
    skeleton_->pose();
    return world_;
}

inline const BonePose& Bone::getAppliedPose() const {
    skeleton_->pose();
    return applied_;
}

inline const RegionAttachment* Slot::getAttachment() const {
    skeleton_->applyPendingPose();
    return attachment_;
}

inline const std::string& Slot::attachmentName() const {
    static const std::string none;
    return attachmentName_ ? *attachmentName_ : none;
}

inline const std::string& Slot::getAttachmentName() const {
    skeleton_->applyPendingPose();
    return attachmentName();
}

inline Color4B Slot::getColor() const {
    skeleton_->applyPendingPose();
    return color_;
}

}  // namespace bw
