/*
 * Poses a skeleton from keyed timelines at one moment. For each timeline, keyAt finds the current
 * key by binary search, between turns the time into a blend factor, and apply mixes that key with
 * the next and writes to the bone or slot. The key times must therefore be sorted. Bone results
 * are built from the setup pose, not the current one, so applying twice does not add up.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <span>

#include "engine/skeleton/Skeleton.h"

namespace bw {
namespace {

// The key at or before `time` (-1 before the first key).
int keyAt(std::span<const float> times, float time) {
    // upper_bound gives the first key later than `time`, so the one before it is current. With
    // keys at 0, 0.5 and 1, a time of 0.5 gives 2 - 1 = 1.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

// Where `time` falls between key i and the next: 0 at key i, 1 at the next; 0 when stepped
// or at the ends.
float between(std::span<const float> times, std::span<const Curve> curves, int i, float time) {
    if (i < 0 || i + 1 >= static_cast<int>(times.size()) || curves[i] == Curve::Stepped) return 0;
    // Keys at 1 and 3 with a time of 1.5 give 0.5 / 2 = 0.25. The test below keeps a zero span out
    // of the division.
    float span = times[i + 1] - times[i];
    return span > 0 ? (time - times[i]) / span : 0;
}

// Clamped before the cast, since a float outside the byte's range has no defined result. Adding
// 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void Animation::apply(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bones = skeleton.getBones();
    for (const BoneTimeline& tl : boneTimelines) {
        if (tl.times.empty()) continue;
        Bone& bone = bones[tl.bone];
        int i = std::max(keyAt(tl.times, time), 0);
        // Gets the unclamped index: before the first key it is -1, the factor is 0 and the first
        // value holds.
        float f = between(tl.times, tl.curves, keyAt(tl.times, time), time);
        int next = std::min(i + 1, static_cast<int>(tl.times.size()) - 1);
        const BonePose& setup = bone.getSetupPose();
        if (tl.kind == BoneTimeline::Kind::Rotate) {
            float v = tl.values[i] + (tl.values[next] - tl.values[i]) * f;
            bone.setRotation(setup.rotation + v);
        } else {
            // Two floats per key, x then y: key 1 is at indices 2 and 3.
            float x = tl.values[2 * i] + (tl.values[2 * next] - tl.values[2 * i]) * f;
            float y = tl.values[2 * i + 1] + (tl.values[2 * next + 1] - tl.values[2 * i + 1]) * f;
            if (tl.kind == BoneTimeline::Kind::Translate) {
                bone.setX(setup.x + x);
                bone.setY(setup.y + y);
            } else {
                // Scale keys are factors, unlike the offsets above: a setup scale of 2 and a key
                // of 1.5 give 3.
                bone.setScale(setup.scaleX * x, setup.scaleY * y);
            }
        }
    }
    std::vector<Slot>& slots = skeleton.getSlots();
    const SkeletonData& data = skeleton.getData();
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        int i = keyAt(tl.times, time);
        // Also covers a timeline without keys, for which keyAt gives -1.
        if (i < 0) continue;
        Slot& slot = slots[tl.slot];
        const std::string& name = tl.names[i];
        if (slot.attachmentName() == name) continue;
        // The slot keeps a pointer to the timeline's own string, so the animation must outlive
        // that use.
        slot.attachmentName_ = &name;
        slot.attachment_ = name.empty() ? nullptr : data.findAttachment(skeleton.getSkinIndex(), tl.slot, name);
    }
    for (const ColorTimeline& tl : colorTimelines) {
        if (tl.times.empty()) continue;
        int at = keyAt(tl.times, time);
        int i = std::max(at, 0);
        int next = std::min(i + 1, static_cast<int>(tl.times.size()) - 1);
        float f = between(tl.times, tl.curves, at, time);
        const auto& a = tl.colors[i];
        const auto& b = tl.colors[next];
        // Colours replace the slot's colour outright; the setup colour plays no part.
        slots[tl.slot].setColor({toByte(a[0] + (b[0] - a[0]) * f), toByte(a[1] + (b[1] - a[1]) * f),
                                 toByte(a[2] + (b[2] - a[2]) * f), toByte(a[3] + (b[3] - a[3]) * f)});
    }
}

}  // namespace bw
