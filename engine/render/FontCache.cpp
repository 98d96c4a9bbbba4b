#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "engine/app/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace bw {

const char* const kBundledFont = "font/Quillet.ttf";

namespace {

// Used when even the bundled font is missing (a broken install): the system's DejaVu.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log(LogLevel::Error, "cannot start the font library: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// The bundled font's path: through the search paths, else under the resource root.
std::string bundledFontPath() {
    std::string path = FileUtils::getInstance().fullPathForFilename(kBundledFont);
    if (!path.empty()) return path;
    std::error_code ec;
    auto underRes = std::filesystem::path(FileUtils::getInstance().getResourceRoot()) / "res" / kBundledFont;
    if (std::filesystem::is_regular_file(underRes, ec)) return underRes.string();
    if (std::filesystem::is_regular_file(kSystemFont, ec)) return kSystemFont;
    return {};
}

}  // namespace

struct FontCache::Impl {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // (resolved path, size, outline)
    std::set<std::string> reported;

    ~Impl() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
    }

    TTF_Font* open(const std::string& path, int size, int outline) {
        auto key = std::make_tuple(path, size, outline);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) return nullptr;
        TTF_SetFontOutline(font, outline);
        fonts.emplace(key, font);
        return font;
    }
};

FontCache& FontCache::getInstance() {
    static FontCache cache;
    static bool registered = [] {
        registerReset("FontCache", [] { FontCache::getInstance().clear(); });
        return true;
    }();
    (void)registered;
    return cache;
}

FontCache::Impl& FontCache::impl() {
    if (!impl_) impl_ = std::make_shared<Impl>();
    return *impl_;
}

void FontCache::clear() { impl_.reset(); }

size_t FontCache::size() const { return impl_ ? impl_->fonts.size() : 0; }

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize, int outline) {
    if (!ensureTtf()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    if (outline < 0) outline = 0;
    Impl& state = impl();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        if (TTF_Font* font = state.open(path, pixelSize, outline)) return font;
        if (state.reported.insert(file).second)
            log(LogLevel::Error, "cannot open font %s: %s; using the bundled font", path.c_str(), TTF_GetError());
    } else if (state.reported.insert(file).second) {
        log(LogLevel::Error, "font not found: %s; using the bundled font", file.c_str());
    }
    std::string fallback = bundledFontPath();
    if (!fallback.empty() && fallback != path) {
        if (TTF_Font* font = state.open(fallback, pixelSize, outline)) return font;
    }
    if (state.reported.insert("\n bundled").second) log(LogLevel::Error, "no usable font: text is not drawn");
    return nullptr;
}

}  // namespace bw
