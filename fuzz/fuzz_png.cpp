// Picture files through the quick PNG reader: any bytes, decoded at the size their header
// claims (bounded), must be refused or read without touching memory past the rows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PngQuickRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int width = 0, height = 0;
    if (!bw::quickPngSize(bytes, width, height)) width = height = 4;
    if (width > 512 || height > 512) width = height = 4;  // the size asked for need not match
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    bw::quickReadPng(bytes, width, height, pixels.data(), width * 4);
    return 0;
}
