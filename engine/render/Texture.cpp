#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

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

Texture::~Texture() {
    // Copy first: an observer may remove itself while being told.
    auto observers = destroyObservers().list;
    for (auto& entry : observers) entry.second(this);
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::replaceSurface(SDL_Surface* surface) {
    if (surface_ && surface_ != surface) SDL_FreeSurface(surface_);
    surface_ = surface;
    width_ = surface ? surface->w : 0;
    height_ = surface ? surface->h : 0;
    ++version_;
}

struct TextureCache::Impl {
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures;
    std::unordered_set<std::string> reportedMissing;
};

TextureCache::Impl& TextureCache::impl() {
    if (!impl_) impl_ = std::make_shared<Impl>();
    return *impl_;
}

size_t TextureCache::size() const { return impl_ ? impl_->textures.size() : 0; }

void TextureCache::removeAll() {
    if (impl_) impl_->textures.clear();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& state = impl();
    if (auto it = state.textures.find(name); it != state.textures.end()) return it->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        if (state.reportedMissing.insert(name).second) log(LogLevel::Error, "picture not found: %s", name.c_str());
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (state.reportedMissing.insert(name).second)
            log(LogLevel::Error, "cannot decode picture %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log(LogLevel::Error, "cannot convert picture %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(name, rgba);
    Texture* raw = texture.get();
    state.textures.emplace(name, std::move(texture));
    return raw;
}

}  // namespace bw
