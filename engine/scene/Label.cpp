#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SharedName.h"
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

int textWidth(TTF_Font* font, const std::string& text) { return FontCache::getInstance()->textWidth(font, text); }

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

// Label pictures keep SDL_ttf's own pixel format, so its lines need no conversion. The
// compositing below treats the three colour bytes alike and finds alpha in the top byte,
// which holds for this format.
constexpr uint32_t kTextFormat = SDL_PIXELFORMAT_ARGB8888;

// Straight-alpha "over" of `src` (kTextFormat, its alpha scaled by alphaScale/255) onto `dst`
// (kTextFormat) at (x, y); correct on transparent pixels, unlike a plain blend. Integer
// arithmetic throughout: the per-pixel division by the result's alpha is a multiply by a
// reciprocal from a table, and the common cases (empty or opaque destination) need neither.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, uint8_t alphaScale) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "alpha is byte 3 of an ARGB8888 pixel on little-endian machines");
    // recip[w] = 2^32 / w (rounded up) for every possible weight sum w, so dividing by the
    // result's alpha is a multiply and a shift.
    static const std::vector<uint32_t> recip = [] {
        std::vector<uint32_t> table(255 * 255 + 1, 0);
        for (uint64_t w = 1; w < table.size(); ++w) table[w] = static_cast<uint32_t>(((uint64_t{1} << 32) + w - 1) / w);
        return table;
    }();
    constexpr uint32_t kOpaqueSum = 255 * 255;  // the weight sum over an opaque pixel
    const uint64_t opaqueRecip = recip[kOpaqueSum];
    const int sx0 = std::max(0, -x), sx1 = std::min(src->w, dst->w - x);
    for (int sy = std::max(0, -y); sy < std::min(src->h, dst->h - y); ++sy) {
        auto* srow = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
        auto* drow = static_cast<uint8_t*>(dst->pixels) + (y + sy) * dst->pitch;
        for (int sx = sx0; sx < sx1; ++sx) {
            const uint8_t* s = srow + sx * 4;
            // Most of a text picture is empty: skip four clear pixels at a time.
            if (sx + 4 <= sx1) {
                uint64_t quad[2];
                std::memcpy(quad, s, sizeof quad);
                if (((quad[0] | quad[1]) & 0xFF000000FF000000ull) == 0) {
                    sx += 3;
                    continue;
                }
            }
            if (s[3] == 0) continue;
            uint8_t* d = drow + (x + sx) * 4;
            uint32_t sa = alphaScale == 255 ? s[3] : (s[3] * uint32_t{alphaScale} + 127) / 255;
            if (sa == 0) continue;
            uint32_t da = d[3];
            if (da == 0 || sa == 255) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = static_cast<uint8_t>(sa);
                continue;
            }
            // The colours weighted by sa*255 and da*(255 - sa); their sum is the result's
            // alpha times 255. Over an opaque pixel (glyphs on their outline, mostly) the
            // sum is a constant, and so is its reciprocal.
            uint32_t ws = sa * 255, wd = da * (255 - sa), sum = ws + wd;
            const uint64_t r = da == 255 ? opaqueRecip : recip[sum];
            for (int c = 0; c < 3; ++c) {
                uint64_t num = uint64_t{s[c]} * ws + uint64_t{d[c]} * wd + sum / 2;
                d[c] = static_cast<uint8_t>(std::min<uint64_t>((num * r) >> 32, 255));
            }
            d[3] = static_cast<uint8_t>((sum + 127) / 255);
        }
    }
}

// Copies `src` into `dst` (both kTextFormat) at (x, y), clipped: the first layer of a line
// going into a region nothing has been drawn in yet.
void copyInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    int x0 = std::max(0, x), x1 = std::min(dst->w, x + src->w);
    if (x1 <= x0) return;
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        std::memcpy(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch + x0 * 4,
                    static_cast<const uint8_t*>(src->pixels) + sy * src->pitch + (x0 - x) * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    }
}

