#pragma once
// What every fuzz target shares: one quiet, headless world set up on the first input (a
// temporary save folder, content from the source tree, a small offscreen renderer), and the
// files that stand beside the fuzzed one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Sets the world up once; later calls do nothing.
void setUpWorld();
// Runs `frames` frames of `dt` seconds and draws the running scene once.
void runAndDraw(int frames, double dt);
// A file of the source tree (e.g. "data/brawnly/level.json"); empty when missing.
std::string sourceFile(const std::string& path);
// The input as text.
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
