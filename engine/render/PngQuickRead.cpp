#include "engine/render/PngQuickRead.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bw {
namespace {

constexpr unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool isType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Chunks that carry no pixel information: what libpng does with them leaves the RGBA
// pixels as they are (bKGD only matters when compositing onto a background, which RGBA
// output does not do).
bool isHarmless(const unsigned char* type) {
    for (const char* name : {"bKGD", "pHYs", "tEXt", "zTXt", "iTXt", "tIME"}) {
        if (isType(type, name)) return true;
    }
    return false;
}

struct Header {
    int width = 0, height = 0;
    int channels = 0;  // 4: RGBA, 3: RGB
};

// The header of an 8-bit RGBA or RGB picture without interlacing; false for any other.
bool readHeader(const unsigned char* data, Header& header) {
    const uint32_t w = bigEndian32(data), h = bigEndian32(data + 4);
    const int depth = data[8], colour = data[9], compression = data[10], filter = data[11], interlace = data[12];
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return false;
    if (depth != 8 || (colour != 6 && colour != 2) || compression != 0 || filter != 0 || interlace != 0) return false;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    header.channels = colour == 6 ? 4 : 3;
    return true;
}

// The Paeth predictor of the left, upper and upper-left bytes (branch-free form).
uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Four bytes added lane by lane, without carries between them.
uint32_t addLanes(uint32_t x, uint32_t y) { return ((x & 0x7f7f7f7fu) + (y & 0x7f7f7f7fu)) ^ ((x ^ y) & 0x80808080u); }

// Four lanes of floor((x + y) / 2).
uint32_t averageLanes(uint32_t x, uint32_t y) { return (x & y) + (((x ^ y) & 0xfefefefeu) >> 1); }

uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The four channels of a pixel as lanes, for the Paeth predictor a whole pixel at a time.
using Lanes = int32_t __attribute__((vector_size(16)));

Lanes lanesOf(const uint8_t* p) { return Lanes{p[0], p[1], p[2], p[3]}; }

Lanes absLanes(Lanes x) {
    const Lanes sign = x >> 31;
    return (x ^ sign) - sign;
}

// paeth() in each lane: comparisons give all-ones masks, which pick a, b or c.
Lanes paethLanes(Lanes a, Lanes b, Lanes c) {
    const Lanes pa = absLanes(b - c), pb = absLanes(a - c), pc = absLanes(a + b - 2 * c);
    const Lanes pickA = (pa <= pb) & (pa <= pc);
    const Lanes pickB = ~pickA & (pb <= pc);
    return (a & pickA) | (b & pickB) | (c & ~(pickA | pickB));
}

// Undoes one row's filter in place; `prev` is the row above, already unfiltered (zeros
// for the first row; never overlapping `row`). A four-byte pixel is handled as one word
// where the filter allows.
// False for an unknown filter type.
template <size_t kBpp>
bool unfilter(int type, uint8_t* __restrict row, const uint8_t* __restrict prev, size_t length) {
    switch (type) {
        case 0:
            return true;
        case 1:
            if constexpr (kBpp == 4) {
                for (size_t i = 4; i < length; i += 4) store(row + i, addLanes(load(row + i), load(row + i - 4)));
            } else {
                for (size_t i = kBpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - kBpp]);
            }
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < kBpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prev[i] >> 1));
            if constexpr (kBpp == 4) {
                for (size_t i = 4; i < length; i += 4) {
                    store(row + i, addLanes(load(row + i), averageLanes(load(row + i - 4), load(prev + i))));
                }
            } else {
                for (size_t i = kBpp; i < length; ++i) {
                    row[i] = static_cast<uint8_t>(row[i] + ((row[i - kBpp] + prev[i]) >> 1));
                }
            }
            return true;
        case 4:
            for (size_t i = 0; i < kBpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            for (size_t i = kBpp; i < length; i += kBpp) {
                if constexpr (kBpp == 4) {
                    const Lanes predicted = paethLanes(lanesOf(row + i - 4), lanesOf(prev + i), lanesOf(prev + i - 4));
                    for (size_t k = 0; k < 4; ++k) row[i + k] = static_cast<uint8_t>(row[i + k] + predicted[k]);
                } else {
                    for (size_t k = 0; k < kBpp; ++k) {
                        row[i + k] = static_cast<uint8_t>(row[i + k] +
                                                          paeth(row[i + k - kBpp], prev[i + k], prev[i + k - kBpp]));
                    }
                }
            }
            return true;
        default:
            return false;
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool quickPngSize(const std::string& bytes, int& width, int& height) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 33 || std::memcmp(data, kSignature, 8) != 0 || !isType(data + 12, "IHDR")) return false;
    width = static_cast<int>(bigEndian32(data + 16));
    height = static_cast<int>(bigEndian32(data + 20));
    return width > 0 && height > 0;
}

QuickPng quickReadPng(const std::string& bytes, int width, int height, void* pixels, int pitch) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return QuickPng::NotTaken;

    // The chunks: the header first, then one run of image data, up to the end chunk; every
    // chunk's checksum must hold.
    Header header;
    std::vector<unsigned char> stream;
    bool sawHeader = false, sawData = false, dataEnded = false, sawEnd = false;
    for (size_t at = 8; !sawEnd;) {
        if (size - at < 12) return QuickPng::NotTaken;
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return QuickPng::NotTaken;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(body + length)) return QuickPng::NotTaken;
        if (!sawHeader) {
            if (!isType(type, "IHDR") || length != 13 || !readHeader(body, header)) return QuickPng::NotTaken;
            if (header.width != width || header.height != height) return QuickPng::OtherSize;
            sawHeader = true;
        } else if (isType(type, "IDAT")) {
            if (dataEnded) return QuickPng::NotTaken;
            stream.insert(stream.end(), body, body + length);
            sawData = true;
        } else if (isType(type, "IEND")) {
            sawEnd = true;
        } else if (isHarmless(type)) {
            dataEnded = sawData;
        } else {
            return QuickPng::NotTaken;
        }
        at += 12 + size_t{length};
    }
    if (!sawData || pitch < width * 4) return QuickPng::NotTaken;

    const size_t bpp = static_cast<size_t>(header.channels);
    const size_t rowLength = static_cast<size_t>(width) * bpp;
    const size_t expected = static_cast<size_t>(height) * (rowLength + 1);
    // Filtered rows, each after its filter byte; the decompressed image must be exactly
    // that long (libdeflate checks the stream's own checksum too).
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[expected]);
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    if (!raw || !inflater) return QuickPng::NotTaken;
    size_t produced = 0;
    if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), raw.get(), expected, &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != expected) {
        return QuickPng::NotTaken;
    }

    std::vector<uint8_t> zeros(rowLength, 0);
    const uint8_t* prev = zeros.data();
    auto* out = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raw.get() + static_cast<size_t>(y) * (rowLength + 1);
        const bool known = bpp == 4 ? unfilter<4>(row[0], row + 1, prev, rowLength)
                                    : unfilter<3>(row[0], row + 1, prev, rowLength);
        if (!known) return QuickPng::NotTaken;
        uint8_t* dest = out + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        if (bpp == 4) {
            std::memcpy(dest, row + 1, rowLength);
        } else {
            const uint8_t* src = row + 1;
            for (int x = 0; x < width; ++x, src += 3, dest += 4) {
                dest[0] = src[0];
                dest[1] = src[1];
                dest[2] = src[2];
                dest[3] = 255;
            }
        }
        prev = row + 1;
    }
    return QuickPng::Decoded;
}

}  // namespace bw
