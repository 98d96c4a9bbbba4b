#pragma once
// A picture in memory, loaded once per path and shared (TextureCache owns them). A picture
// file is measured when loaded and decoded when its pixels are first asked for (when it is
// first drawn), so screens and headless runs pay only for what is shown.
#include "engine/base/Singleton.h"
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace bw {

class Texture {
public:
    // Takes ownership of an RGBA surface.
    Texture(std::string path, SDL_Surface* surface);
    // The PNG file `file` of that size, decoded on the first getSurface().
    Texture(std::string path, std::string file, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& getPath() const { return path_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The RGBA32 pixels, decoding a picture file when they are not in memory; nullptr when
    // there are none (a file that fails to decode is logged once and then draws nothing).
    SDL_Surface* getSurface() const {
        if (needsDecode()) decode();
        return surface_;
    }
    // Frees a picture file's decoded pixels once a renderer holds its own copy, so a picture
    // is in memory once; whoever asks again gets it decoded afresh. Pixels given to the
    // texture (labels) stay: there is no file to read them from again.
    void releaseDecodedPixels() const;
    // False while a picture file's pixels have not been needed yet.
    bool isDecoded() const { return decoded_ || file_.empty(); }
    // True while the texture itself holds pixels (for tests and stats).
    bool holdsPixels() const { return surface_ != nullptr; }
    // Decodes the picture files among `textures` that are not in memory side by side on
    // worker threads, largest first, so a frame that needs several new pictures (a
    // skeleton's pages) waits for the largest rather than for all of them. Each one's
    // getSurface() then finds its pixels; failures are logged here, once. Main thread only.
    static void decodeTogether(const Texture* const* textures, int count);
    // Memory a picture file is decoded straight into: a renderer's own copy of the pixels,
    // `pitch`-byte rows holding the texture's width x height in RGBA32.
    struct DecodeTarget {
        const Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        bool decoded = false;  // set by decodeInto: the pixels are there
    };
    // Decodes each target's picture file into its memory, side by side like decodeTogether,
    // so the pixels are never in memory twice; the textures themselves hold none after it.
    // A file that fails is logged once here and is not tried again. Main thread only.
    static void decodeInto(DecodeTarget* targets, int count);
    // True while the pixels are still to be decoded from a picture file.
    bool needsDecode() const { return !surface_ && !file_.empty() && !decodeFailed_; }
    // Bumped when the pixels change, so renderers re-upload.
    unsigned getVersion() const { return version_; }
    // Replaces the pixels (labels re-render their text into the same texture).
    void replaceSurface(SDL_Surface* surface);

private:
    void decode() const;
    // Takes the outcome of decoding the file: its pixels, or null with `error`.
    void adoptDecoded(SDL_Surface* surface, const std::string& error) const;
    // Notes that the file was decoded elsewhere, or logs why not (`sizeDiffers`: the file
    // changed size since it was loaded).
    void noteDecoded(bool ok, bool sizeDiffers, const std::string& error) const;
    std::string path_;
    std::string file_;  // the picture file the pixels come from; empty for given pixels
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool decoded_ = false;       // the file was decoded at least once
    mutable bool decodeFailed_ = false;  // and failed (logged): not tried again
    int width_ = 0, height_ = 0;
    unsigned version_ = 0;
};

// Calls `fn` whenever a texture is destroyed, so renderers can free what they uploaded
// for it; returns an id for removeTextureDestroyObserver. Main thread only.
int addTextureDestroyObserver(std::function<void(const Texture*)> fn);
void removeTextureDestroyObserver(int id);

// Textures by content name, loaded on first use.
class TextureCache : public Singleton<TextureCache> {
public:
    // The texture for a content name. A name that is missing or is no picture logs one line
    // and gets the shared missing-picture texture, so the gap shows on screen; nullptr only
    // for an empty name.
    Texture* addImage(const std::string& name);
    // The same for a name kept by sharedName() (engine/base/SharedName.h), found by its
    // address: the widgets that show a picture hold its shared name anyway.
    Texture* addImage(const std::string* sharedName);
    // The checkered stand-in that addImage gives for a missing picture.
    Texture* missingPicture();
    bool isMissingPicture(const Texture* texture) const;
    // Drops every cached texture (renderers must drop theirs first).
    void removeAll();
    size_t size() const;

private:
    friend Singleton<TextureCache>;
    TextureCache() = default;
    struct Impl;
    std::shared_ptr<Impl> impl_;
    Impl& impl();
};

}  // namespace bw
