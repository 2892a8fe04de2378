/*
 * Checks the software rasterizer on small canvases: which pixels a triangle covers, how source and
 * target colours combine, how textures are sampled, what a channel mask keeps and what broken
 * geometry does. Most draws go through fillRect, which splits a rectangle into two triangles over
 * a canvas prepared by blankCanvas. The result is held against constants, against blendPixel as
 * the reference rule, against filter arithmetic repeated in the test, or against a second draw
 * made another way. Tests with random colours seed the generator themselves, so a failure repeats.
 */
#include "engine/render/software/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

Canvas blankCanvas(int w, int h, Color4B c = kBlack) {
    Canvas canvas;
    canvas.resize(w, h);
    canvas.fill(c);
    return canvas;
}

// An axis-aligned rectangle as two triangles, in canvas pixels.
void fillRect(Canvas& c, float x0, float y0, float x1, float y1, Color4B color,
              const BlendFunc& blend = BlendFunc::alphaNonPremultiplied(),
              const ColorMask& mask = {}, const RasterTexture* tex = nullptr, float tw = 1,
              float th = 1) {
    // Texture coordinates are in texels, so tw and th are given the texture's size to show it
    // once. x1 may be less than x0, or y1 less than y0, which flips the picture.
    const RasterVertex tl{x0, y0, 0, 0, color}, tr{x1, y0, tw, 0, color};
    const RasterVertex bl{x0, y1, 0, th, color}, br{x1, y1, tw, th, color};
    // Both triangles have the edge from bl to tr. Centres on it must go to exactly one of them, or
    // translucent fills would blend twice there.
    rasterizeTriangle(c, tl, tr, bl, tex, blend, mask);
    rasterizeTriangle(c, bl, tr, br, tex, blend, mask);
}

