// The quick PNG reader against libpng: the same pixels for every row filter of RGBA and RGB
// pictures, and every other kind of PNG (or a damaged one) left to libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PngQuickRead.h"

namespace bw {
namespace {

// Writes small PNGs into memory with libpng and hands them to quickReadPng. writePicture turns a
// PictureSpec into file bytes, which reach its string through appendBytes. For pictures the quick
// reader takes, libpngPixels decodes the same bytes as the reference and the two results are
// compared byte for byte. The second test expects a refusal for the kinds and damage it lists, and
// a separate answer for a wrong size. That test fills PictureSpec by position, so the order of the
// fields matters.
struct PictureSpec {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int filters = PNG_ALL_FILTERS;  // the filters the writer may choose per row
    int depth = 8;
    int interlace = PNG_INTERLACE_NONE;
    bool gamma = false;  // a gAMA chunk, which changes what libpng gives
};

// libpng calls this for each piece of output. The io pointer is the string given to
// png_set_write_fn, so that string has to live until png_write_end is done.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// A `width` x `height` PNG of noise with flat runs (so every filter is worth choosing).
std::string writePicture(const PictureSpec& spec, int width, int height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), spec.depth,
                 spec.colourType, spec.interlace, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // With a single filter bit each row gets that filter; with several, libpng picks one per row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filters);
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(16);
        for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = {static_cast<png_byte>(i * 16), 0, 0};
        png_set_PLTE(png, info, palette.data(), 16);
    }
    // Has to come before png_write_info, which writes the chunks that stand ahead of the image
    // data.
    if (spec.gamma) png_set_gAMA(png, info, 1.0);
    png_write_info(png, info);
    const int channels = spec.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : spec.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    // Only whole-byte depths work here: a 16-bit RGBA row of 16 pixels is 16 * 4 * 2 = 128 bytes.
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels) * (spec.depth / 8);
    std::vector<png_byte> pixels(rowBytes * static_cast<size_t>(height));
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Bytes go in groups of 24: 0 to 23 are noise, 24 to 71 are flat (24 / 97 = 0), 72 to 95
        // are noise again. The flat value goes up by one every 97 bytes.
        pixels[i] = (i / 24) % 3 == 0 ? static_cast<png_byte>(random()) : static_cast<png_byte>(i / 97);
        // Keeps each index below 16, the number of palette entries written above.
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) pixels[i] &= 15;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = pixels.data() + rowBytes * static_cast<size_t>(y);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's RGBA32 pixels of `bytes`.
std::vector<uint8_t> libpngPixels(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which works from the format chosen here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    return pixels;
}

TEST(PngQuickRead, GivesLibpngsPixelsForEveryFilterOfRgbaAndRgb) {
    const struct {
        const char* name;
        int filters;
    } filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                   {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
    for (int colourType : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_RGB}) {
        for (const auto& f : filters) {
            SCOPED_TRACE(std::string(f.name) + (colourType == PNG_COLOR_TYPE_RGB ? " rgb" : " rgba"));
            PictureSpec spec;
            spec.colourType = colourType;
            spec.filters = f.filters;
            const int width = 37, height = 11;  // odd sizes: no row is a whole number of words
            const std::string bytes = writePicture(spec, width, height);
            // The rows take 37 * 4 * 11 = 1628 bytes; the 8 extra bytes keep the 0xAB mark that
            // the last check looks for.
            std::vector<uint8_t> quick(static_cast<size_t>(width) * 4 * height + 8, 0xAB);
            ASSERT_EQ(quickReadPng(bytes, width, height, quick.data(), width * 4), QuickPng::Decoded);
            const std::vector<uint8_t> expected = libpngPixels(bytes);
            EXPECT_EQ(std::vector<uint8_t>(quick.begin(), quick.begin() + static_cast<long>(expected.size())), expected);
            EXPECT_EQ(quick.back(), 0xAB) << "nothing written past the rows";
        }
    }
}

TEST(PngQuickRead, OtherKindsAndDamagedFilesAreLeftToLibpng) {
    auto sample = [](PictureSpec spec) { return writePicture(spec, 16, 8); };
    std::string badChecksum = sample({});
    badChecksum[40] ^= 1;  // inside the first image data chunk
    std::string cutShort = sample({});
    // Half the file still holds the signature and the header, so the damage shows only in the
    // image data.
    cutShort.resize(cutShort.size() / 2);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"palette", sample({PNG_COLOR_TYPE_PALETTE})},
        {"grey", sample({PNG_COLOR_TYPE_GRAY})},
        {"16-bit", sample({PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, 16})},
        {"interlaced", sample({PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, 8, PNG_INTERLACE_ADAM7})},
        {"gamma", sample({PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, 8, PNG_INTERLACE_NONE, true})},
        {"bad checksum", badChecksum},
        {"cut short", cutShort},
        {"not a png", "GIF89a and more"},
    };
    std::vector<uint8_t> pixels(16 * 4 * 8);
    for (const auto& c : cases) {
        EXPECT_EQ(quickReadPng(c.bytes, 16, 8, pixels.data(), 16 * 4), QuickPng::NotTaken) << c.name;
    }
    // The file is 16 x 8 and 9 rows are asked for. The buffer has room for 8 rows only, so the
    // size must be turned down before a ninth is written.
    EXPECT_EQ(quickReadPng(sample({}), 16, 9, pixels.data(), 16 * 4), QuickPng::OtherSize);
}

}  // namespace
}  // namespace bw
