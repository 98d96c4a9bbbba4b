#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace bw {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks `line` at spaces so each piece fits `maxWidth` pixels; a word wider than that
// keeps a line of its own.
void wrapLine(TTF_Font* font, const std::string& line, int maxWidth, std::vector<std::string>& out) {
    if (maxWidth <= 0 || textWidth(font, line) <= maxWidth) {
        out.push_back(line);
        return;
    }
    std::string current;
    size_t pos = 0;
    while (pos <= line.size()) {
        size_t space = line.find(' ', pos);
        if (space == std::string::npos) space = line.size();
        std::string word = line.substr(pos, space - pos);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && textWidth(font, candidate) > maxWidth) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        pos = space + 1;
    }
    out.push_back(current);
}

// Straight-alpha "over" of `src` (RGBA32, its alpha scaled by alphaScale/255) onto `dst`
// (RGBA32) at (x, y); correct on transparent pixels, unlike a plain blend.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, uint8_t alphaScale) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* srow = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
        auto* drow = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const uint8_t* s = srow + sx * 4;
            uint8_t* d = drow + dx * 4;
            float sa = s[3] * alphaScale / (255.f * 255.f);
            if (sa <= 0) continue;
            float da = d[3] / 255.f;
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f);
            d[3] = static_cast<uint8_t>(oa * 255.f + 0.5f);
        }
    }
}

// One line rendered in `color` as an RGBA32 surface, or null for an empty line.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, Color4B color) {
    if (line.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) {
        log(LogLevel::Error, "cannot render text \"%s\": %s", line.c_str(), TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    return rgba;
}

}  // namespace

Label::Label() { setDefaultAnchor({0.5f, 0.5f}); }

Label::~Label() = default;

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto label = std::make_unique<Label>();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->markDirty();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_ && !dirty_) return;
    text_ = text;
    markDirty();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    markDirty();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    markDirty();
}

void Label::setTextColor(Color4B color) {
    textColor_ = color;
    markDirty();
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0, width);
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    markDirty();
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.f, height);
    markDirty();
}

Size Label::getContentSizeNow() {
    if (dirty_) render();
    return getContentSize();
}

// Layout code reads the content size right after a change, so every change renders now.
void Label::markDirty() {
    dirty_ = true;
    render();
}

void Label::render() {
    dirty_ = false;
    if (!texture_) texture_ = std::make_unique<Texture>("label", nullptr);
    auto finish = [&](SDL_Surface* surface, Size block) {
        texture_->replaceSurface(surface);
        // A zero dimension follows the text on that axis.
        Size box(dimensions_.width > 0 ? dimensions_.width : block.width,
                 dimensions_.height > 0 ? dimensions_.height : block.height);
        float x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? box.width - block.width
                                                                                          : (box.width - block.width) / 2;
        float y = vAlign_ == TextVAlignment::Bottom ? 0 : vAlign_ == TextVAlignment::Top ? box.height - block.height
                                                                                       : (box.height - block.height) / 2;
        textRect_ = Rect(x, y, block.width, block.height);
        if (!(box == getContentSize())) {
            setContentSize(box);
            onContentSizeChanged();
        }
    };
    if (text_.empty()) {
        finish(nullptr, Size());
        return;
    }
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize, 0);
    if (!font) {
        finish(nullptr, Size());
        return;
    }
    int outline = outlineWidth_;
    TTF_Font* outlineFont = outline > 0 ? FontCache::getInstance().getFont(fontFile_, pixelSize, outline) : nullptr;
    if (!outlineFont) outline = 0;

    std::vector<std::string> lines;
    int wrapWidth = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) - 2 * outline : 0;
    for (const auto& line : splitLines(text_)) wrapLine(font, line, wrapWidth, lines);

    struct Rendered {
        SDL_Surface* glyphs = nullptr;
        SDL_Surface* outline = nullptr;
        int width = 0;  // with the outline on both sides
    };
    std::vector<Rendered> rendered(lines.size());
    int blockW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        rendered[i].glyphs = renderLine(font, lines[i], textColor_);
        if (outlineFont) rendered[i].outline = renderLine(outlineFont, lines[i], outlineColor_);
        int w = rendered[i].glyphs ? rendered[i].glyphs->w + 2 * outline : 0;
        if (rendered[i].outline) w = std::max(w, rendered[i].outline->w);
        rendered[i].width = w;
        blockW = std::max(blockW, w);
    }
    int step = lineHeight_ > 0 ? static_cast<int>(std::lround(lineHeight_)) : TTF_FontLineSkip(font);
    int blockH = static_cast<int>(lines.size() - 1) * step + TTF_FontHeight(font) + 2 * outline;

    SDL_Surface* surface = nullptr;
    if (blockW > 0 && blockH > 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
        } else {
            log(LogLevel::Error, "cannot make a %d x %d text surface: %s", blockW, blockH, SDL_GetError());
        }
    }
    for (size_t i = 0; i < rendered.size(); ++i) {
        Rendered& r = rendered[i];
        if (surface) {
            int x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? blockW - r.width
                                                                                         : (blockW - r.width) / 2;
            int y = static_cast<int>(i) * step;
            // The outline goes under the glyphs, which sit `outline` pixels in from its corner.
            if (r.outline) compositeOver(surface, r.outline, x, y, outlineColor_.a);
            if (r.glyphs) compositeOver(surface, r.glyphs, x + outline, y + outline, textColor_.a);
        }
        if (r.glyphs) SDL_FreeSurface(r.glyphs);
        if (r.outline) SDL_FreeSurface(r.outline);
    }
    finish(surface, Size(static_cast<float>(blockW), static_cast<float>(blockH)));
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!texture_ || !texture_->getSurface() || opacity == 0) return;
    renderer.drawQuad(texture_.get(), world, textRect_, Rect(0, 0, 1, 1), {color.r, color.g, color.b, opacity});
}

void Label::copyPropertiesTo(Node& target) const {
    Node::copyPropertiesTo(target);
    auto& label = static_cast<Label&>(target);
    label.text_ = text_;
    label.fontFile_ = fontFile_;
    label.fontSize_ = fontSize_;
    label.textColor_ = textColor_;
    label.outlineColor_ = outlineColor_;
    label.outlineWidth_ = outlineWidth_;
    label.hAlign_ = hAlign_;
    label.vAlign_ = vAlign_;
    label.dimensions_ = dimensions_;
    label.lineHeight_ = lineHeight_;
    label.render();
}

}  // namespace bw