struct CoverCase {
    const char* name;
    float x0, y0, x1, y1;
    int px0, py0, px1, py1;  // covered pixels [px0, px1) x [py0, py1)
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class FillRule : public ::testing::TestWithParam<CoverCase> {};

// A pixel is covered when its centre is inside; centres on the right or bottom edge are not.
TEST_P(FillRule, CoversThePixelsWhoseCentresAreInside) {
    const CoverCase& k = GetParam();
    Canvas c = blankCanvas(8, 8);
    fillRect(c, k.x0, k.y0, k.x1, k.y1, kWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= k.px0 && x < k.px1 && y >= k.py0 && y < k.py1;
            EXPECT_EQ(c.at(x, y), inside ? kWhite : kBlack) << k.name << " at " << x << "," << y;
        }
}

// Pixel n has its centre at n + 0.5. From 0.5 to 2.5, pixel 0's centre lies on the left edge and
// counts, pixel 2's lies on the right edge and does not. From 0.6 to 2.4 only the centre 1.5 is
// inside. From 1.1 to 1.4 there is none, so px0 equals px1.
INSTANTIATE_TEST_SUITE_P(
    Rects, FillRule,
    ::testing::Values(CoverCase{"whole pixels", 1, 1, 3, 3, 1, 1, 3, 3},
                      CoverCase{"edges through centres", 0.5f, 0.5f, 2.5f, 2.5f, 0, 0, 2, 2},
                      CoverCase{"just inside one centre", 0.6f, 0.6f, 2.4f, 2.4f, 1, 1, 2, 2},
                      CoverCase{"thinner than a pixel, between centres", 1.1f, 1, 1.4f, 5, 0, 0, 0,
                                0},
                      CoverCase{"hanging off the top left", -3, -3, 1, 1, 0, 0, 1, 1},
                      CoverCase{"hanging off the bottom right", 6, 6, 20, 20, 6, 6, 8, 8},
                      CoverCase{"whole canvas and more", -100, -100, 100, 100, 0, 0, 8, 8}),
    [](const auto& p) { return std::to_string(p.index); });

// Translucent shapes made of several triangles must not blend twice where triangles meet.
// A canvas's memory comes zeroed from the system rather than cleared by hand: small canvases
// from the heap, window-sized ones as pages of their own. Either way a canvas made again, over
// memory that held colours, is transparent black in every pixel.
TEST(Canvas, ResizedCanvasesAreTransparentBlackWhateverTheMemoryHeld) {
    constexpr struct {
        int w, h;
    } kSizes[] = {{1, 1}, {7, 5}, {300, 200}, {1024, 768}, {2048, 1536}};
    for (const auto& size : kSizes) {
        for (int round = 0; round < 3; ++round) {
            // Made inside the loop, so its white pixels are freed before the next round allocates
            // the same size and may be handed the same memory.
            Canvas c;
            c.resize(size.w, size.h);
            ASSERT_EQ(c.pixels.size(), static_cast<size_t>(size.w) * size.h);
            EXPECT_TRUE(
                std::all_of(c.pixels.begin(), c.pixels.end(), [](uint32_t p) { return p == 0; }))
                << size.w << "x" << size.h << " round " << round;
            c.fill(kWhite);
            c.resize(size.w, size.h);  // the same size again, over white
            EXPECT_TRUE(
                std::all_of(c.pixels.begin(), c.pixels.end(), [](uint32_t p) { return p == 0; }))
                << size.w << "x" << size.h << " made again, round " << round;
            c.fill(kWhite);  // left white for the next round's memory
        }
    }
}

TEST(Rasterizer, TrianglesSharingEdgesCoverEachPixelOnce) {
    Canvas c = blankCanvas(32, 32);
    // Over black one blend gives 128; a second would give 128 + 128 * 127 / 255, about 192, so a
    // pixel drawn by two triangles fails the colour check below.
    const Color4B half{255, 255, 255, 128};
    // A hexagon as a fan around an off-grid centre, and a quad beside it.
    const float cx = 15.3f, cy = 16.7f, r = 12.2f;
    for (int i = 0; i < 6; ++i) {
        const float a0 = i * kPi / 3, a1 = (i + 1) * kPi / 3;
        rasterizeTriangle(c, {cx, cy, 0, 0, half},
                          {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 0, half},
                          {cx + r * std::cos(a1), cy + r * std::sin(a1), 0, 0, half}, nullptr,
                          BlendFunc::alphaNonPremultiplied(), {});
    }
    // An overlap shows as a wrong colour, a gap only in this count. The area is 2.598 * 12.2 *
    // 12.2, about 386.7, so 375 to 398 covered pixels pass.
    int covered = 0;
    for (uint32_t p : c.pixels) {
        const Color4B v = unpackRGBA(p);
        ASSERT_TRUE(v == kBlack || v == Color4B(128, 128, 128, 255))
            << int(v.r) << " " << int(v.g) << " " << int(v.b) << " " << int(v.a);
        covered += v != kBlack;
    }
    // Close to the hexagon's area (3 * sqrt(3) / 2 * r^2).
    EXPECT_NEAR(covered, 2.598 * r * r, 12);
}

struct BlendCase {
    const char* name;
    BlendFunc func;
    Color4B src, dst, expected;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class Blending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blending, CombinesSourceAndTargetByTheFunction) {
    const BlendCase& k = GetParam();
    EXPECT_EQ(unpackRGBA(blendPixel(packRGBA(k.src), packRGBA(k.dst), k.func)), k.expected)
        << k.name;
    // The rasterizer's own paths give the same pixel as the rule.
    Canvas c = blankCanvas(2, 2, k.dst);
    // The centre of pixel (1, 1) lies beyond the diagonal from (0, 2) to (2, 0), so the check
    // below reads what fillRect's second triangle drew.
    fillRect(c, 0, 0, 2, 2, k.src, k.func);
    EXPECT_EQ(c.at(1, 1), k.expected) << k.name << " drawn";
}

// Multiply scales the source by the target: 128 * 200 / 255 gives 100. Screen adds the source to
// the target scaled by what the source leaves: 128 + 100 * 127 / 255 gives 178.
constexpr BlendFunc kMultiply{BlendFactor::DstColor, BlendFactor::Zero};
constexpr BlendFunc kScreen{BlendFactor::One, BlendFactor::OneMinusSrcColor};

// In the straight cases alpha is not weighted by itself: 128 over 128 gives 128 + 128 * 127 / 255,
// about 192, where weighting it like the colours would give 128. Colour drawn over transparency
// ends up multiplied by its alpha: 255 * 128 / 255 = 128. Sums past 255 are clamped.
INSTANTIATE_TEST_SUITE_P(
    Functions, Blending,
    ::testing::Values(
        BlendCase{"straight over",
                  BlendFunc::alphaNonPremultiplied(),
                  {255, 0, 0, 128},
                  {0, 0, 255, 255},
                  {128, 0, 127, 255}},
        BlendCase{"straight over transparency leaves premultiplied colour",
                  BlendFunc::alphaNonPremultiplied(),
                  {255, 255, 255, 128},
                  {0, 0, 0, 0},
                  {128, 128, 128, 128}},
        BlendCase{"straight over, alpha composes over",
                  BlendFunc::alphaNonPremultiplied(),
                  {0, 0, 0, 128},
                  {0, 0, 0, 128},
                  {0, 0, 0, 192}},
        BlendCase{"premultiplied over",
                  BlendFunc::alphaPremultiplied(),
                  {128, 0, 0, 128},
                  {0, 0, 255, 255},
                  {128, 0, 127, 255}},
        BlendCase{"additive",
                  BlendFunc::additive(),
                  {255, 0, 0, 128},
                  {10, 10, 10, 200},
                  {138, 10, 10, 255}},
        BlendCase{"additive saturates",
                  BlendFunc::additive(),
                  {255, 255, 255, 255},
                  {200, 200, 200, 255},
                  {255, 255, 255, 255}},
        BlendCase{"copy", BlendFunc::disable(), {100, 50, 25, 0}, {1, 2, 3, 4}, {100, 50, 25, 0}},
        BlendCase{
            "multiply", kMultiply, {128, 255, 0, 255}, {200, 100, 50, 255}, {100, 100, 0, 255}},
        BlendCase{"screen", kScreen, {128, 0, 0, 255}, {100, 100, 100, 255}, {178, 100, 100, 255}}),
    [](const auto& p) { return std::to_string(p.index); });

// Every fast path agrees with the general rule, for many colour pairs.
TEST(Rasterizer, FastPathsMatchTheGeneralRule) {
    Random::seed(7);
    const BlendFunc funcs[] = {BlendFunc::alphaNonPremultiplied(), BlendFunc::alphaPremultiplied(),
                               BlendFunc::additive(), BlendFunc::disable()};
    for (int i = 0; i < 500; ++i) {
        const uint32_t s = Random::random32(), d = Random::random32();
        for (const BlendFunc& f : funcs) {
            Canvas c = blankCanvas(1, 1, unpackRGBA(d));
            fillRect(c, 0, 0, 1, 1, unpackRGBA(s), f);
            ASSERT_EQ(c.pixels[0], blendPixel(s, d, f)) << std::hex << s << " over " << d;
        }
    }
}

// Textured spans take the wide and the copying paths (four pixels at a time, opaque textures
// copied, a mask's blend of its own); every pixel still agrees with the general rule. Texels
// mix runs of clear and opaque ones with translucent ones; drawn 1:1 and magnified 2x.
TEST(Rasterizer, TexturedFastPathsMatchTheGeneralRule) {
    Random::seed(11);
    constexpr int kW = 19, kH = 3;  // not a multiple of four: the wide loop has a tail
    const BlendFunc funcs[] = {BlendFunc::alphaNonPremultiplied(), BlendFunc::alphaPremultiplied(),
                               BlendFunc{BlendFactor::Zero, BlendFactor::SrcAlpha}};
    for (bool opaque : {false, true}) {
        std::vector<uint8_t> texels(kW * kH * 4);
        for (int i = 0; i < kW * kH; ++i) {
            const uint32_t t = Random::random32();
            const int run = (i / 5) % 3;  // five clear, five opaque, five mixed, ...
            const uint8_t a = opaque ? 255 : run == 0 ? 0 : run == 1 ? 255 : uint8_t(t >> 24);
            texels[i * 4 + 0] = uint8_t(t);
            texels[i * 4 + 1] = uint8_t(t >> 8);
            texels[i * 4 + 2] = uint8_t(t >> 16);
            texels[i * 4 + 3] = a;
        }
        auto texel = [&](int x, int y) {
            uint32_t p;
            // Copies the four bytes as they lie; on a little-endian machine red lands in the low
            // byte and alpha in the top one, the layout the shifts below rely on.
            std::memcpy(&p, &texels[(y * kW + x) * 4], 4);
            return p;
        };
        for (int zoom : {1, 2})
            for (uint8_t opacity : {uint8_t(255), uint8_t(140)})
                for (const BlendFunc& f : funcs)
                    for (bool masked : {false, true}) {
                        // The rectangle is exactly zoom times the texture, so pixel x shows texel
                        // x / zoom: at zoom 2 the centre of pixel 5 falls at 5.5 / 2 = 2.75,
                        // inside texel 2. Widths 19 and 38 leave 3 and 2 pixels over after groups
                        // of four.
                        const int w = kW * zoom, h = kH * zoom;
                        Canvas c = blankCanvas(w, h);
                        for (uint32_t& px : c.pixels)
                            px = Random::random32();
                        // The blend depends on the old target, so it is kept before the draw
                        // overwrites it.
                        const Canvas before = c;
                        const RasterTexture tex{texels.data(), kW, kH, false, opaque};
                        const ColorMask mask =
                            masked ? ColorMask{true, false, true, true} : ColorMask{};
                        fillRect(c, 0, 0, float(w), float(h), {255, 255, 255, opacity}, f, mask,
                                 &tex, kW, kH);
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                uint32_t s = texel(x / zoom, y / zoom);
                                // The tint is white, so only alpha changes. Adding 127 rounds to
                                // nearest: 200 * 140 is 28000, and 28127 / 255 gives 110 where
                                // plain division would give 109.
                                const unsigned a = ((s >> 24) * opacity + 127) / 255;
                                s = (s & 0x00FFFFFFu) | (a << 24);
                                const uint32_t d = before.pixels[y * w + x];
                                uint32_t expected = blendPixel(s, d, f);
                                if (masked)
                                    expected = (expected & ~0x0000FF00u) | (d & 0x0000FF00u);
                                ASSERT_EQ(c.pixels[y * w + x], expected)
                                    << "pixel " << x << "," << y << " zoom " << zoom << " opacity "
                                    << int(opacity) << (opaque ? " opaque" : "");
                            }
                    }
    }
}

