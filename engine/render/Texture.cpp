#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SharedName.h"
#include "engine/render/PictureHeaders.h"
#include "engine/render/PngFile.h"

namespace bw {

namespace {

struct DestroyObservers {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const Texture*)>>> list;
};

// Never freed: textures owned by other statics may be destroyed at exit after this.
DestroyObservers& destroyObservers() {
    static auto* observers = new DestroyObservers;
    return *observers;
}

// Runs `work(i)` for every i below `count` on this thread and up to count - 1 workers,
// each taking the next undone index; returns when all are done.
template <typename Work>
void runTogether(size_t count, const Work& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    try {
        for (size_t i = 1; i < threads; ++i) workers.emplace_back(drain);
    } catch (const std::system_error&) {
        // No thread to be had: the ones started and this one share the work.
    }
    drain();
    for (std::thread& worker : workers) worker.join();
}

}  // namespace

int addTextureDestroyObserver(std::function<void(const Texture*)> fn) {
    auto& obs = destroyObservers();
    int id = obs.nextId++;
    obs.list.emplace_back(id, std::move(fn));
    return id;
}

void removeTextureDestroyObserver(int id) {
    auto& list = destroyObservers().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

Texture::Texture(std::string path, SDL_Surface* surface) : path_(std::move(path)) { replaceSurface(surface); }

Texture::Texture(std::string path, std::string file, int width, int height)
    : path_(std::move(path)), file_(std::move(file)), width_(width), height_(height) {
    ++version_;
}

void Texture::decode() const {
    std::string error;
    SDL_Surface* surface = readPng(file_, error);
    adoptDecoded(surface, error);
}

void Texture::adoptDecoded(SDL_Surface* surface, const std::string& error) const {
    const bool sizeDiffers = surface && (surface->w != width_ || surface->h != height_);
    if (sizeDiffers) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    surface_ = surface;
    noteDecoded(surface_ != nullptr, sizeDiffers, error);
}

void Texture::decodeTogether(const Texture* const* textures, int count) {
    std::vector<const Texture*> work;
    for (int i = 0; i < count; ++i) {
        const Texture* t = textures[i];
        if (t && t->needsDecode() && std::find(work.begin(), work.end(), t) == work.end()) work.push_back(t);
    }
    if (work.size() < 2) return;  // one picture decodes as soon on the main thread when drawn
    std::sort(work.begin(), work.end(), [](const Texture* a, const Texture* b) {
        return int64_t{a->width_} * a->height_ > int64_t{b->width_} * b->height_;
    });
    struct Outcome {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    std::vector<Outcome> outcomes(work.size());
    // libpng and SDL surfaces may be used from any thread; only the results are handed
    // back to the textures, here on the main thread.
    runTogether(work.size(), [&](size_t i) { outcomes[i].surface = readPng(work[i]->file_, outcomes[i].error); });
    for (size_t i = 0; i < work.size(); ++i) work[i]->adoptDecoded(outcomes[i].surface, outcomes[i].error);
}

void Texture::decodeInto(DecodeTarget* targets, int count) {
    struct Outcome {
        bool sizeDiffers = false;
        std::string error;
    };
    std::vector<Outcome> outcomes(static_cast<size_t>(std::max(count, 0)));
    // Largest first, so the frame waits for the largest picture rather than for all of them.
    std::vector<size_t> order(outcomes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [targets](size_t a, size_t b) {
        const Texture* ta = targets[a].texture;
        const Texture* tb = targets[b].texture;
        return int64_t{ta->width_} * ta->height_ > int64_t{tb->width_} * tb->height_;
    });
    runTogether(order.size(), [&](size_t k) {
        const size_t i = order[k];
        DecodeTarget& target = targets[i];
        const Texture& t = *target.texture;
        target.decoded = readPngInto(t.file_, t.width_, t.height_, target.pixels, target.pitch, outcomes[i].error,
                                     outcomes[i].sizeDiffers);
    });
    for (size_t i = 0; i < outcomes.size(); ++i) {
        targets[i].texture->noteDecoded(targets[i].decoded, outcomes[i].sizeDiffers, outcomes[i].error);
    }
}

void Texture::noteDecoded(bool ok, bool sizeDiffers, const std::string& error) const {
    if (!ok && sizeDiffers) {
        log(LogLevel::Error, "picture %s changed size on disk since it was loaded; it is not drawn", file_.c_str());
    } else if (!ok) {
        log(LogLevel::Error, "cannot decode picture %s: %s; it is not drawn", file_.c_str(), error.c_str());
    }
    decoded_ = true;
    decodeFailed_ = !ok;  // a broken file is tried once
}

void Texture::releaseDecodedPixels() const {
    if (file_.empty() || !surface_) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

Texture::~Texture() {
    // Copy first: an observer may remove itself while being told.
    auto observers = destroyObservers().list;
    for (auto& entry : observers) entry.second(this);
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::replaceSurface(SDL_Surface* surface) {
    if (surface_ && surface_ != surface) SDL_FreeSurface(surface_);
    surface_ = surface;
    file_.clear();
    decodeFailed_ = false;
    width_ = surface ? surface->w : 0;
    height_ = surface ? surface->h : 0;
    ++version_;
}

struct TextureCache::Impl {
    // Keyed by the shared copy of each name, which lives as long as the program.
    std::unordered_map<const std::string*, std::unique_ptr<Texture>> textures;
    std::unordered_set<std::string> reportedMissing;
    std::unique_ptr<Texture> missing;
};

namespace {

// A 64 x 64 checker of pink and white in a dark frame: loud enough to be seen as a fault,
// and never mistaken for art.
constexpr int kMissingSide = 64;
constexpr int kMissingSquare = 8;
constexpr uint8_t kFrame[4] = {40, 30, 60, 255};
constexpr uint8_t kPink[4] = {255, 64, 160, 255};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

SDL_Surface* makeMissingPicture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kMissingSide, kMissingSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < kMissingSide; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kMissingSide; ++x) {
            const bool frame = x < 2 || y < 2 || x >= kMissingSide - 2 || y >= kMissingSide - 2;
            const bool pink = ((x / kMissingSquare) + (y / kMissingSquare)) % 2 == 0;
            const uint8_t* rgba = frame ? kFrame : pink ? kPink : kWhite;
            std::copy(rgba, rgba + 4, row + x * 4);
        }
    }
    return surface;
}

}  // namespace

Texture* TextureCache::missingPicture() {
    auto& state = impl();
    if (!state.missing) state.missing = std::make_unique<Texture>("<missing picture>", makeMissingPicture());
    return state.missing.get();
}

bool TextureCache::isMissingPicture(const Texture* texture) const {
    return texture && impl_ && impl_->missing && texture == impl_->missing.get();
}

TextureCache::Impl& TextureCache::impl() {
    if (!impl_) impl_ = std::make_shared<Impl>();
    return *impl_;
}

size_t TextureCache::size() const { return impl_ ? impl_->textures.size() : 0; }

void TextureCache::removeAll() {
    if (!impl_) return;
    impl_->textures.clear();
    impl_->missing.reset();
}

Texture* TextureCache::addImage(const std::string& name) {
    return name.empty() ? nullptr : addImage(sharedName(name));
}

Texture* TextureCache::addImage(const std::string* sharedName) {
    const std::string& name = *sharedName;
    if (name.empty()) return nullptr;
    auto& state = impl();
    if (auto it = state.textures.find(sharedName); it != state.textures.end()) return it->second.get();
    // Only the header now: the size is all a sprite needs until it is drawn.
    std::string path;
    int width = 0, height = 0;
    if (!prefetchedPicture(name, path, width, height)) {
        path = FileUtils::getInstance()->fullPathForFilename(name);
        if (path.empty()) {
            if (state.reportedMissing.insert(name).second) log(LogLevel::Error, "picture not found: %s", name.c_str());
            return missingPicture();
        }
        std::string error;
        if (!readPngSize(path, width, height, error)) {
            if (state.reportedMissing.insert(name).second)
                log(LogLevel::Error, "cannot decode picture %s: %s", path.c_str(), error.c_str());
            return missingPicture();
        }
    }
    auto texture = std::make_unique<Texture>(name, path, width, height);
    Texture* raw = texture.get();
    state.textures.emplace(sharedName, std::move(texture));
    return raw;
}

}  // namespace bw
