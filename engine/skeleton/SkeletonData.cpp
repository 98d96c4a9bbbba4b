/*
 * Finds a slot's attachment by name and limits unknown-name errors to one line per kind and name.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/base/Log.h"

namespace bw {

const RegionAttachment* SkeletonData::findAttachment(int skin, int slot, const std::string& name) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    // A skin out of range is passed over, so skin -1 searches the default skin alone; a miss in
    // both gives nullptr.
    for (int s : {skin, 0}) {
        if (s < 0 || s >= static_cast<int>(skins.size())) continue;
        const auto& bySlot = skins[s].attachments[slot];
        auto it = bySlot.find(name);
        if (it != bySlot.end()) return &attachments[it->second];
    }
    return nullptr;
}

void SkeletonData::reportUnknown(const char* kind, const std::string& name) const {
    if (reported_.insert(std::string(kind) + '\n' + name).second)
        log(LogLevel::Error, "skeleton %s: no %s named \"%s\"; ignored", file.c_str(), kind, name.c_str());
}

}  // namespace bw
