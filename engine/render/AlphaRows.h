// AlphaRows: which rows of an RGBA picture are wholly clear or wholly opaque.
//
// The software renderer skips work a row of texels could not show (a clear row drawn "over"
// changes nothing, an opaque one covers what is below). Finding the classes costs a pass over
// the alpha bytes, so a decoded picture has them found on the worker that decoded it, while
// its texels are still in that core's cache, and the main thread only reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// What a texel row holds.
enum : uint8_t { kRowMixed = 0, kRowClear = 1, kRowOpaque = 2 };

/// One row's class (`width` texels of R G B A bytes).
uint8_t classifyAlphaRow(const uint8_t* rgba, int width);

/// The class of every row of a width x height picture, top row first.
std::vector<uint8_t> classifyAlphaRows(const uint8_t* rgba, int width, int height);

}  // namespace engine
