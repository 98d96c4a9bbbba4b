#pragma once
// Writing pictures as PNG files, tuned for screenshots: fast zlib compression, which
// makes files a little larger and several times quicker to write.
#include <string>

struct SDL_Surface;

namespace bw {

// Writes `surface` (any 32-bit format; converted when not RGBA32) to `path`; false with
// one log line naming the file on failure.
bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace bw
