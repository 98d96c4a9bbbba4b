// The shared random engine: closed ranges, and the same numbers for a seed everywhere.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/base/Random.h"

namespace bw {
namespace {

TEST(Random, ASeedGivesTheSameDrawsOnEveryPlatform) {
    // Pinned: the mapping is ours, not the standard library's, so these never change.
    seedRandom(1);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i) dice.push_back(randomInt(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{2, 6, 1, 3, 2, 2, 6, 6}));
}

TEST(Random, DrawsCoverTheClosedRangeAndNothingElse) {
    seedRandom(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        int v = randomInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        ++seen[v + 2];
    }
    for (int count : seen) EXPECT_GT(count, 850);  // 1000 expected each
    EXPECT_EQ(randomInt(4, 4), 4);
    EXPECT_EQ(randomInt(9, 3), 9);
    int wide = randomInt(INT_MIN, INT_MAX);  // the whole int range, without overflow
    (void)wide;
}

}  // namespace
}  // namespace bw
