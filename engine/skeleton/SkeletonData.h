#pragma once
// The shared, read-only description of a skeleton file: bones, slots, skins with their
// region attachments, IK constraints, events and animations. Loaded once per file pair and
// shared by every Skeleton made from it; each Skeleton copies the setup values it may change.
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/NameIndex.h"

namespace bw {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;  // along the bone's x axis; used by two-bone IK
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment name; empty = none
    Color4B color;
};

// A picture from the atlas placed relative to its slot's bone.
struct RegionAttachment {
    std::string name;
    int page = -1;  // atlas page, -1 when the region was missing (draws nothing)
    Rect uv;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Corners in bone space: bottom-left, bottom-right, top-right, top-left.
    Vec2 corners[4];
};

struct SkinData {
    std::string name;
    // Per slot index: attachment name -> index into SkeletonData::attachments.
    std::vector<NameIndex> attachments;
};

struct IkConstraintData {
    std::string name;
    std::vector<int> bones;  // one bone, or a parent and its child
    int target = 0;
    bool bendPositive = true;  // two bones: the child turns counter-clockwise from its parent
    float mix = 1;
};

class SkeletonData {
public:
    std::string file;  // the skeleton file, for log lines
    // Where the animations' keys live (declared before them, so it outlasts them).
    std::pmr::monotonic_buffer_resource keyMemory{16 * 1024};
    std::vector<AtlasPage> pages;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<RegionAttachment> attachments;
    std::vector<SkinData> skins;  // skins[0] is "default"
    std::vector<IkConstraintData> ikConstraints;
    std::vector<EventData> events;
    std::vector<Animation> animations;

    NameIndex boneIndex, slotIndex, skinIndex, ikIndex, eventIndex, animationIndex;

    // Indices by name, or -1.
    int findBone(std::string_view name) const { return findName(boneIndex, name); }
    int findSlot(std::string_view name) const { return findName(slotIndex, name); }
    int findSkin(std::string_view name) const { return findName(skinIndex, name); }
    int findIkConstraint(std::string_view name) const { return findName(ikIndex, name); }
    const Animation* findAnimation(std::string_view name) const {
        int i = findName(animationIndex, name);
        return i < 0 ? nullptr : &animations[i];
    }
    // The attachment under `slot` in `skin`, else in the default skin, or nullptr.
    const RegionAttachment* findAttachment(int skin, int slot, const std::string& name) const;

    // Logs one line the first time an unknown `kind` ("bone", "slot", ...) `name` is asked for.
    void reportUnknown(const char* kind, const std::string& name) const;

private:
    mutable std::unordered_set<std::string> reported_;
};

// The data for a skeleton file and its atlas (content names), loaded once and shared until
// the world is reset. Never null: a file that cannot be loaded gives an empty skeleton
// (one log line naming the file).
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile);

// Starts reading and parsing a file pair on a worker thread, so that its first
// loadSkeletonData takes the result (or waits for the parse still running) instead of
// parsing on the main thread. Everything else stays as without it: the lines the load logs
// are written by loadSkeletonData, files that do not exist are left to it, and a pair
// already loaded or on its way is not read twice. Main thread only, like loadSkeletonData.
void prefetchSkeletonData(const std::string& jsonFile, const std::string& atlasFile);

// Blocks until the workers have parsed every pair asked for (their lines still wait for
// loadSkeletonData).
void waitForSkeletonPrefetches();

}  // namespace bw
