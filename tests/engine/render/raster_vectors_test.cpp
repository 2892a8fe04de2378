// The rasterizer's vector spans (SSE2, and AVX2 where the machine has it) against its pixel by
// pixel code: every draw must come out the same to the bit, whatever the scale, turn, tint,
// blend or mask.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/software/Rasterizer.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

constexpr int kTexW = 40, kTexH = 30, kCanvasW = 150, kCanvasH = 110;

// Texels in runs: clear, opaque, then translucent ones, so that the wide paths meet runs they
// can skip or copy as well as ones they must blend.
std::vector<uint8_t> texels(bool opaque) {
    std::vector<uint8_t> t(kTexW * kTexH * 4);
    for (int i = 0; i < kTexW * kTexH; ++i) {
        const uint32_t r = Random::random32();
        // Runs are seven texels long and counted through the whole texture, not row by row: row 0
        // starts with seven clear texels, while row 1 starts at i = 40, where 40 / 7 % 3 is 2,
        // inside a translucent run. Runs thus begin at other columns from row to row.
        const int run = (i / 7) % 3;
        t[i * 4 + 0] = uint8_t(r);
        t[i * 4 + 1] = uint8_t(r >> 8);
        t[i * 4 + 2] = uint8_t(r >> 16);
        t[i * 4 + 3] = opaque ? 255 : run == 0 ? 0 : run == 1 ? 255 : uint8_t(r >> 24);
    }
    return t;
}

// One draw to compare. The opaque field does two jobs that must agree: it makes every texel's
// alpha 255 and tells the rasterizer so through the texture's last field.
struct VectorCase {
    const char* name;
    float scaleX, scaleY, degrees;
    Color4B tint;
    BlendFunc blend;
    ColorMask mask;
    bool opaque;
};

void PrintTo(const VectorCase& c, std::ostream* os) {
    *os << c.name;
}

// The texture drawn as a quad around the canvas centre, scaled and turned.
Canvas draw(const VectorCase& c, const std::vector<uint8_t>& t, const Canvas& start) {
    Canvas canvas = start;
    const RasterTexture tex{t.data(), kTexW, kTexH, true, c.opaque};
    // The centre (75.3, 54.8) lies off the pixel grid, so even an unscaled, unturned quad starts
    // at x = 55.3 and its pixel centres fall between texel centres.
    const float cx = kCanvasW / 2.0f + 0.3f, cy = kCanvasH / 2.0f - 0.2f;
    const float a = c.degrees * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
    auto corner = [&](float u, float v) {
        // Subtracting half the texture puts its middle on the centre. A negative scaleX swaps left
        // and right, which also reverses the triangles' winding.
        const float x = (u - kTexW / 2.0f) * c.scaleX, y = (v - kTexH / 2.0f) * c.scaleY;
        return RasterVertex{cx + x * ca - y * sa, cy + x * sa + y * ca, u, v, c.tint};
    };
    const RasterVertex tl = corner(0, 0), tr = corner(kTexW, 0), bl = corner(0, kTexH),
                       br = corner(kTexW, kTexH);
    rasterizeTriangle(canvas, tl, tr, bl, &tex, c.blend, c.mask);
    rasterizeTriangle(canvas, bl, tr, br, &tex, c.blend, c.mask);
    return canvas;
}

class RasterVectorPaths : public testing::TestWithParam<VectorCase> {
  protected:
    // The vector choice outlives a test, so it is put back here, which gtest runs even after a
    // failed assertion has left the body early.
    void TearDown() override { setRasterVectors(RasterVectors::Widest); }
};

TEST_P(RasterVectorPaths, DrawTheSamePixelsAsThePixelByPixelCode) {
    const VectorCase& c = GetParam();
    Random::seed(23);
    const std::vector<uint8_t> t = texels(c.opaque);
    Canvas start;
    start.resize(kCanvasW, kCanvasH);
    for (uint32_t& p : start.pixels)
        p = Random::random32();
    setRasterVectors(RasterVectors::None);
    const Canvas expected = draw(c, t, start);
    // Without this, a draw that changes nothing in any mode would pass.
    ASSERT_NE(expected.pixels, start.pixels);
    for (RasterVectors v : {RasterVectors::Sse2, RasterVectors::Widest}) {
        setRasterVectors(v);
        const Canvas got = draw(c, t, start);
        // The whole canvas is compared, so a span writing beyond the quad's edge fails as well.
        for (size_t i = 0; i < got.pixels.size(); ++i)
            ASSERT_EQ(got.pixels[i], expected.pixels[i])
                << "pixel " << i % kCanvasW << "," << i / kCanvasW << " with "
                << (v == RasterVectors::Sse2 ? "SSE2" : "the widest vectors");
    }
}

const BlendFunc kOver = BlendFunc::alphaNonPremultiplied();
const BlendFunc kCopy = BlendFunc::disable();
// The source's colour drops out: the result is the target times the source alpha, so opaque texels
// leave the target as it is and clear ones zero it.
const BlendFunc kByAlpha{BlendFactor::Zero, BlendFactor::SrcAlpha};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kFaded{255, 255, 255, 150};
constexpr Color4B kTinted{200, 120, 255, 255};
constexpr Color4B kTintedFaded{90, 255, 30, 200};
constexpr ColorMask kAll{};
constexpr ColorMask kNoGreen{true, false, true, true};

// At 1.008 the 40 texels span 40.32 pixels, a step just short of one texel per pixel. The turned
// mask reaches some 70 pixels above and below a centre about 55 from the edges, so it is clipped
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RasterVectorPaths,
    testing::Values(
        VectorCase{"one to one over", 1, 1, 0, kWhite, kOver, kAll, false},
        VectorCase{"one to one faded", 1, 1, 0, kFaded, kOver, kAll, false},
        VectorCase{"one to one tinted copy", 1, 1, 0, kTinted, kCopy, kAll, false},
        VectorCase{"one to one masked", 1, 1, 0, kTintedFaded, kOver, kNoGreen, false},
        VectorCase{"stretched a little", 1.008f, 1, 0, kWhite, kCopy, kAll, true},
        VectorCase{"shrunk across", 0.8f, 1, 0, kWhite, kOver, kAll, false},
        VectorCase{"mirrored", -1.3f, 1.1f, 0, kFaded, kOver, kAll, false},
        VectorCase{"magnified mask", 3.4f, 3.4f, 0, kWhite, kByAlpha, kAll, false},
        VectorCase{"magnified mask faded", 2.5f, 2.5f, 0, kFaded, kByAlpha, kNoGreen, false},
        VectorCase{"shrunk tinted", 0.45f, 0.6f, 0, kTintedFaded, kOver, kAll, false},
        VectorCase{"turned a little", 1, 1, 3, kWhite, kOver, kAll, false},
        VectorCase{"turned and scaled", 1.7f, 1.2f, 33, kTinted, kOver, kAll, false},
        VectorCase{"turned copy", 2.2f, 2.2f, -71, kWhite, kCopy, kAll, true},
        VectorCase{"turned mask", 2.9f, 2.9f, 140, kWhite, kByAlpha, kAll, false},
        VectorCase{"turned masked faded", 1.4f, 0.9f, 200, kFaded, kOver, kNoGreen, false}),
    CaseName());

}  // namespace
