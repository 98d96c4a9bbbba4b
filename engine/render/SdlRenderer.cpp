#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/EngineLoop.h"
#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

namespace bw {

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    // Smooth scaling: the design is drawn smaller than its pictures on most windows.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log(LogLevel::Error, "cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    r->renderer_ = sdl;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        log(LogLevel::Info, "renderer: %s", info.name);
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    r->observerId_ = addTextureDestroyObserver([raw = r.get()](const Texture* t) { raw->forget(t); });
    r->updateViewport();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        log(LogLevel::Error, "offscreen renderer needs a positive size, got %d x %d", pixelWidth, pixelHeight);
        return nullptr;
    }
    // The pixels come from calloc: a block this large is fresh zeroed pages that cost
    // nothing until the first frame is drawn, and a run that never draws never pays for
    // them (SDL's own surfaces are cleared with a memset, which touches every page).
    const size_t pitch = static_cast<size_t>(pixelWidth) * 4;
    void* pixels = std::calloc(static_cast<size_t>(pixelHeight), pitch);
    SDL_Surface* surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, pixelWidth, pixelHeight, 32,
                                                                      static_cast<int>(pitch), SDL_PIXELFORMAT_RGBA32)
                                  : nullptr;
    if (!surface) {
        log(LogLevel::Error, "cannot create a %d x %d offscreen surface: %s", pixelWidth, pixelHeight,
            pixels ? SDL_GetError() : "out of memory");
        std::free(pixels);
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        log(LogLevel::Error, "cannot create the offscreen renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        std::free(pixels);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = surface;
    r->surfacePixels_ = pixels;
    r->renderer_ = sdl;
    r->software_ = true;
    r->observerId_ = addTextureDestroyObserver([raw = r.get()](const Texture* t) { raw->forget(t); });
    r->updateViewport();
    return r;
}

SdlRenderer::~SdlRenderer() {
    removeTextureDestroyObserver(observerId_);
    for (auto& [texture, up] : uploaded_) {
        if (up.sdl) SDL_DestroyTexture(up.sdl);
    }
    uploaded_.clear();
    if (capture_) SDL_FreeSurface(capture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(surfacePixels_);
}

void SdlRenderer::updateViewport() {
    if (window_) {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_GetWindowSize(window_, &ww, &wh);
        pixelWidth_ = w;
        pixelHeight_ = h;
        windowToPixel_ = ww > 0 ? static_cast<float>(w) / ww : 1.f;
    } else {
        pixelWidth_ = surface_->w;
        pixelHeight_ = surface_->h;
        windowToPixel_ = 1;
    }
    // The design area at the frame's aspect (per-axis scales differ under exact fit),
    // scaled uniformly to fit the target and centred: bars only where the aspects differ.
    const EngineLoop& loop = *EngineLoop::getInstance();
    Size design = loop.getWinSize();
    Vec2 content = loop.getContentScale();
    float frameW = design.width * content.x, frameH = design.height * content.y;
    if (frameW <= 0 || frameH <= 0) return;
    float fit = std::min(pixelWidth_ / frameW, pixelHeight_ / frameH);
    scaleX_ = content.x * fit;
    scaleY_ = content.y * fit;
    offsetX_ = (pixelWidth_ - design.width * scaleX_) / 2;
    offsetY_ = (pixelHeight_ - design.height * scaleY_) / 2;
}

Rect SdlRenderer::getDesignViewport() {
    updateViewport();
    Size design = EngineLoop::getInstance()->getWinSize();
    float h = design.height * scaleY_;
    return Rect(offsetX_, pixelHeight_ - offsetY_ - h, design.width * scaleX_, h);
}

Vec2 SdlRenderer::worldToPixel(Vec2 world) {
    updateViewport();
    return {(offsetX_ + world.x * scaleX_) / windowToPixel_,
            (pixelHeight_ - (offsetY_ + world.y * scaleY_)) / windowToPixel_};
}

Vec2 SdlRenderer::pixelToWorld(Vec2 pixel) {
    updateViewport();
    float px = pixel.x * windowToPixel_, py = pixel.y * windowToPixel_;
    return {(px - offsetX_) / scaleX_, (pixelHeight_ - py - offsetY_) / scaleY_};
}

void SdlRenderer::beginFrame(Color4B clear) {
    updateViewport();
    clips_.clear();
    ops_.clear();
    frameVertices_.clear();
    frameIndices_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBlended_ = true;
}

void SdlRenderer::endFrame() {
    flush();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!window_) {
        SDL_RenderFlush(renderer_);  // offscreen frames stay in the surface for a screenshot
        return;
    }
    if (capturing_) {
        // The back buffer is undefined once presented: read it first.
        capturing_ = false;
        if (capture_) SDL_FreeSurface(capture_);
        capture_ = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGBA32);
        if (capture_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture_->pixels,
                                             capture_->pitch) != 0) {
            log(LogLevel::Error, "cannot read the frame back: %s", SDL_GetError());
            SDL_FreeSurface(capture_);
            capture_ = nullptr;
        }
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::forget(const Texture* texture) {
    auto it = uploaded_.find(texture);
    if (it == uploaded_.end()) return;
    if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
    uploaded_.erase(it);
    for (Op& op : ops_) {
        if (op.texture == texture) op.kind = Op::Skip;
    }
}

namespace {

// True when every pixel of `width` x `height` 32-bit pixels has all of `alphaMask` set.
bool isOpaque(const void* pixels, int pitch, int width, int height, Uint32 alphaMask) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < width; ++x) {
            if ((row[x] & alphaMask) != alphaMask) return false;
        }
    }
    return true;
}