// A smooth texture scaled without turning (2x across, 1.5x down) is filtered around texel
// centres: each pixel mixes its four texels by the 16.16 coordinates' fractions, edges
// clamped. The expected value is worked out here from those rules, texel by texel.
TEST(Rasterizer, ScaledSmoothDrawsMixTheFourNearestTexels) {
    Random::seed(5);
    constexpr int kTw = 4, kTh = 4, kW = 8, kH = 6;
    std::vector<uint8_t> texels(kTw * kTh * 4);
    for (uint8_t& b : texels)
        b = uint8_t(Random::random32());
    for (int i = 3; i < kTw * kTh * 4; i += 4)
        texels[i] = 255;
    const RasterTexture tex{texels.data(), kTw, kTh, true, true};
    Canvas c = blankCanvas(kW, kH);
    fillRect(c, 0, 0, kW, kH, kWhite, BlendFunc::disable(), {}, &tex, kTw, kTh);
    // Adding 2^20 texels keeps the fixed-point values positive even left of the first texel
    // centre, so llround rounds every half the same way. It is taken off again after the shift.
    constexpr int64_t kBias = int64_t(1) << 20;
    auto channel = [&](int x, int y, int k) {
        x = std::clamp(x, 0, kTw - 1);
        y = std::clamp(y, 0, kTh - 1);
        return unsigned(texels[(y * kTw + x) * 4 + k]);
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // At x = 0, u is 0.5 * 4 / 8 = 0.25, and taking off half a texel (32768 in 16.16)
            // gives -0.25: x0 is -1 and wx is 0.75 * 256 = 192. Both columns clamp to 0, so the
            // edge texel is not mixed across. At x = 1 the position is 0.25, so x0 is 0 and wx is
            // 64.
            const double u = (x + 0.5) * kTw / kW, v = (y + 0.5) * kTh / kH;
            const int64_t uu = std::llround((u + double(kBias)) * 65536.0) - 32768;
            const int64_t vv = std::llround((v + double(kBias)) * 65536.0) - 32768;
            const int x0 = int((uu >> 16) - kBias), y0 = int((vv >> 16) - kBias);
            const unsigned wx = unsigned((uu >> 8) & 0xFF), wy = unsigned((vv >> 8) & 0xFF);
            // Only w11 is truncated; the others are derived from it, so the four always sum to
            // 256. With wx = 64 and wy = 128: w11 = 32, w10 = 32, w01 = 96 and w00 = 96.
            const unsigned w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11;
            const unsigned w00 = 256 - wx - wy + w11;
            uint32_t expected = 0;
            for (int k = 0; k < 4; ++k) {
                // The weighted sum is at most 255 * 256, so the shift below brings it back to a
                // byte, dropping the fraction rather than rounding.
                const unsigned sum = channel(x0, y0, k) * w00 + channel(x0 + 1, y0, k) * w10 +
                                     channel(x0, y0 + 1, k) * w01 +
                                     channel(x0 + 1, y0 + 1, k) * w11;
                expected |= (sum >> 8) << (8 * k);
            }
            ASSERT_EQ(c.pixels[y * kW + x], expected) << "pixel " << x << "," << y;
        }
}

