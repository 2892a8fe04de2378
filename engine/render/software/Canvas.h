// Canvas: the pixel buffer the software rasterizer draws into.
//
// Pixels are packed 32-bit words, red in the low byte: r | g << 8 | b << 16 | a << 24, which is
// R G B A in memory on the little-endian machines we build for. Rows run top to bottom.
// Colours in a canvas are premultiplied by their alpha once anything translucent has been drawn
// over transparency (the usual result of alpha blending into a cleared target); savePng-style
// exports divide it out again.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the rasterizer reads RGBA bytes as little-endian words");

constexpr uint32_t packRGBA(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr uint32_t packRGBA(Color4B c) {
    return packRGBA(c.r, c.g, c.b, c.a);
}
constexpr Color4B unpackRGBA(uint32_t p) {
    return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
            static_cast<uint8_t>(p >> 24)};
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    void fill(Color4B c) { pixels.assign(pixels.size(), packRGBA(c)); }
    uint32_t* row(int y) {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    const uint32_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    /// The pixel at (x, y), (0, 0) the top-left; outside reads transparent black.
    Color4B at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        return unpackRGBA(row(y)[x]);
    }
    /// The pixels as R G B A bytes, top row first.
    std::vector<uint8_t> toBytes() const;
};

}  // namespace engine