// One line rendered in `color` as a kTextFormat surface, or null for an empty line.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, Color4B color) {
    if (line.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) {
        log(LogLevel::Error, "cannot render text \"%s\": %s", line.c_str(), TTF_GetError());
        return nullptr;
    }
    if (glyphs->format->format == kTextFormat) return glyphs;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, kTextFormat, 0);
    SDL_FreeSurface(glyphs);
    return converted;
}

}  // namespace


Label::Label() : fontFile_(FontCache::getInstance()->getSharedDefaultFont()) { setDefaultAnchor({0.5f, 0.5f}); }

Label::~Label() = default;

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto label = std::make_unique<Label>();
    label->text_ = text;
    label->fontFile_ = sharedName(fontFile);
    label->fontSize_ = label->bounded("font size", fontSize, 1, kMaxFontSize);
    label->layoutChanged();
    return label;
}

float Label::bounded(const char* what, float value, float low, float high) const {
    if (value >= low && value <= high) return value;
    float clamped = std::isnan(value) ? low : std::clamp(value, low, high);
    log(LogLevel::Warn, "label '%s': %s %g is outside %g to %g; using %g", getName().c_str(), what, value, low, high,
        clamped);
    return clamped;
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    layoutChanged();
}

void Label::setFontFile(std::string_view fontFile) {
    if (fontFile == *fontFile_) return;
    fontFile_ = sharedName(fontFile);
    layoutChanged();
}

void Label::setFontSize(float size) {
    size = bounded("font size", size, 1, kMaxFontSize);
    if (size == fontSize_) return;
    fontSize_ = size;
    layoutChanged();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    rasterDirty_ = true;
}

void Label::enableOutline(Color4B color, int width) {
    width = width < 0 ? 0 : static_cast<int>(bounded("outline width", static_cast<float>(width), 0, kMaxOutlineWidth));
    if (width == outlineWidth_) {
        if (!(color == outlineColor_)) rasterDirty_ = true;
        outlineColor_ = color;
        return;
    }
    outlineColor_ = color;
    outlineWidth_ = width;
    layoutChanged();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    layoutChanged();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    layoutChanged();
}

void Label::setDimensions(float width, float height) {
    Size box(width > 0 ? bounded("box width", width, 0, kMaxDimension) : 0.f,
             height > 0 ? bounded("box height", height, 0, kMaxDimension) : 0.f);
    if (box == dimensions_) return;
    dimensions_ = box;
    layoutChanged();
}

void Label::setLineHeight(float height) {
    height = height > 0 || std::isnan(height) ? bounded("line height", height, 0, kMaxLineHeight) : 0.f;
    if (height == lineHeight_) return;
    lineHeight_ = height;
    layoutChanged();
}

void Label::layoutChanged() {
    rasterDirty_ = true;
    layoutPending_ = true;
    setContentSizePending();
}

void Label::settleContentSize() {
    if (layoutPending_) relayout();
    if (!(layoutBox_ == getContentSize())) {
        setContentSize(layoutBox_);
        onContentSizeChanged();
    }
}

void Label::ensureLayout() {
    getContentSize();  // settles a pending size, and the layout with it
    if (layoutPending_) relayout();
}