// True when every pixel of a 32-bit surface has full alpha (or the format has none).
bool isOpaque(const SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    if (s->format->BytesPerPixel != 4) return false;
    return isOpaque(s->pixels, s->pitch, s->w, s->h, s->format->Amask);
}

// The alpha bits of an RGBA32 pixel read as one 32-bit word.
Uint32 rgba32AlphaMask() {
    static const Uint32 mask = [] {
        Uint32 r, g, b, a;
        int bpp;
        SDL_PixelFormatEnumToMasks(SDL_PIXELFORMAT_RGBA32, &bpp, &r, &g, &b, &a);
        return a;
    }();
    return mask;
}

}  // namespace

SdlRenderer::Uploaded* SdlRenderer::upload(const Texture* texture) {
    auto [it, added] = uploaded_.try_emplace(texture);
    Uploaded& up = it->second;
    // Unchanged since the last try: the same texture, or the same failure (logged once, not
    // every frame).
    if (!added && up.version == texture->getVersion()) return up.sdl ? &up : nullptr;
    if (up.sdl) SDL_DestroyTexture(up.sdl);
    up.sdl = nullptr;
    up.version = texture->getVersion();
    SDL_Surface* pixels = texture->getSurface();  // a picture file is decoded here
    if (!pixels) return nullptr;
    up.sdl = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!up.sdl) {
        log(LogLevel::Error, "cannot upload texture %s: %s", texture->getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    up.opaque = isOpaque(pixels);
    texture->releaseDecodedPixels();  // the upload is the copy drawn from now on
    SDL_SetTextureBlendMode(up.sdl, SDL_BLENDMODE_BLEND);
    up.blended = true;
    return &up;
}

void SdlRenderer::prepareTextures(const Texture* const* textures, int count) {
    std::vector<const Texture*> toUpload;
    for (int i = 0; i < count; ++i) {
        auto it = textures[i] ? uploaded_.find(textures[i]) : uploaded_.end();
        if (textures[i] && (it == uploaded_.end() || it->second.version != textures[i]->getVersion())) {
            toUpload.push_back(textures[i]);
        }
    }
    if (software_) decodeIntoTextures(toUpload);
    Texture::decodeTogether(toUpload.data(), static_cast<int>(toUpload.size()));
}

void SdlRenderer::decodeIntoTextures(std::vector<const Texture*>& pictures) {
    // A software texture's pixels are plain memory: a picture file is decoded straight into
    // them, instead of into a surface that is then copied over and freed. The bytes are
    // the same as an upload of the decoded surface would give (same format, same blending).
    std::vector<Texture::DecodeTarget> targets;
    std::vector<SDL_Texture*> made;
    for (const Texture* t : pictures) {
        auto isTarget = [t](const Texture::DecodeTarget& target) { return target.texture == t; };
        if (!t->needsDecode() || std::any_of(targets.begin(), targets.end(), isTarget)) continue;
        SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                             t->getWidth(), t->getHeight());
        void* pixels = nullptr;
        int pitch = 0;
        if (sdl && SDL_LockTexture(sdl, nullptr, &pixels, &pitch) != 0) {
            SDL_DestroyTexture(sdl);
            sdl = nullptr;
        }
        if (!sdl) continue;  // the ordinary upload tries again, and says what failed
        targets.push_back({t, pixels, pitch});
        made.push_back(sdl);
    }
    if (targets.empty()) return;
    Texture::decodeInto(targets.data(), static_cast<int>(targets.size()));
    for (size_t i = 0; i < targets.size(); ++i) {
        const Texture::DecodeTarget& target = targets[i];
        Uploaded& up = uploaded_[target.texture];
        if (up.sdl) SDL_DestroyTexture(up.sdl);
        up.sdl = nullptr;
        up.version = target.texture->getVersion();  // a failure is remembered like an upload's
        SDL_Texture* sdl = made[i];
        if (target.decoded) {
            up.opaque = isOpaque(target.pixels, target.pitch, target.texture->getWidth(),
                                 target.texture->getHeight(), rgba32AlphaMask());
        }
        SDL_UnlockTexture(sdl);
        if (!target.decoded) {
            SDL_DestroyTexture(sdl);
            continue;
        }
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        up.sdl = sdl;
        up.blended = true;
    }
    std::erase_if(pictures, [&targets](const Texture* t) {
        return std::any_of(targets.begin(), targets.end(), [t](const auto& target) { return target.texture == t; });
    });
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    if (!vertices || vertexCount <= 0) return;
    Op op;
    op.kind = Op::Draw;
    op.texture = texture;
    op.underClip = !clips_.empty();
    op.firstVertex = static_cast<int>(frameVertices_.size());
    op.vertexCount = vertexCount;
    frameVertices_.resize(frameVertices_.size() + static_cast<size_t>(vertexCount));
    SDL_Vertex* out = frameVertices_.data() + op.firstVertex;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        out[i].position.x = offsetX_ + v.position.x * scaleX_;
        out[i].position.y = pixelHeight_ - (offsetY_ + v.position.y * scaleY_);
        out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord.x = v.uv.x;
        out[i].tex_coord.y = v.uv.y;
        op.opaqueColours = op.opaqueColours && v.color.a == 255;
    }
    if (software_ && texture && vertexCount % 4 == 0) avoidTransposedRectCopies(out, vertexCount / 4);
    if (indices && indexCount > 0) {
        op.firstIndex = static_cast<int>(frameIndices_.size());
        op.indexCount = indexCount;
        frameIndices_.insert(frameIndices_.end(), indices, indices + indexCount);
    }
    ops_.push_back(op);
}

