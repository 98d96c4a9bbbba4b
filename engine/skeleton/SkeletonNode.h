#pragma once
// A scene node showing an animated skeleton. It advances with the Director's frames (so its
// time stops while the Director is paused) and draws its slots in draw order with the
// node's transform, opacity and colour. The skeleton's origin sits at the node's position.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace bw {

class Texture;

class SkeletonNode : public Node {
public:
    // A node for skeleton file `jsonFile` with atlas `atlasFile` (content names), skeleton
    // units multiplied by `scale`. Never null: a file that cannot be loaded logs one line and
    // gives an empty skeleton that ignores every name.
    static std::unique_ptr<SkeletonNode> create(const std::string& jsonFile, const std::string& atlasFile,
                                                float scale = 1.f);
    SkeletonNode(std::shared_ptr<const SkeletonData> data, float scale);
    const char* kind() const override { return "Skeleton"; }

    Skeleton& getSkeleton() { return skeleton_; }
    AnimationState& getState() { return state_; }
    const std::string& getJsonFile() const { return skeleton_.getData().file; }

    // Skins, slots, attachments, bones and IK by name (see Skeleton); unknown names are
    // logged once and ignored.
    bool setSkin(const std::string& name) { return skeleton_.setSkin(name); }
    Slot* findSlot(const std::string& name) { return skeleton_.findSlot(name); }
    Bone* findBone(const std::string& name) { return skeleton_.findBone(name); }
    IkConstraint* findIkConstraint(const std::string& name) { return skeleton_.findIkConstraint(name); }
    const RegionAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const {
        return skeleton_.getAttachment(slotName, attachmentName);
    }
    // Shows an attachment in a slot; an empty attachment name clears the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName) {
        return skeleton_.setAttachment(slotName, attachmentName);
    }
    // Makes the bone `boneName` the target of the IK constraint `ikName`.
    bool setIkTarget(const std::string& ikName, const std::string& boneName) {
        return skeleton_.setIkTarget(ikName, boneName);
    }
    // A bone's origin in this node's local space, with the pose brought up to date first;
    // (0, 0) for an unknown bone.
    Vec2 getBoneWorldPosition(const std::string& boneName);

    // Animation tracks (see AnimationState).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop) {
        return state_.setAnimation(track, name, loop);
    }
    TrackEntry* getCurrent(int track = 0) const { return state_.getCurrent(track); }
    // The name of the animation on `track`, or "" when the track is empty.
    const std::string& getCurrentAnimationName(int track = 0) const;
    void clearTracks() { state_.clearTracks(); }
    void setTimeScale(float scale) { state_.setTimeScale(scale); }
    float getTimeScale() const { return state_.getTimeScale(); }
    void setStartListener(AnimationState::EntryListener fn) { state_.setStartListener(std::move(fn)); }
    void setCompleteListener(AnimationState::EntryListener fn) { state_.setCompleteListener(std::move(fn)); }
    void setEventListener(AnimationState::EventListener fn) { state_.setEventListener(std::move(fn)); }

    // One frame: tracks advance (listeners run), then the pose is applied.
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    // A clone shows the same files in their setup pose, with this node's properties.
    std::unique_ptr<Node> newInstance() const override;

private:
    Skeleton skeleton_;
    AnimationState state_;
    SkeletonDrawList drawList_;
    // Page pictures as looked up on first draw (nullptr: missing, already logged).
    std::vector<std::optional<const Texture*>> pageTextures_;
};

}  // namespace bw
