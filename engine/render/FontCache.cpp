#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <unordered_map>

#include "engine/base/World.h"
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
    std::string path = FileUtils::getInstance()->fullPathForFilename(kBundledFont);
    if (!path.empty()) return path;
    std::error_code ec;
    auto underRes = std::filesystem::path(FileUtils::getInstance()->getResourceRoot()) / "res" / kBundledFont;
    if (std::filesystem::is_regular_file(underRes, ec)) return underRes.string();
    if (std::filesystem::is_regular_file(kSystemFont, ec)) return kSystemFont;
    return {};
}

}  // namespace

FontCache::FontCache() : defaultFont_(sharedName(kBundledFont)) {}

struct FontCache::Impl {
    // Each font file is read once; every size and outline opens from these bytes, which
    // live as long as the fonts made from them.
    std::map<std::string, std::shared_ptr<const std::string>> files;  // resolved path -> bytes
    // resolved path -> (size, outline) -> font; looked up by path without copying it
    std::map<std::string, std::map<std::pair<int, int>, TTF_Font*>, std::less<>> fonts;
    // Content names already found on disk; names not found are looked up again (a search
    // path may be added later) and logged once.
    std::unordered_map<std::string, std::string> resolved;
    std::set<std::string> reported;
    std::string bundled;  // the fallback's path, once found
    // Measured widths per open font; a font's table is dropped whole once it grows past
    // kMaxWidths, so texts that change every frame cannot grow it without bound.
    static constexpr size_t kMaxWidths = 4096;
    std::unordered_map<const TTF_Font*, std::unordered_map<std::string, int>> widths;

    ~Impl() {
        for (auto& [path, sizes] : fonts) {
            for (auto& [key, font] : sizes) TTF_CloseFont(font);
        }
    }

    const std::string* bytesOf(const std::string& path) {
        if (auto it = files.find(path); it != files.end()) return it->second.get();
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return nullptr;
        return files.emplace(path, std::move(bytes)).first->second.get();
    }

    TTF_Font* open(const std::string& path, int size, int outline) {
        const std::pair<int, int> key{size, outline};
        auto file = fonts.find(path);
        if (file != fonts.end()) {
            if (auto it = file->second.find(key); it != file->second.end()) return it->second;
        }
        const std::string* bytes = bytesOf(path);
        if (!bytes || bytes->empty()) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) return nullptr;
        TTF_SetFontOutline(font, outline);
        if (file == fonts.end()) file = fonts.emplace(path, std::map<std::pair<int, int>, TTF_Font*>{}).first;
        file->second.emplace(key, font);
        return font;
    }
};

FontCache::Impl& FontCache::impl() {
    if (!impl_) impl_ = std::make_shared<Impl>();
    return *impl_;
}

void FontCache::clear() { impl_.reset(); }

int FontCache::textWidth(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    auto& known = impl().widths[font];
    if (auto it = known.find(text); it != known.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    if (known.size() >= Impl::kMaxWidths) known.clear();
    known.emplace(text, w);
    return w;
}

size_t FontCache::size() const {
    size_t count = 0;
    if (impl_) {
        for (const auto& [path, sizes] : impl_->fonts) count += sizes.size();
    }
    return count;
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize, int outline) {
    if (!ensureTtf()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    if (outline < 0) outline = 0;
    Impl& state = impl();
    auto it = state.resolved.find(file);
    if (it == state.resolved.end()) {
        std::string found = FileUtils::getInstance()->fullPathForFilename(file);
        if (!found.empty()) it = state.resolved.emplace(file, std::move(found)).first;
    }
    static const std::string kNotFound;
    const std::string& path = it != state.resolved.end() ? it->second : kNotFound;
    if (!path.empty()) {
        if (TTF_Font* font = state.open(path, pixelSize, outline)) return font;
        if (state.reported.insert(file).second)
            log(LogLevel::Error, "cannot open font %s: %s; using the bundled font", path.c_str(), TTF_GetError());
    } else if (state.reported.insert(file).second) {
        log(LogLevel::Error, "font not found: %s; using the bundled font", file.c_str());
    }
    if (state.bundled.empty()) state.bundled = bundledFontPath();
    if (!state.bundled.empty() && state.bundled != path) {
        if (TTF_Font* font = state.open(state.bundled, pixelSize, outline)) return font;
    }
    if (state.reported.insert("\n bundled").second) log(LogLevel::Error, "no usable font: text is not drawn");
    return nullptr;
}

}  // namespace bw