struct MaskCase {
    const char* name;
    ColorMask mask;
    Color4B expected;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ChannelMask, KeepsTheForbiddenChannels) {
    // The channels differ from one another and from the source's, so one kept or written by
    // mistake shows. The source is opaque, so a permitted channel simply becomes the source's.
    Canvas c = blankCanvas(2, 2, {10, 20, 30, 40});
    fillRect(c, 0, 0, 2, 2, {200, 100, 50, 255}, BlendFunc::alphaNonPremultiplied(),
             GetParam().mask);
    EXPECT_EQ(c.at(0, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ChannelMask,
    ::testing::Values(MaskCase{"red and alpha", {true, false, false, true}, {200, 20, 30, 255}},
                      MaskCase{"green and alpha", {false, true, false, true}, {10, 100, 30, 255}},
                      MaskCase{"blue only", {false, false, true, false}, {10, 20, 50, 40}},
                      MaskCase{"nothing", {false, false, false, false}, {10, 20, 30, 40}},
                      MaskCase{"everything", {}, {200, 100, 50, 255}}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Rasterizer, OneToOneDrawsReproduceTheTexelsEvenWhenSmooth) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 16; ++i)
        texels.insert(texels.end(), {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), 255});
    const RasterTexture tex{texels.data(), 4, 4, true};
    Canvas c = blankCanvas(6, 6);
    // Pixel 1 has its centre at 1.5, which is u = 0.5, the centre of texel 0. The filter's
    // fractions are therefore zero and one texel gets the full weight, at each of the 16 pixels.
    fillRect(c, 1, 1, 5, 5, kWhite, BlendFunc::alphaNonPremultiplied(), {}, &tex, 4, 4);
    for (int i = 0; i < 16; ++i) {
        const Color4B got = c.at(1 + i % 4, 1 + i / 4);
        EXPECT_EQ(got, Color4B(uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), 255)) << i;
    }
}