bool SdlRenderer::coversTarget(const Op& op) const {
    if (op.kind != Op::Draw || op.texture || !op.opaqueColours || op.underClip) return false;
    if (op.vertexCount != 4 || op.indexCount != 6) return false;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!std::equal(kQuad, kQuad + 6, frameIndices_.begin() + op.firstIndex)) return false;
    const SDL_Vertex* v = frameVertices_.data() + op.firstVertex;
    // Corners in order round an axis-aligned rectangle: each step moves along one axis.
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& a = v[i].position;
        const SDL_FPoint& b = v[(i + 1) % 4].position;
        if ((a.x == b.x) == (a.y == b.y)) return false;
    }
    const float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
    const float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
    return x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(pixelWidth_) && y1 >= static_cast<float>(pixelHeight_);
}

void SdlRenderer::flush() {
    // What lies under an opaque solid rectangle over the whole target is never seen: the
    // frame starts there, and pictures only drawn beneath it are not decoded or uploaded.
    size_t first = 0;
    for (size_t i = ops_.size(); i-- > 0;) {
        if (coversTarget(ops_[i])) {
            first = i;
            break;
        }
    }
    // Every picture of the frame that is new to this renderer, decoded together first.
    std::vector<const Texture*> pictures;
    for (size_t i = first; i < ops_.size(); ++i) {
        if (ops_[i].kind == Op::Draw && ops_[i].texture) pictures.push_back(ops_[i].texture);
    }
    prepareTextures(pictures.data(), static_cast<int>(pictures.size()));
    // Skipped clips leave none set, as the covering rectangle was drawn with.
    for (size_t i = first; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (op.kind == Op::Clip) {
            const SDL_Rect clip{op.clipRect[0], op.clipRect[1], op.clipRect[2], op.clipRect[3]};
            SDL_RenderSetClipRect(renderer_, op.clipped ? &clip : nullptr);
        } else if (op.kind == Op::Draw) {
            drawNow(op);
        }
    }
    ops_.clear();
    frameVertices_.clear();
    frameIndices_.clear();
}

