#pragma once
// The small test skeleton (tests/fixtures/skeleton): a hip with a torso, a head, an arm that
// aims at a target (one-bone IK), a hanging back arm and two two-bone legs reaching for foot
// targets; skins "default" and "red"; animations "idle" (1 s), "wave" (0.6 s, event "zoom"
// at 0.3 s) and "jump" (1 s, event "land" at 1 s). Slots in draw order: arm_back, arm,
// leg_back_upper, leg_back_lower, leg_upper, leg_lower, torso, head, hat.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/skeleton/SkeletonNode.h"
#include "support/TestWorld.h"

namespace bw::test {

inline const char* kFixtureJson = "tests/fixtures/skeleton/fixture.json";
inline const char* kFixtureAtlas = "tests/fixtures/skeleton/fixture.atlas";

inline std::unique_ptr<SkeletonNode> makeFixture(float scale = 1.f) {
    return SkeletonNode::create(kFixtureJson, kFixtureAtlas, scale);
}

inline std::shared_ptr<const SkeletonData> fixtureData() { return loadSkeletonData(kFixtureJson, kFixtureAtlas); }

// True when `actual` is within 0.01 of `expected` on both axes.
inline ::testing::AssertionResult near(Vec2 actual, Vec2 expected) {
    if (std::abs(actual.x - expected.x) <= 0.01f && std::abs(actual.y - expected.y) <= 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

}  // namespace bw::test
