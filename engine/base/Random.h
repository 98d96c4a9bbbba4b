#pragma once
// The one shared random engine for all chance in the game and the engine.
#include <cstdint>
#include <random>

namespace bw {

// The process-wide 32-bit Mersenne Twister.
std::mt19937& randomEngine();

// Reseeds the shared engine (tests and the driver's `seed` command).
void seedRandom(uint32_t seed);

// A uniform integer in the closed range [low, high]; low when high < low.
int randomInt(int low, int high);

}  // namespace bw
