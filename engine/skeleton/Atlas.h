#pragma once
// A texture atlas: page pictures and named rectangular regions on them.
//
// The file is JSON (see docs/skeleton-format.md). Page pictures are named relative to the
// atlas file's own folder, so "spine/member.atlas" naming "member.png" means "spine/member.png".
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/NameIndex.h"

namespace bw {

struct AtlasPage {
    std::string image;  // content name of the picture
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    Rect uv;            // 0..1 over the page, origin at the picture's top-left corner
    float width = 0;    // pixels
    float height = 0;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    NameIndex regionIndex;

    // The region of that name, or nullptr.
    const AtlasRegion* findRegion(std::string_view name) const;
};

// Parses atlas text; `atlasName` names the file in log lines and anchors page pictures.
// nullopt (one log line) when the text is not a valid atlas.
std::optional<Atlas> parseAtlas(const std::string& text, const std::string& atlasName);

}  // namespace bw
