#pragma once
// PNG files through libpng: the size from the header alone, the pixels as RGBA32, and
// screenshots written with fast zlib compression (files a little larger, several times
// quicker to write).
#include <string>

struct SDL_Surface;

namespace bw {

// The size of the PNG picture at `path`, read from its header; false with `error` set when
// it cannot be opened or is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);
// The pixels of the PNG picture at `path` in a new RGBA32 surface (8 bits a channel; grey,
// palette and 16-bit pictures are converted), or nullptr with `error` set.
SDL_Surface* readPng(const std::string& path, std::string& error);
// The same pixels written into memory the caller gives: `height` rows of `pitch` bytes,
// for a picture the caller knows to be `width` x `height`. False with `error` set when the
// file cannot be decoded or has another size (`sizeDiffers` then true); nothing is written
// past the rows given.
bool readPngInto(const std::string& path, int width, int height, void* pixels, int pitch, std::string& error,
                 bool& sizeDiffers);

// Writes `surface` (any 32-bit format; converted when not RGBA32) to `path`; false with
// one log line naming the file on failure.
bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace bw
