/*
 * Classifies rows by folding their alpha bytes: a row is clear while every alpha is 0 and opaque
 * while every alpha is 255.
 */
#include "engine/render/AlphaRows.h"

#include <cstddef>

namespace engine {

uint8_t classifyAlphaRow(const uint8_t* rgba, int width) {
    bool clear = true, opaque = true;
    // Sixteen texels a step (a loop the compiler widens), stopping once the row is mixed.
    int x = 0;
    for (; x + 16 <= width && (clear || opaque); x += 16) {
        unsigned all = 0xFF, any = 0;
        for (int k = 0; k < 16; ++k) {
            const unsigned a = rgba[(x + k) * 4 + 3];
            all &= a;
            any |= a;
        }
        // Alphas 0 and 255 in one step give all = 0 and any = 255, so both flags drop and both
        // loops end.
        clear = clear && any == 0;
        opaque = opaque && all == 0xFF;
    }
    // Takes the last width % 16 texels: 16 to 19 for width 20.
    for (; x < width && (clear || opaque); ++x) {
        const unsigned a = rgba[x * 4 + 3];
        clear = clear && a == 0;
        opaque = opaque && a == 0xFF;
    }
    // A width of 0 or less leaves both flags true and returns kRowClear.
    return clear ? kRowClear : opaque ? kRowOpaque : kRowMixed;
}

std::vector<uint8_t> classifyAlphaRows(const uint8_t* rgba, int width, int height) {
    // A height of 0 or less gives an empty result without reading rgba.
    std::vector<uint8_t> rows(height > 0 ? static_cast<size_t>(height) : 0);
    const size_t stride = width > 0 ? static_cast<size_t>(width) * 4 : 0;
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = classifyAlphaRow(rgba + y * stride, width);
    return rows;
}

}  // namespace engine
