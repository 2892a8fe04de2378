// Colours: 8-bit RGB and RGBA, and float RGBA in [0, 1].
#pragma once

#include <cstdint>

namespace engine {

/// An 8-bit RGB colour (a node's tint).
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// An 8-bit RGBA colour.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, uint8_t pa = 255) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
};

/// A float RGBA colour; channels nominally in [0, 1].
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit Color4F(Color4B c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr explicit Color4F(Color3B c, float pa = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(pa) {}
    constexpr bool operator==(const Color4F&) const = default;

    constexpr Color4F operator*(const Color4F& o) const {
        return {r * o.r, g * o.g, b * o.b, a * o.a};
    }
    /// Rounds each channel to 8 bits, clamping to [0, 255].
    constexpr Color4B toColor4B() const {
        auto q = [](float v) {
            float s = v * 255.0f + 0.5f;
            return static_cast<uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s));
        };
        return {q(r), q(g), q(b), q(a)};
    }
};

}  // namespace engine
