#pragma once
// The common PNG of the game's art read without libpng: 8-bit RGBA or RGB, not interlaced,
// with no chunk that changes colours (palette, transparency key, gamma, colour profile).
// The whole image stream is inflated in one call by libdeflate, several times quicker than
// zlib's streaming inflate on flat art, then unfiltered row by row. Anything else is left to
// libpng, which reads every PNG and words the errors.
#include <string>

namespace bw {

enum class QuickPng {
    Decoded,    // the pixels are written
    OtherSize,  // a picture this reader takes, but not of the size asked for; nothing written
    NotTaken,   // another kind of PNG, or damaged: read it with libpng (rows may be written)
};

// The size in the header of PNG `bytes`; false when they do not start like a PNG.
bool quickPngSize(const std::string& bytes, int& width, int& height);

// Decodes PNG `bytes` as RGBA32 (alpha 255 for RGB pictures) into `height` rows of
// `pitch` bytes at `pixels`, for a picture expected to be `width` x `height`.
QuickPng quickReadPng(const std::string& bytes, int width, int height, void* pixels, int pitch);

}  // namespace bw
