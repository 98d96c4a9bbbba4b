#pragma once
// Small angle and transform helpers shared by the skeleton code (degrees, counter-clockwise).
#include <cmath>
#include <numbers>

#include "engine/base/Geometry.h"

namespace bw {

inline float degrees(float radians) { return radians * (180.f / std::numbers::pi_v<float>); }
inline float radians(float degrees) { return degrees * (std::numbers::pi_v<float> / 180.f); }

// The same angle brought into (-180, 180].
inline float wrapDegrees(float d) { return d - 360.f * std::ceil((d - 180.f) / 360.f); }

// Translate · rotate · scale, the order a bone's local values compose in.
inline Affine boneLocalTransform(float x, float y, float rotation, float scaleX, float scaleY) {
    float r = radians(rotation);
    float c = std::cos(r), s = std::sin(r);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

inline float angleOf(Vec2 v) { return degrees(std::atan2(v.y, v.x)); }

}  // namespace bw