// Line breaks, the text block and the box at design size; no pixels. Runs on the first ask
// for the size or the first draw after a change, never for a label nobody looks at.
void Label::relayout() {
    layoutPending_ = false;
    lines_.clear();
    outlineUsed_ = 0;
    Size block;
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = text_.empty() ? nullptr : FontCache::getInstance()->getFont(*fontFile_, pixelSize, 0);
    if (font) {
        int outline = outlineWidth_;
        TTF_Font* outlineFont = outline > 0 ? FontCache::getInstance()->getFont(*fontFile_, pixelSize, outline) : nullptr;
        if (!outlineFont) outline = 0;
        outlineUsed_ = outline;
        int wrapWidth = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) - 2 * outline : 0;
        for (const auto& line : splitLines(text_)) wrapLine(font, line, wrapWidth, lines_);
        int blockW = 0;
        for (const auto& line : lines_) {
            if (line.empty()) continue;
            int w = textWidth(font, line) + 2 * outline;
            if (outlineFont) w = std::max(w, textWidth(outlineFont, line));
            blockW = std::max(blockW, w);
        }
        int step = lineHeight_ > 0 ? static_cast<int>(std::lround(lineHeight_)) : TTF_FontLineSkip(font);
        int blockH = static_cast<int>(lines_.size() - 1) * step + TTF_FontHeight(font) + 2 * outline;
        block = Size(static_cast<float>(blockW), static_cast<float>(blockH));
    }
    // A zero dimension follows the text on that axis.
    Size box(dimensions_.width > 0 ? dimensions_.width : block.width,
             dimensions_.height > 0 ? dimensions_.height : block.height);
    float x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? box.width - block.width
                                                                                      : (box.width - block.width) / 2;
    float y = vAlign_ == TextVAlignment::Bottom ? 0 : vAlign_ == TextVAlignment::Top ? box.height - block.height
                                                                                   : (box.height - block.height) / 2;
    textRect_ = Rect(x, y, block.width, block.height);
    layoutBox_ = box;
}

