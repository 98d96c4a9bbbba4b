#include "engine/render/PngFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace bw {
namespace {

// zlib level 1 with the Sub filter: most of the gain of heavier settings on flat game art
// at a fraction of the time.
constexpr int kCompressionLevel = 1;

struct PngError {
    std::string message;
};

void onError(png_structp png, png_const_charp message) {
    static_cast<PngError*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The libpng part, kept free of C++ objects with destructors: it may longjmp out.
bool encode(std::FILE* file, const SDL_Surface* rgba, PngError& error, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

namespace {

// The header read from the file's first bytes with one read and no stdio stream. False
// when that prefix does not hold the whole header (or no file opens): the caller then reads
// the file itself, which gives the same size or libpng's own message for what is wrong.
bool readPngSizeFromPrefix(const std::string& path, int& width, int& height) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The signature, IHDR and the chunks before the first IDAT of any game picture.
    unsigned char prefix[4096];
    const ssize_t n = read(fd, prefix, sizeof prefix);
    close(fd);
    if (n <= 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, prefix, static_cast<size_t>(n))) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
    if (readPngSizeFromPrefix(path, width, height)) return true;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

namespace {

// Opens `path` for reading as RGBA32; false with `error` set.
bool beginRead(const std::string& path, png_image& image, std::string& error) {
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    return true;
}

// Decodes an opened picture into rows `pitch` bytes apart; frees the reader either way.
bool finishRead(png_image& image, void* pixels, int pitch, std::string& error) {
    // The stride counts components, one byte each in this format.
    if (!png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

SDL_Surface* readPng(const std::string& path, std::string& error) {
    png_image image;
    if (!beginRead(path, image, error)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!finishRead(image, surface->pixels, surface->pitch, error)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool readPngInto(const std::string& path, int width, int height, void* pixels, int pitch, std::string& error,
                 bool& sizeDiffers) {
    sizeDiffers = false;
    png_image image;
    if (!beginRead(path, image, error)) return false;
    if (static_cast<png_uint_32>(width) != image.width || static_cast<png_uint_32>(height) != image.height ||
        pitch < width * 4) {
        sizeDiffers = true;
        error = "it is " + std::to_string(image.width) + " x " + std::to_string(image.height) + " now";
        png_image_free(&image);
        return false;
    }
    return finishRead(image, pixels, pitch, error);
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        log(LogLevel::Error, "cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = false;
    PngError error;
    if (file) {
        std::vector<png_bytep> rows(static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y) rows[static_cast<size_t>(y)] = static_cast<png_bytep>(rgba->pixels) + y * rgba->pitch;
        ok = encode(file, rgba, error, rows.data());
        ok = std::fclose(file) == 0 && ok;
        if (!ok) std::remove(path.c_str());
    }
    if (!ok) {
        log(LogLevel::Error, "cannot write screenshot %s: %s", path.c_str(),
            !file ? "cannot open the file" : error.message.empty() ? "write failed" : error.message.c_str());
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok;
}

}  // namespace bw
