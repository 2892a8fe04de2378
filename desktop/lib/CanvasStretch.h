// CanvasStretch: a canvas stretched to another size with bilinear filtering, for showing the
// software rasterizer's picture in a window of any size without a GPU.
//
// The filter is the GPU's (and SDL's) linear one: an output pixel's centre is mapped back into
// the source, the four nearest source pixels are mixed by their distance (weights in 1/256
// steps), and pixels past an edge repeat the edge. Colours stay as they are (premultiplied or
// not); the output may have red and blue swapped, for windows whose memory holds B G R A.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

struct StretchTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitchPixels = 0;  ///< pixels from one row's start to the next's
    bool swapRedBlue = false;
};

/// Stretches `src` (srcWidth x srcHeight, rows packed) over all of `dst`. `rows` is scratch
/// space the call may keep between calls (two output rows).
void stretchBilinear(const uint32_t* src, int srcWidth, int srcHeight, const StretchTarget& dst,
                     std::vector<uint32_t>& rows);
/// The same for the output rows [firstRow, endRow) only (bands of one picture may be
/// stretched side by side, each with scratch rows of its own).
void stretchBilinearRows(const uint32_t* src, int srcWidth, int srcHeight, const StretchTarget& dst,
                         int firstRow, int endRow, std::vector<uint32_t>& rows);

}  // namespace desktop