TEST(Rasterizer, MagnifiedTexturesFilterByTheirSetting) {
    const uint8_t texels[] = {0, 0, 0, 255, 255, 255, 255, 255};  // black, white
    // Pixel centres fall at u = 0.25, 0.75, 1.25 and 1.75. Unsmoothed, they pick texels 0, 0, 1,
    // 1. Smoothed, the outer two clamp to one texel, and the inner two take a quarter and three
    // quarters of white: 255 * 64 / 256 = 63 and 255 * 192 / 256 = 191, fractions dropped.
    struct {
        bool smooth;
        uint8_t expected[4];
    } cases[] = {{false, {0, 0, 255, 255}}, {true, {0, 63, 191, 255}}};
    for (const auto& k : cases) {
        const RasterTexture tex{texels, 2, 1, k.smooth};
        Canvas c = blankCanvas(4, 1);
        fillRect(c, 0, 0, 4, 1, kWhite, BlendFunc::disable(), {}, &tex, 2, 1);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.at(x, 0).r, k.expected[x]) << "smooth " << k.smooth << " x " << x;
    }
}

// Filtering a plain texture gives its colour everywhere, edges and clamping included: the
// filter weights always sum to one and no sample strays outside the texture.
TEST(Rasterizer, TurnedAndScaledDrawsOfAPlainTextureStayPlain) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 5 * 3; ++i)
        texels.insert(texels.end(), {200, 100, 50, 255});
    const Color4B plain{200, 100, 50, 255};
    for (bool smooth : {true, false}) {
        const RasterTexture tex{texels.data(), 5, 3, smooth};
        for (float angle : {0.1f, 0.7f, 1.3f, 2.9f, 4.4f}) {
            for (float scale : {0.37f, 1.0f, 3.3f}) {
                // The corners lie about 5.83 from the centre; at scale 3.3 that is 19.2, within
                // the 20 pixels to the canvas edge. Nothing is clipped, so the covered count can
                // be compared with the full area.
                Canvas c = blankCanvas(40, 40);
                const float cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
                auto corner = [&](float x, float y, float u, float v) {
                    return RasterVertex{20 + x * cs - y * sn, 20 + x * sn + y * cs, u, v, kWhite};
                };
                const RasterVertex tl = corner(-5, -3, 0, 0), tr = corner(5, -3, 5, 0);
                const RasterVertex bl = corner(-5, 3, 0, 3), br = corner(5, 3, 5, 3);
                rasterizeTriangle(c, tl, tr, bl, &tex, BlendFunc::alphaNonPremultiplied(), {});
                rasterizeTriangle(c, bl, tr, br, &tex, BlendFunc::alphaNonPremultiplied(), {});
                int covered = 0;
                for (uint32_t p : c.pixels) {
                    const Color4B got = unpackRGBA(p);
                    ASSERT_TRUE(got == kBlack || got == plain)
                        << "angle " << angle << " scale " << scale << " smooth " << smooth;
                    covered += got == plain;
                }
                // The error comes from the border, which grows with scale and not with its square,
                // and so does the tolerance: about 653 pixels, give or take 30, at scale 3.3.
                EXPECT_NEAR(covered, 10 * 6 * scale * scale, 4 + 8 * scale);
            }
        }
    }
}

