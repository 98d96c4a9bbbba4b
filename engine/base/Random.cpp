#include "engine/base/Random.h"

namespace bw {

std::mt19937& randomEngine() {
    static std::mt19937 engine(5489u);
    return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

int randomInt(int low, int high) {
    if (high <= low) return low;
    // Our own mapping instead of std::uniform_int_distribution, whose output differs
    // between standard libraries: a seeded run draws the same numbers on every platform.
    // Rejection keeps it exactly uniform.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;  // ≤ 2^32
    uint64_t range = uint64_t{1} << 32;
    uint64_t limit = range - range % span;  // largest multiple of span not above 2^32
    uint64_t draw;
    do {
        draw = randomEngine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}

}  // namespace bw
