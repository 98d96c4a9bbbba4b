/*
 * Turns atlas JSON into pages and named regions with pixel sizes and texture coordinates.
 * parseAtlas takes the pages in file order, checks each picture name, joins it to the atlas file's
 * folder and then reads that page's regions. A fault in a page gives up the whole atlas, while a
 * bad region is logged and skipped. Regions of all pages share one list and one name index, which
 * findRegion searches.
 */
#include "engine/skeleton/Atlas.h"

#include <rapidjson/document.h>

#include "engine/base/Log.h"

namespace bw {
namespace {

// A page picture must stay inside the content folders: no absolute names, no "..".
bool isSafeContentName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        // Either slash ends a part, and only a part of exactly two dots is refused: "a/../b.png"
        // fails at start 2, end 4, while "a..b.png" passes.
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string folderOf(const std::string& file) {
    // The slash stays on the result so a picture name can be appended directly; a name without a
    // slash gives an empty folder.
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    int i = findName(regionIndex, name);
    // The pointer leads into the regions vector, so it holds only while that vector is unchanged
    // and the atlas lives.
    return i < 0 ? nullptr : &regions[i];
}

std::optional<Atlas> parseAtlas(const std::string& text, const std::string& atlasName) {
    rapidjson::Document doc;
    // Iterative: deep nesting in a file must not run the parser off the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log(LogLevel::Error, "atlas %s: not a JSON object (offset %zu)", atlasName.c_str(), doc.GetErrorOffset());
        return std::nullopt;
    }
    auto pages = doc.FindMember("pages");
    if (pages == doc.MemberEnd() || !pages->value.IsArray()) {
        log(LogLevel::Error, "atlas %s: missing \"pages\" array", atlasName.c_str());
        return std::nullopt;
    }
    Atlas atlas;
    std::string folder = folderOf(atlasName);
    for (const auto& page : pages->value.GetArray()) {
        // HasMember must come before each [] because RapidJSON asserts on a missing member. Sizes
        // above zero also keep the divisions for the texture coordinates valid.
        if (!page.IsObject() || !page.HasMember("image") || !page["image"].IsString() || !page.HasMember("width") ||
            !page["width"].IsInt() || !page.HasMember("height") || !page["height"].IsInt() ||
            page["width"].GetInt() <= 0 || page["height"].GetInt() <= 0) {
            log(LogLevel::Error, "atlas %s: page %zu needs \"image\", \"width\" and \"height\"", atlasName.c_str(),
                atlas.pages.size());
            return std::nullopt;
        }
        std::string image = page["image"].GetString();
        if (!isSafeContentName(image)) {
            log(LogLevel::Error, "atlas %s: page picture \"%s\" leaves the content folder", atlasName.c_str(),
                image.c_str());
            return std::nullopt;
        }
        int pageIndex = static_cast<int>(atlas.pages.size());
        AtlasPage p{folder + image, page["width"].GetInt(), page["height"].GetInt()};
        atlas.pages.push_back(p);
        auto regions = page.FindMember("regions");
        if (regions == page.MemberEnd()) continue;
        if (!regions->value.IsObject()) {
            log(LogLevel::Error, "atlas %s: \"regions\" of page %s must be an object", atlasName.c_str(),
                p.image.c_str());
            return std::nullopt;
        }
        for (const auto& region : regions->value.GetObject()) {
            const auto& r = region.value;
            std::string name = region.name.GetString();
            bool valid = r.IsArray() && r.Size() == 4;
            // The valid test in the loop condition keeps r[i] from being read on a non-array or a
            // short one.
            for (rapidjson::SizeType i = 0; valid && i < 4; ++i) valid = r[i].IsNumber();
            if (valid) {
                // Checked as doubles first: a number beyond float range must not be converted.
                double dx = r[0].GetDouble(), dy = r[1].GetDouble(), dw = r[2].GetDouble(), dh = r[3].GetDouble();
                // Touching the page edge is allowed: on a page 256 wide, x 200 with width 56
                // passes and width 57 does not.
                valid = dx >= 0 && dy >= 0 && dw > 0 && dh > 0 && dx + dw <= p.width && dy + dh <= p.height;
                if (valid) {
                    float x = static_cast<float>(dx), y = static_cast<float>(dy);
                    float w = static_cast<float>(dw), h = static_cast<float>(dh);
                    // On a 256 x 128 page, [64, 32, 128, 64] becomes uv (0.25, 0.25, 0.5, 0.5)
                    // with size 128 x 64.
                    AtlasRegion out{name, pageIndex,
                                    Rect(x / p.width, y / p.height, w / p.width, h / p.height), w, h};
                    // The index stored is the place the region takes if it is appended. An
                    // existing name is left alone, even when it came from another page, so index
                    // and list stay in step.
                    auto [it, added] = atlas.regionIndex.emplace(name, static_cast<int>(atlas.regions.size()));
                    if (added) {
                        atlas.regions.push_back(std::move(out));
                    } else {
                        log(LogLevel::Warn, "atlas %s: region \"%s\" defined twice; the first is kept",
                            atlasName.c_str(), name.c_str());
                    }
                    // Duplicates leave here too, as they have had their own warning.
                    continue;
                }
            }
            log(LogLevel::Error, "atlas %s: region \"%s\" must be [x, y, width, height] inside its page; skipped",
                atlasName.c_str(), name.c_str());
        }
    }
    return atlas;
}

}  // namespace bw