// The picture of the laid-out lines with every length multiplied by `scale` (pixels per
// design unit), so it is drawn about one texel per pixel.
void Label::rasterise(float scale) {
    rasterDirty_ = false;
    rasterScale_ = scale;
    if (!texture_) texture_ = std::make_unique<Texture>("label", nullptr);
    bool any = std::any_of(lines_.begin(), lines_.end(), [](const std::string& l) { return !l.empty(); });
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    TTF_Font* font = any ? FontCache::getInstance()->getFont(*fontFile_, pixelSize, 0) : nullptr;
    if (!font) {
        if (texture_->getSurface()) texture_->replaceSurface(nullptr);
        return;
    }
    int outline = outlineUsed_ > 0 ? std::max(1, static_cast<int>(std::lround(outlineUsed_ * scale))) : 0;
    TTF_Font* outlineFont = outline > 0 ? FontCache::getInstance()->getFont(*fontFile_, pixelSize, outline) : nullptr;
    if (!outlineFont) outline = 0;

    struct Rendered {
        SDL_Surface* glyphs = nullptr;
        SDL_Surface* outline = nullptr;
        int width = 0;  // with the outline on both sides
    };
    std::vector<Rendered> rendered(lines_.size());
    int blockW = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        rendered[i].glyphs = renderLine(font, lines_[i], textColor_);
        if (outlineFont) rendered[i].outline = renderLine(outlineFont, lines_[i], outlineColor_);
        int w = rendered[i].glyphs ? rendered[i].glyphs->w + 2 * outline : 0;
        if (rendered[i].outline) w = std::max(w, rendered[i].outline->w);
        rendered[i].width = w;
        blockW = std::max(blockW, w);
    }
    int step = lineHeight_ > 0 ? static_cast<int>(std::lround(lineHeight_ * scale)) : TTF_FontLineSkip(font);
    int blockH = static_cast<int>(lines_.size() - 1) * step + TTF_FontHeight(font) + 2 * outline;

    // One line is its own picture: plain in full colour as it is, outlined as its outline
    // (in full colour, the size of the block) with the glyphs laid on in place.
    if (rendered.size() == 1 && rendered[0].glyphs) {
        Rendered& r = rendered[0];
        if (!r.outline && textColor_.a == 255 && r.glyphs->w == blockW && r.glyphs->h == blockH) {
            texture_->replaceSurface(r.glyphs);
            return;
        }
        if (r.outline && outlineColor_.a == 255 && r.outline->w == blockW && r.outline->h == blockH) {
            compositeOver(r.outline, r.glyphs, outline, outline, textColor_.a);
            SDL_FreeSurface(r.glyphs);
            texture_->replaceSurface(r.outline);
            return;
        }
    }
    SDL_Surface* surface = nullptr;
    if (blockW > 0 && blockH > 0) {
        // Starts transparent (SDL clears new surfaces).
        surface = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, kTextFormat);
        if (!surface) {
            log(LogLevel::Error, "label '%s': cannot make a %d x %d text surface: %s", getName().c_str(), blockW,
                blockH, SDL_GetError());
        }
    }
    int filledTo = 0;  // rows above this may hold earlier lines (lines overlap under a short line height)
    for (size_t i = 0; i < rendered.size(); ++i) {
        Rendered& r = rendered[i];
        if (surface) {
            int x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? blockW - r.width
                                                                                         : (blockW - r.width) / 2;
            int y = static_cast<int>(i) * step;
            // The outline goes under the glyphs, which sit `outline` pixels in from its corner.
            SDL_Surface* under = r.outline ? r.outline : r.glyphs;
            int ux = r.outline ? x : x + outline, uy = r.outline ? y : y + outline;
            uint8_t ua = r.outline ? outlineColor_.a : textColor_.a;
            if (under) {
                if (uy >= filledTo && ua == 255) {
                    copyInto(surface, under, ux, uy);
                } else {
                    compositeOver(surface, under, ux, uy, ua);
                }
                filledTo = std::max(filledTo, uy + under->h);
            }
            if (r.outline && r.glyphs) compositeOver(surface, r.glyphs, x + outline, y + outline, textColor_.a);
        }
        if (r.glyphs) SDL_FreeSurface(r.glyphs);
        if (r.outline) SDL_FreeSurface(r.outline);
    }
    texture_->replaceSurface(surface);
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (opacity == 0) return;
    ensureLayout();
    if (textRect_.size.width <= 0 || textRect_.size.height <= 0) return;
    // Pixels per design unit where the label lands, on a ladder of eighth-octave steps
    // (rounded up): a label only re-rasterises when its drawn size moves a step, so a
    // scaling action costs a few rasterisations rather than one a frame.
    float pixels = renderer.getPixelScale() * std::sqrt(std::abs(world.a * world.d - world.b * world.c));
    float scale = 1;
    if (pixels > 0 && std::isfinite(pixels)) {
        scale = std::exp2(std::ceil(std::log2(pixels) * 8 - 1e-3f) / 8);
        scale = std::clamp(scale, 1.f / 64, 4.f);
    }
    // The picture stays within kMaxRasterPixels and a 1024-pixel font.
    double area = static_cast<double>(textRect_.size.width) * textRect_.size.height * scale * scale;
    if (area > kMaxRasterPixels || fontSize_ * scale > 1024) {
        float fit = static_cast<float>(std::sqrt(kMaxRasterPixels / std::max(area, 1.0)));
        scale = std::min(scale * std::min(fit, 1.f), 1024 / fontSize_);
        if (!reportedArea_) {
            reportedArea_ = true;
            log(LogLevel::Warn, "label '%s': text of %.0f x %.0f is too large to draw at full size", getName().c_str(),
                textRect_.size.width, textRect_.size.height);
        }
    }
    if (rasterDirty_ || scale != rasterScale_) rasterise(scale);
    if (!texture_->getSurface()) return;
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
    // The layout (and the content size the node copy took) depends only on the values
    // above, so the copy takes it as it stands, or pending as it is, instead of measuring.
    label.layoutPending_ = layoutPending_;
    label.lines_ = lines_;
    label.outlineUsed_ = outlineUsed_;
    label.textRect_ = textRect_;
    label.layoutBox_ = layoutBox_;
    label.rasterDirty_ = true;
}

}  // namespace bw
