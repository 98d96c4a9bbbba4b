#pragma once
// 8-bit colours; opacity travels separately as 0..255, as nodes keep it.
#include <cstdint>

namespace bw {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Component-wise product of two colours (how tint and cascading combine).
constexpr Color3B multiply(Color3B x, Color3B y) {
    return {static_cast<uint8_t>(x.r * y.r / 255), static_cast<uint8_t>(x.g * y.g / 255),
            static_cast<uint8_t>(x.b * y.b / 255)};
}

}  // namespace bw