void SdlRenderer::drawNow(const Op& op) {
    Uploaded* up = nullptr;
    if (op.texture) {
        up = upload(op.texture);
        if (!up) return;
    }
    SDL_Texture* sdlTexture = up ? up->sdl : nullptr;
    // Opaque over anything is the source itself: blending would only cost time.
    if (up) {
        bool blend = !(up->opaque && op.opaqueColours);
        if (blend != up->blended) {
            SDL_SetTextureBlendMode(sdlTexture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            up->blended = blend;
        }
    } else if (drawBlended_ == op.opaqueColours) {
        drawBlended_ = !op.opaqueColours;
        SDL_SetRenderDrawBlendMode(renderer_, drawBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    const int* indices = op.indexCount > 0 ? frameIndices_.data() + op.firstIndex : nullptr;
    if (SDL_RenderGeometry(renderer_, sdlTexture, frameVertices_.data() + op.firstVertex, op.vertexCount, indices,
                           op.indexCount) != 0) {
        log(LogLevel::Error, "drawing failed: %s", SDL_GetError());
    }
}

// SDL's software renderer draws an axis-aligned textured quad as a rectangle copy, which
// cannot express a quarter turn: a sprite rotated by 90° or 270° came out mirrored. A shift
// of a hundredth of a pixel on one corner sends such quads down the triangle path instead.
// Quads come as groups of four vertices (sprites alone, skeleton parts batched by page);
// for any other mesh of 4n vertices the shift is invisible.
void SdlRenderer::avoidTransposedRectCopies(SDL_Vertex* quads, int quadCount) {
    for (int q = 0; q < quadCount; ++q) {
        SDL_Vertex* v = quads + 4 * q;
        float dx = v[1].position.x - v[0].position.x, dy = v[1].position.y - v[0].position.y;
        bool uAlongY = std::abs(dx) < 1e-3f && std::abs(dy) >= 1e-3f && v[1].tex_coord.x != v[0].tex_coord.x;
        if (uAlongY) v[2].position.x += 0.01f;
    }
}

void SdlRenderer::applyClip() {
    Op op;
    op.kind = Op::Clip;
    op.clipped = !clips_.empty();
    if (op.clipped) {
        const SDL_Rect& clip = clips_.back();
        op.clipRect[0] = clip.x, op.clipRect[1] = clip.y, op.clipRect[2] = clip.w, op.clipRect[3] = clip.h;
    }
    ops_.push_back(op);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    auto x0 = static_cast<int>(std::lround(offsetX_ + worldRect.minX() * scaleX_));
    auto x1 = static_cast<int>(std::lround(offsetX_ + worldRect.maxX() * scaleX_));
    auto y0 = static_cast<int>(std::lround(pixelHeight_ - (offsetY_ + worldRect.maxY() * scaleY_)));
    auto y1 = static_cast<int>(std::lround(pixelHeight_ - (offsetY_ + worldRect.minY() * scaleY_)));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        const SDL_Rect& outer = clips_.back();
        int ix0 = std::max(rect.x, outer.x), iy0 = std::max(rect.y, outer.y);
        int ix1 = std::min(rect.x + rect.w, outer.x + outer.w), iy1 = std::min(rect.y + rect.h, outer.y + outer.h);
        rect = SDL_Rect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
    clips_.push_back(rect);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::captureNextFrame() {
    if (window_) capturing_ = true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    if (!ops_.empty()) flush();  // drawn outside beginFrame/endFrame
    SDL_Surface* shot = surface_;
    if (window_) {
        if (!capture_) {
            log(LogLevel::Error, "cannot save screenshot %s: no frame was kept (captureNextFrame before drawing)",
                path.c_str());
            return false;
        }
        shot = capture_;
    }
    bool ok = writePng(shot, path);
    if (capture_) {
        SDL_FreeSurface(capture_);
        capture_ = nullptr;
    }
    return ok;
}

bool SdlRenderer::saveScreenshotArea(const std::string& path, const Rect& worldArea) {
    if (!ops_.empty()) flush();  // drawn outside beginFrame/endFrame
    SDL_Surface* shot = window_ ? capture_ : surface_;
    if (!shot) return saveScreenshot(path);  // it says why
    auto x0 = static_cast<int>(std::lround(offsetX_ + worldArea.minX() * scaleX_));
    auto x1 = static_cast<int>(std::lround(offsetX_ + worldArea.maxX() * scaleX_));
    auto y0 = static_cast<int>(std::lround(pixelHeight_ - (offsetY_ + worldArea.maxY() * scaleY_)));
    auto y1 = static_cast<int>(std::lround(pixelHeight_ - (offsetY_ + worldArea.minY() * scaleY_)));
    x0 = std::clamp(x0, 0, shot->w);
    x1 = std::clamp(x1, 0, shot->w);
    y0 = std::clamp(y0, 0, shot->h);
    y1 = std::clamp(y1, 0, shot->h);
    bool ok = false;
    SDL_Surface* crop = nullptr;
    if (x1 <= x0 || y1 <= y0) {
        log(LogLevel::Error, "cannot save screenshot %s: the area is outside the frame", path.c_str());
    } else if (!(crop = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, shot->format->BitsPerPixel,
                                                       shot->format->format))) {
        log(LogLevel::Error, "cannot save screenshot %s: %s", path.c_str(), SDL_GetError());
    } else {
        // A plain copy: the frame's own pixels, alpha included.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(shot, &mode);
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        ok = SDL_BlitSurface(shot, &area, crop, nullptr) == 0 && writePng(crop, path);
        SDL_SetSurfaceBlendMode(shot, mode);
        SDL_FreeSurface(crop);
    }
    if (capture_) {
        SDL_FreeSurface(capture_);
        capture_ = nullptr;
    }
    return ok;
}

}  // namespace bw
