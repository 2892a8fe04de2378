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
#include <new>
#include <utility>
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

/// Memory for a canvas's pixels, zeroed by the system: a large canvas comes as fresh pages of
/// its own, which the system hands out as zeros when they are first touched, so it is not
/// written over with zeros once more (a window-sized canvas
/// is 3 MB; a scene that makes one to test taps pixel by pixel would otherwise fault in and
/// clear every page while it is made). An element made with no value is left as the memory
/// holds it, which is why Canvas only ever makes its pixels as a fresh vector (resize()).
/// `bytes` of zeros (std::bad_alloc when there is no memory), given back with freeZeroed().
void* allocateZeroed(size_t bytes);
void freeZeroed(void* p, size_t bytes);

template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(size_t n) { return static_cast<T*>(allocateZeroed(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { freeZeroed(p, n * sizeof(T)); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;  // calloc's zero is the value
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
};

struct Canvas {
    using Pixels = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

    int width = 0;
    int height = 0;
    Pixels pixels;

    /// w x h pixels of transparent black.
    void resize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        // A fresh vector: its elements are calloc's zeros (reusing the old storage would keep
        // its colours).
        pixels = Pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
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
