#include "engine/base/Random.h"

namespace bw {

std::mt19937& randomEngine() {
    static std::mt19937 engine(5489u);
    return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

int randomInt(int low, int high) {
    if (high <= low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(randomEngine());
}

}  // namespace bw