TEST(Rasterizer, VertexColoursMultiplyAndBlendAcrossTheTriangle) {
    Canvas c = blankCanvas(16, 1);
    // Red rises by about 16 a pixel, so it must increase at each step even after rounding. The
    // shared diagonal crosses the row's centre line at x = 8, so pixels 0 to 7 come from one
    // triangle and 8 to 15 from the other, and the ramp must run on across the seam.
    const RasterVertex a{0, 0, 0, 0, {0, 0, 0, 255}}, b{16, 0, 0, 0, {255, 0, 0, 255}};
    const RasterVertex a2{0, 1, 0, 0, {0, 0, 0, 255}}, b2{16, 1, 0, 0, {255, 0, 0, 255}};
    rasterizeTriangle(c, a, b, a2, nullptr, BlendFunc::disable(), {});
    rasterizeTriangle(c, a2, b, b2, nullptr, BlendFunc::disable(), {});
    for (int x = 1; x < 16; ++x)
        EXPECT_GT(c.at(x, 0).r, c.at(x - 1, 0).r) << x;
    EXPECT_NEAR(c.at(8, 0).r, 255 * 8.5 / 16, 1);
}

TEST(Rasterizer, BadGeometryDrawsNothingAndNeverCrashes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The fourth triangle is finite, but products of its coordinates reach 1e60, past a float's
    // range. The last has sound positions and only one texture coordinate that is not a number,
    // yet must be dropped whole. The texel is white, so any pixel drawn would show against black.
    const RasterVertex cases[][3] = {
        {{nan, 0, 0, 0, kWhite}, {4, 0, 0, 0, kWhite}, {0, 4, 0, 0, kWhite}},
        {{0, 0, 0, 0, kWhite}, {inf, 0, 0, 0, kWhite}, {0, 4, 0, 0, kWhite}},
        {{0, 0, 0, 0, kWhite}, {4, 4, 0, 0, kWhite}, {8, 8, 0, 0, kWhite}},  // no area
        {{1e30f, 1e30f, 0, 0, kWhite}, {2e30f, 1e30f, 0, 0, kWhite}, {1e30f, 2e30f, 0, 0, kWhite}},
        {{0, 0, nan, 0, kWhite}, {4, 0, 1, 0, kWhite}, {0, 4, 0, 1, kWhite}},
    };
    const uint8_t texel[] = {255, 255, 255, 255};
    const RasterTexture tex{texel, 1, 1, true};
    for (const auto& t : cases) {
        Canvas c = blankCanvas(8, 8);
        rasterizeTriangle(c, t[0], t[1], t[2], &tex, BlendFunc::alphaNonPremultiplied(), {});
        for (uint32_t p : c.pixels)
            ASSERT_EQ(unpackRGBA(p), kBlack);
    }
    // Huge but finite triangles covering the canvas draw it whole.
    Canvas c = blankCanvas(8, 8);
    rasterizeTriangle(c, {-1e9f, -1e9f, 0, 0, kWhite}, {1e9f, -1e9f, 0, 0, kWhite},
                      {0, 1e9f, 0, 0, kWhite}, nullptr, BlendFunc::alphaNonPremultiplied(), {});
    EXPECT_EQ(c.at(4, 4), kWhite);
}

