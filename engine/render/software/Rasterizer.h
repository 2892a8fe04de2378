// Rasterizer: draws textured, colour-blended triangles into a Canvas, the way a GPU with fixed
// blending would.
//
// Rules:
// - Pixel centres are at (x + 0.5, y + 0.5). A pixel belongs to a triangle when its centre lies
//   inside; centres exactly on an edge go to the triangle on the right / below, so triangles
//   that share an edge (a quad's two halves, a fan) never cover a pixel twice or leave a gap.
// - Texture coordinates are in texels; sampling clamps to the edge. Smooth textures are
//   filtered bilinearly around texel centres (a texel-aligned 1:1 draw reproduces the texels
//   exactly), others take the nearest texel.
// - The source colour is texel x vertex colour (colours interpolated across the triangle).
//   It is combined with the canvas by the blend function: out = src * srcFactor + dst * dstFactor
//   for every channel. Alpha follows the same factors, except that a SrcAlpha source factor acts
//   as One on the alpha channel: straight-alpha drawing thus composes alpha "over"
//   (a + dstA * (1 - a)) and an opaque target stays opaque, where a GPU would square the alpha.
// - Channels the mask forbids keep the canvas's value.
// Results are 8-bit, rounded to nearest, clamped to 255; they depend only on the inputs, never
// on the machine or on how a frame is split up. The common spans run four pixels at a time in
// SSE2 (WebAssembly SIMD in the browser) and eight in AVX2 where the machine has it, with the
// same integer sums as the pixel-by-pixel code (RasterKernels.inc).
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/AlphaRows.h"  // the row classes of RasterTexture::rows
#include "engine/render/Renderer.h"
#include "engine/render/software/Canvas.h"

namespace engine {

/// A vertex in canvas pixels (y down) with texture coordinates in texels.
struct RasterVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

/// Texels to sample: R G B A bytes, top row first. Not owned; must outlive the call.
struct RasterTexture {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    bool smooth = true;
    /// Every texel's alpha is 255 (the rasterizer then copies where "over" would blend).
    bool opaque = false;
    /// Optional: one class a texel row (kRowClear: every alpha 0, kRowOpaque: every alpha 255).
    /// Spans over clear rows that could not change the canvas are then skipped.
    const uint8_t* rows = nullptr;
    /// Optional: for every texel row, its longest run of texels of alpha 255, as the first
    /// texel and the one after the last (equal when there is none). A mask drawn with
    /// (Zero, SrcAlpha) leaves the canvas as it is there, and its spans skip those pixels.
    const int32_t* opaqueRuns = nullptr;
};

/// Pixels a triangle leaves alone because later draws cover them: on canvas row r, two
/// stretches k = 0, 1 of pixels [from[2r + k], to[2r + k]) (apart, or empty), each for triangles
/// whose index (their place in the frame) is below before[2r + k].
struct RasterSkip {
    const int* from = nullptr;
    const int* to = nullptr;
    const int* before = nullptr;
    int index = 0;
};

/// Draws one triangle. `texture` null draws the vertex colours alone. Only rows in
/// [firstRow, endRow) are touched, so bands of one canvas can be drawn in parallel; a pixel's
/// value never depends on the band it was drawn in.
void rasterizeTriangle(Canvas& canvas, const RasterVertex& a, const RasterVertex& b,
                       const RasterVertex& c, const RasterTexture* texture, const BlendFunc& blend,
                       const ColorMask& mask, int firstRow = 0, int endRow = 1 << 30,
                       const RasterSkip* skip = nullptr);

/// The vector code spans may use: none (pixel by pixel), SSE2 (WebAssembly SIMD in the
/// browser), or the widest the machine runs (AVX2 where it has it; the default). The pixels are
/// the same with each; tests compare them.
enum class RasterVectors { None, Sse2, Widest };
void setRasterVectors(RasterVectors vectors);

/// One blended pixel, the rule above on its own (tests and other backends compare with it).
uint32_t blendPixel(uint32_t src, uint32_t dst, const BlendFunc& blend);

}  // namespace engine
