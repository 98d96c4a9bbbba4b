#pragma once
// Open TTF fonts by (file, pixel size, outline width), shared by every label. Each font file
// is read from disk once, whatever the number of sizes opened from it.
#include "engine/base/SharedName.h"
#include "engine/base/Singleton.h"
#include <memory>
#include <string>

struct _TTF_Font;

namespace bw {

class FontCache : public Singleton<FontCache> {
public:
    // The font labels start with (content name); the game sets its own at start-up.
    void setDefaultFont(const std::string& name) { defaultFont_ = sharedName(name); }
    const std::string& getDefaultFont() const { return *defaultFont_; }
    // The same as a shared name (engine/base/SharedName.h).
    const std::string* getSharedDefaultFont() const { return defaultFont_; }
    // The font for a content name ("font/Title.ttf") at `pixelSize` with an outline of
    // `outline` pixels (0 = none). A missing or unreadable file logs one line per name and
    // falls back to the bundled font; null only when no font at all can be opened.
    _TTF_Font* getFont(const std::string& file, int pixelSize, int outline = 0);
    // The width in pixels of one line of `text` in `font` (one that getFont returned); 0 for
    // empty text or a failed measurement. Shaping a line is costly and labels measure the
    // same texts again and again (every level number, every clone), so each font keeps the
    // widths it has measured.
    int textWidth(_TTF_Font* font, const std::string& text);
    // Closes every open font and forgets which names were reported missing.
    void clear();
    size_t size() const;

private:
    friend Singleton<FontCache>;
    FontCache();
    const std::string* defaultFont_;
    struct Impl;
    std::shared_ptr<Impl> impl_;
    Impl& impl();
};

// The font labels use when theirs cannot be opened (bundled with the game).
extern const char* const kBundledFont;

}  // namespace bw