// Bands drawn on several threads give the very same pixels as one pass.
TEST(SoftwareRenderer, ParallelBandsMatchOnePass) {
    std::vector<uint8_t> texels(32 * 32 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 37 % 251);
    auto tex = Texture::createFromPixels(32, 32, texels, "noise");
    auto drawScene = [&](bool parallel) {
        SoftwareRenderer r(300, 400);
        r.setParallel(parallel);
        r.beginFrame();
        // Seeded inside the lambda, so both calls build the same 60 quads.
        Random::seed(3);
        for (int i = 0; i < 60; ++i) {
            auto coord = [] { return static_cast<float>(Random::unit() * 420 - 60); };
            Vec2 q[4] = {
                {coord(), coord()}, {coord(), coord()}, {coord(), coord()}, {coord(), coord()}};
            auto byte = [] { return static_cast<uint8_t>(Random::random32()); };
            const Color4B col{byte(), byte(), byte(), byte()};
            // Texture, blend function and last argument change with periods 2, 3 and 4, so the
            // pattern repeats every 12 quads, five times in all. Overlapping translucent quads
            // make the result depend on their order, which each band has to keep.
            r.addQuad(i % 2 ? tex.get() : nullptr, q, 0, 0, 1, 1, col,
                      i % 3 ? BlendFunc::alphaNonPremultiplied() : BlendFunc::additive(), {},
                      static_cast<float>(i % 4));
        }
        r.endFrame();
        return r.canvas().pixels;
    };
    EXPECT_EQ(drawScene(true), drawScene(false));
}

}  // namespace

