#include "desktop/lib/CanvasStretch.h"

#include <algorithm>
#include <cstring>

namespace desktop {
namespace {

/// Where output position i of `outSize` samples falls in a source of `inSize`: the first
/// source index, the next one (the same at an edge) and the next one's weight (0..256).
struct Tap {
    int first, second;
    uint32_t weight;
};

Tap tapFor(int i, int inSize, int outSize) {
    // Centre of output i, in source pixels, in 1/65536 steps: (i + 0.5) * in / out - 0.5.
    const int64_t pos = ((2 * int64_t{i} + 1) * inSize * 65536) / (2 * int64_t{outSize}) - 32768;
    if (pos <= 0) return {0, 0, 0};
    const int first = static_cast<int>(pos >> 16);
    if (first >= inSize - 1) return {inSize - 1, inSize - 1, 0};
    // The weight rounded to 1/256.
    const auto weight = static_cast<uint32_t>(((pos & 0xFFFF) + 128) >> 8);
    return {first, first + 1, weight};
}

/// a * (256 - w) + b * w, over 256, on all four bytes at once (two at a time in 16-bit lanes).
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb =
        (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ga =
        ((((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u)) & 0xFF00FF00u;
    return rb | ga;
}

inline uint32_t swapRedBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

void stretchRow(const uint32_t* in, const std::vector<Tap>& taps, uint32_t* out) {
    for (size_t x = 0; x < taps.size(); ++x)
        out[x] = mix(in[taps[x].first], in[taps[x].second], taps[x].weight);
}

}  // namespace

void stretchBilinear(const uint32_t* src, int srcWidth, int srcHeight, const StretchTarget& dst,
                     std::vector<uint32_t>& rows) {
    stretchBilinearRows(src, srcWidth, srcHeight, dst, 0, dst.height, rows);
}

void stretchBilinearRows(const uint32_t* src, int srcWidth, int srcHeight, const StretchTarget& dst,
                         int firstRow, int endRow, std::vector<uint32_t>& rows) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, dst.height);
    if (!src || srcWidth <= 0 || srcHeight <= 0 || !dst.pixels || dst.width <= 0 ||
        firstRow >= endRow)
        return;
    const auto width = static_cast<size_t>(dst.width);
    std::vector<Tap> taps(width);
    for (int x = 0; x < dst.width; ++x)
        taps[static_cast<size_t>(x)] = tapFor(x, srcWidth, dst.width);
    rows.resize(2 * width);
    // The two source rows of the current output row, stretched across: each is stretched once,
    // however many output rows use it.
    uint32_t* upper = rows.data();
    uint32_t* lower = rows.data() + width;
    int upperRow = -1, lowerRow = -1;
    auto sourceRow = [&](int y) { return src + static_cast<size_t>(y) * srcWidth; };
    for (int y = firstRow; y < endRow; ++y) {
        const Tap t = tapFor(y, srcHeight, dst.height);
        if (t.first != upperRow) {
            if (t.first == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretchRow(sourceRow(t.first), taps, upper);
                upperRow = t.first;
            }
        }
        if (t.second != lowerRow) {
            stretchRow(sourceRow(t.second), taps, lower);
            lowerRow = t.second;
        }
        uint32_t* out = dst.pixels + static_cast<size_t>(y) * static_cast<size_t>(dst.pitchPixels);
        if (t.weight == 0 && !dst.swapRedBlue) {
            std::memcpy(out, upper, width * sizeof(uint32_t));
        } else if (dst.swapRedBlue) {
            for (size_t x = 0; x < width; ++x)
                out[x] = swapRedBlue(mix(upper[x], lower[x], t.weight));
        } else {
            for (size_t x = 0; x < width; ++x)
                out[x] = mix(upper[x], lower[x], t.weight);
        }
    }
}

}  // namespace desktop
