#include "engine/skeleton/SkeletonData.h"

#include <map>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace bw {

const RegionAttachment* SkeletonData::findAttachment(int skin, int slot, const std::string& name) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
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

namespace {

// Loaded skeleton files by "json|atlas", failures included, so each file is read and
// reported once per world.
std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    static bool registered = [] {
        registerReset("SkeletonDataCache", [] { loaded.clear(); });
        return true;
    }();
    (void)registered;
    return loaded;
}

std::shared_ptr<const SkeletonData> emptySkeleton(const std::string& file) {
    auto empty = std::make_shared<SkeletonData>();
    empty->file = file;
    empty->skins.push_back({"default", {}});
    empty->skinIndex.emplace("default", 0);
    return empty;
}

std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile) {
    auto atlasText = FileUtils::getInstance()->getStringFromFile(atlasFile);
    if (!atlasText) {
        log(LogLevel::Error, "skeleton %s: its atlas %s cannot be read; an empty skeleton is shown", jsonFile.c_str(),
            atlasFile.c_str());
        return emptySkeleton(jsonFile);
    }
    auto atlas = parseAtlas(*atlasText, atlasFile);
    auto json = FileUtils::getInstance()->getStringFromFile(jsonFile);
    if (!atlas || !json) {
        log(LogLevel::Error, "skeleton %s: not loaded; an empty skeleton is shown", jsonFile.c_str());
        return emptySkeleton(jsonFile);
    }
    auto data = parseSkeletonData(*json, *atlas, jsonFile);
    return data ? data : emptySkeleton(jsonFile);
}

}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile) {
    auto& loaded = cache();
    std::string key = jsonFile + '|' + atlasFile;
    auto it = loaded.find(key);
    if (it != loaded.end()) return it->second;
    auto data = load(jsonFile, atlasFile);
    loaded.emplace(key, data);
    return data;
}

}  // namespace bw