namespace {

// A white mask drawn (Zero, SrcAlpha) leaves out the pixels its opaque runs could not change:
// whatever its scale, place, flip and filter, the canvas is the one drawn without the runs.
TEST(Rasterizer, AMasksOpaqueRunsLeaveThePixelsAsDrawnWithoutThem) {
    Random::seed(5);
    constexpr int kT = 32;
    std::vector<uint8_t> disc(kT * kT * 4, 255);
    std::vector<int32_t> runs(kT * 2);
    for (int y = 0; y < kT; ++y) {
        // Each row has two numbers, the first opaque column and the one past the last; 0, 0 stands
        // for none. Row 5 has no texel closer than 10 to the centre and stays so, row 16 gets 6
        // and 26.
        runs[y * 2] = runs[y * 2 + 1] = 0;
        for (int x = 0; x < kT; ++x) {
            const float r = std::hypot(x + 0.5f - kT / 2.0f, y + 0.5f - kT / 2.0f);
            // Opaque within 10 texels of the centre, clear beyond 15, falling in a line between:
            // at 12, 255 * 3 / 5 = 153.
            const uint8_t a = r < 10 ? 255 : r > 15 ? 0 : uint8_t(255 * (15 - r) / 5);
            disc[(y * kT + x) * 4 + 3] = a;
        }
        // The longest run of alpha 255 (a disc has one).
        for (int x = 0, from = -1; x <= kT; ++x) {
            // The loop goes one step past the row, where x == kT counts as not opaque and closes a
            // run reaching the edge; testing x < kT first keeps the lookup within the row.
            const bool opaque = x < kT && disc[(y * kT + x) * 4 + 3] == 255;
            if (opaque && from < 0) from = x;
            if (!opaque && from >= 0) {
                if (x - from > runs[y * 2 + 1] - runs[y * 2]) {
                    runs[y * 2] = from;
                    runs[y * 2 + 1] = x;
                }
                from = -1;
            }
        }
    }
    const BlendFunc mask{BlendFactor::Zero, BlendFactor::SrcAlpha};
    struct Place {
        float x0, y0, x1, y1;
    };
    // The first is drawn one to one. The fourth has its ends swapped, which flips the texture on
    // both axes. The last is 500 by 410, far larger than the canvas, so runs have to be cut at its
    // edges.
    const Place places[] = {{0, 0, 32, 32},
                            {-7.3f, 3.1f, 90.6f, 77.2f},
                            {10, -40, 130, 80},
                            {95.5f, 70.25f, -20.75f, -30.5f},
                            {1.5f, 2.5f, 64.5f, 65.5f},
                            {-200, -150, 300, 260}};
    // With smoothing, a pixel near a run's end also mixes in a translucent texel, so it changes
    // the target and still has to be drawn.
    for (bool smooth : {true, false})
        for (const Place& at : places) {
            Canvas with = blankCanvas(100, 90);
            for (uint32_t& px : with.pixels)
                px = Random::random32();
            // Both canvases start from the same random pixels and the textures differ only in
            // opaqueRuns, so any difference comes from the runs.
            Canvas without = with;
            const RasterTexture plain{disc.data(), kT, kT, smooth, false};
            RasterTexture known = plain;
            known.opaqueRuns = runs.data();
            fillRect(with, at.x0, at.y0, at.x1, at.y1, kWhite, mask, {}, &known, kT, kT);
            fillRect(without, at.x0, at.y0, at.x1, at.y1, kWhite, mask, {}, &plain, kT, kT);
            ASSERT_EQ(with.pixels, without.pixels) << at.x0 << "," << at.y0 << " smooth " << smooth;
        }
}

}  // namespace
