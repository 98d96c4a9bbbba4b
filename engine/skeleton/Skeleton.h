#pragma once
// One posed skeleton instance: its bones, slots and IK constraints, with its own copy of the
// setup values (changing a bone's setup x here never moves another instance).
//
// Space: "world" here is the skeleton's own space, i.e. the local space of the node that
// shows it, with the load scale applied. Rotations are degrees, counter-clockwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace bw {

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
    const BonePose& getPose() const { return pose_; }
    void setX(float x) { pose_.x = x; }
    void setY(float y) { pose_.y = y; }
    void setRotation(float degrees) { pose_.rotation = degrees; }
    void setScale(float sx, float sy) { pose_.scaleX = sx; pose_.scaleY = sy; }

    // This instance's setup pose (what animations are relative to).
    const BonePose& getSetupPose() const { return setup_; }
    void setSetupX(float x) { setup_.x = x; }
    void setSetupY(float y) { setup_.y = y; }
    void setSetupRotation(float degrees) { setup_.rotation = degrees; }
    void setSetupScale(float sx, float sy) { setup_.scaleX = sx; setup_.scaleY = sy; }

    // Bone space to skeleton space, as of the last Skeleton::updateWorldTransform().
    const Affine& getWorldTransform() const { return world_; }
    // The local values the world transform was made from: the live pose with IK applied.
    const BonePose& getAppliedPose() const { return applied_; }
    // The bone's origin in skeleton space (the showing node's local space).
    Vec2 getWorldPosition() const { return {world_.tx, world_.ty}; }
    // The direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float getWorldRotation() const;

private:
    friend class Skeleton;
    friend class IkConstraint;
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
    const RegionAttachment* getAttachment() const { return attachment_; }
    // The name of the attachment the slot holds (kept across skin changes); empty = cleared.
    const std::string& getAttachmentName() const { return attachmentName_; }
    // Shows `attachment` (nullptr clears the slot).
    void setAttachment(const RegionAttachment* attachment);

    // Live colour (animations write it every update on top of the setup colour).
    Color4B getColor() const { return color_; }
    void setColor(Color4B color) { color_ = color; }
    Color4B getSetupColor() const { return setupColor_; }
    void setSetupColor(Color4B color) { setupColor_ = color; }

private:
    friend class Skeleton;
    friend class Animation;
    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    const RegionAttachment* attachment_ = nullptr;
    std::string attachmentName_;
    Color4B color_, setupColor_;
};

class IkConstraint {
public:
    const IkConstraintData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone& getTarget() const { return *target_; }
    void setTarget(Bone& target) { target_ = &target; }
    float getMix() const { return mix_; }
    // 0 = the animated pose, 1 = fully solved.
    void setMix(float mix) { mix_ = mix; }
    bool getBendPositive() const { return bendPositive_; }
    void setBendPositive(bool positive) { bendPositive_ = positive; }

private:
    friend class Skeleton;
    // Turns the constrained bones' applied rotations towards the target (world transforms
    // must be current).
    void solve(const Affine& root);
    const IkConstraintData* data_ = nullptr;
    std::vector<Bone*> bones_;
    Bone* target_ = nullptr;
    float mix_ = 1;
    bool bendPositive_ = true;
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
    // Bone world transforms from the live pose, then IK. Calling it again without changing
    // the pose gives the same result.
    void updateWorldTransform();

    // The load scale: skeleton units to the showing node's units.
    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }

    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    std::vector<IkConstraint>& getIkConstraints() { return ik_; }
    int getSkinIndex() const { return skin_; }

private:
    void updateBonesFrom(size_t first, const Affine& root);
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<IkConstraint> ik_;
    int skin_ = 0;
    float scale_ = 1;
};

}  // namespace bw
