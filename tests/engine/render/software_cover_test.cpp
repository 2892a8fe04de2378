// The software renderer skips work that cannot show (the clear and everything below a row that
// later draws cover wholly, clear texel rows drawn "over"): the pixels must be those of drawing
// everything, in order, into a cleared canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/ImageWorker.h"
#include "engine/render/Texture.h"
#include "engine/render/software/Rasterizer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/render/software/TextureRows.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;
// Pixels that no quad touches must end up in this colour. It differs from the black of the copied
// quads, so a missing clear and a black cover cannot be confused.
constexpr Color4B kClear{10, 20, 30, 255};

enum class Rows { Opaque, Random, Bands };

// Random texels; Bands: rows in bands of clear, opaque and translucent ones.
Ptr<Texture> texture(int w, int h, Rows rows) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const uint32_t r = Random::random32();
            p[0] = uint8_t(r);
            p[1] = uint8_t(r >> 8);
            p[2] = uint8_t(r >> 16);
            // Bands are 9 rows high and repeat after 27: rows 0 to 8 are clear, 9 to 17 opaque, 18
            // to 26 random, and row 27 is clear again. Clear rows keep their random colours, so
            // alpha alone marks them as clear.
            const int band = (y / 9) % 3;
            p[3] = rows == Rows::Opaque                ? 255
                   : rows == Rows::Random || band == 2 ? uint8_t(r >> 24)
                   : band == 0                         ? 0
                                                       : 255;
        }
    return Texture::createFromPixels(w, h, std::move(px), "cover");
}

struct Quad {
    Ptr<Texture> texture;  // null: a plain colour
    float x0, y0, x1, y1;  // world rectangle (y up)
    Color4B color;
    BlendFunc blend;
};

// The quads drawn by the renderer, and one by one by the rasterizer over a cleared canvas.
void expectSamePixels(const std::vector<Quad>& quads) {
    SoftwareRenderer renderer(kW, kH);
    renderer.setClearColor(kClear);
    renderer.setParallel(false);
    renderer.beginFrame();
    for (const Quad& q : quads) {
        const Vec2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x0, q.y1}, {q.x1, q.y1}};
        renderer.addQuad(q.texture.get(), corners, 0, 0, 1, 1, q.color, q.blend, ColorMask{}, 0);
    }
    renderer.endFrame();

    Canvas expected;
    expected.resize(kW, kH);
    expected.fill(kClear);
    for (const Quad& q : quads) {
        // The rasterizer takes texture coordinates in texels, not from 0 to 1. Texel row 0 is the
        // top of the picture, so the bottom corners get the full height. The 1 for a plain quad
        // has no effect, as no texture is passed then.
        const float tw = q.texture ? float(q.texture->getPixelsWide()) : 1;
        const float th = q.texture ? float(q.texture->getPixelsHigh()) : 1;
        // As the renderer turns world corners into canvas ones (y down).
        const RasterVertex bl{q.x0, kH - q.y0, 0, th, q.color},
            br{q.x1, kH - q.y0, tw, th, q.color};
        // Canvas rows count down from the top: in a canvas 120 high, a quad from y 10 to 100
        // covers rows 20 to 109.
        const RasterVertex tl{q.x0, kH - q.y1, 0, 0, q.color}, tr{q.x1, kH - q.y1, tw, 0, q.color};
        RasterTexture tex;
        if (q.texture)
            tex = {q.texture->getPixels().data(), q.texture->getPixelsWide(),
                   q.texture->getPixelsHigh(), q.texture->isSmooth(), q.texture->isOpaque()};
        // The two triangles share the edge from br to tl and together make up the rectangle.
        rasterizeTriangle(expected, bl, br, tl, q.texture ? &tex : nullptr, q.blend, ColorMask{});
        rasterizeTriangle(expected, tl, br, tr, q.texture ? &tex : nullptr, q.blend, ColorMask{});
    }
    const Canvas& got = renderer.canvas();
    // The comparison is exact, with no tolerance, and stops at the first differing pixel, reported
    // as column and row from the top.
    for (size_t i = 0; i < got.pixels.size(); ++i)
        ASSERT_EQ(got.pixels[i], expected.pixels[i]) << "pixel " << i % kW << "," << i / kW;
}

// quads is a function, not a ready list, so the textures are made while the test runs, after it
// has set the seed. For the same reason the lambdas of the cases cannot capture anything.
struct CoverCase {
    const char* name;
    std::vector<Quad> (*quads)();
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

// Drawn "over", a quad hides what is below only where its final alpha is 255; a copy replaces the
// pixel whatever its alpha.
const BlendFunc kOver = BlendFunc::alphaNonPremultiplied();
const BlendFunc kCopy = BlendFunc::disable();
constexpr Color4B kWhite{255, 255, 255, 255};

// A translucent picture below everything, which shows wherever the later draws leave a gap.
Quad under() {
    // Reaches past the canvas on all four sides, so no pixel at the border is left without it.
    return {texture(kW, kH, Rows::Random), -3, -2, kW + 3, kH + 2, kWhite, kOver};
}

class Covering : public testing::TestWithParam<CoverCase> {};

TEST_P(Covering, DrawsThePixelsOfDrawingEverything) {
    // The same seed for each case makes its texels independent of which cases ran before, so a
    // failure can be repeated by running that case alone.
    Random::seed(31);
    expectSamePixels(GetParam().quads());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Covering,
    testing::Values(
        CoverCase{"nothing drawn", [] { return std::vector<Quad>{}; }},
        CoverCase{"opaque picture over the whole canvas",
                  [] {
                      // Squeezed from 200x130 texels and starting left of the canvas: a cover need
                      // not match the canvas texel for pixel.
                      return std::vector<Quad>{
                          under(), {texture(200, 130, Rows::Opaque), -1, 0, kW, kH, kWhite, kOver}};
                  }},
        CoverCase{"two copied halves side by side",
                  [] {
                      // Neither half covers a row alone. Together they cover canvas rows 20 to
                      // 109; in rows 110 to 119 only the right one is there, and above row 20
                      // neither. The shared edge at 80.5 runs through the centre of pixel 80,
                      // which one of them has to take. The right half covers despite its alpha of
                      // 90, since it is copied.
                      return std::vector<Quad>{under(),
                                               {nullptr, -9, 10, 80.5f, 100, {0, 0, 0, 255}, kCopy},
                                               {nullptr, 80.5f, 0, 500, 100, {9, 0, 0, 90}, kCopy}};
                  }},
        CoverCase{"copies framing a hole",
                  [] {
                      // The two sides leave columns 40 to 119 open, and the opaque picture on top
                      // closes them for canvas rows above 30. There three draws cover the row
                      // between them; below, the banded layer and the picture under it must still
                      // show through the hole.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Bands), -0.5f, -30, kW + 0.5f, kH + 11, kWhite,
                           kOver},
                          {nullptr, -9, -5, 40.3f, 200, {0, 0, 0, 255}, kCopy},
                          {nullptr, 119.7f, -5, 300, 200, {200, 0, 0, 255}, kCopy},
                          {texture(130, 140, Rows::Opaque), 40.3f, 90, 119.7f, 200, kWhite, kOver}};
                  }},
        CoverCase{"a copied column in the middle",
                  [] {
                      // The column hides pixels 50 to 90 and leaves both sides open, so no row is
                      // covered whole. The layer's alpha of 200 also makes its opaque bands
                      // translucent.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Bands), 0, 0, kW, kH, {255, 255, 255, 200}, kOver},
                          {nullptr, 50.2f, -5, 90.6f, 200, {0, 0, 0, 255}, kCopy}};
                  }},
        CoverCase{"copied sides around a window",
                  [] {
                      // The window spans columns 33 to 101. The small blue quad inside it splits
                      // the opening in two for canvas rows 40 to 79, so a row can have more than
                      // one visible stretch.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Bands), 0, 0, kW, kH, {255, 255, 255, 220}, kOver},
                          {nullptr, -50, -5, 33.2f, 200, {0, 0, 0, 255}, kCopy},
                          {nullptr, 101.7f, -5, 300, 200, {0, 0, 0, 255}, kCopy},
                          {nullptr, 60, 40, 70, 80, {0, 0, 250, 255}, kCopy}};
                  }},
        CoverCase{"a side cover then more on top",
                  [] {
                      // The last quad starts left of the cover's edge at 70 and is translucent. It
                      // must blend onto the green to the right of the edge and onto the first
                      // picture to the left of it.
                      return std::vector<Quad>{
                          under(),
                          {nullptr, 70, -5, 300, 200, {0, 90, 0, 255}, kCopy},
                          {texture(kW, kH, Rows::Random), 30, 10, 150, 100, kWhite, kOver}};
                  }},
        CoverCase{"a cover one pixel short",
                  [] {
                      // Column 159 stays uncovered, so the picture below must show there in every
                      // row.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Opaque), 0, 0, kW - 1, kH, kWhite, kOver}};
                  }},
        CoverCase{
            "a cover faded by its colour",
            [] {
                // The texels are opaque, but the colour's alpha of 254 lets a trace of what is
                // below through, so this must not count as a cover.
                return std::vector<Quad>{
                    under(),
                    {texture(kW, kH, Rows::Opaque), 0, 0, kW, kH, {255, 255, 255, 254}, kOver}};
            }},
        CoverCase{"banded layer one to one",
                  [] {
                      // The second layer sits 7 rows higher, so its bands cross those of the
                      // first: its opaque texel rows 9 to 17 land on canvas rows 2 to 10. The
                      // lowest seven canvas rows get nothing from it.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Bands), 0, 0, kW, kH, kWhite, kOver},
                          {texture(kW, kH, Rows::Bands), 0, 7, kW, kH + 7, kWhite, kOver}};
                  }},
        CoverCase{"banded layer stretched down",
                  [] {
                      // 120 texel rows are spread over 161 units, so band edges fall between
                      // canvas rows and a canvas row no longer stands for one texel row.
                      return std::vector<Quad>{under(),
                                               {texture(kW, kH, Rows::Bands), -0.5f, -30, kW + 0.5f,
                                                kH + 11, kWhite, kOver}};
                  }},
        CoverCase{"banded layer tinted",
                  [] {
                      // The tint changes colours but has alpha 255, so clear rows stay clear and
                      // opaque rows stay opaque.
                      return std::vector<Quad>{
                          under(),
                          {texture(kW, kH, Rows::Bands), 0, 0, kW, kH, {120, 255, 40, 255}, kOver}};
                  }}),
    CaseName());

struct RowCase {
    const char* name;
    std::vector<uint8_t> alphas;
    uint8_t expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class RowClass : public testing::TestWithParam<RowCase> {};

TEST_P(RowClass, TellsClearOpaqueAndMixedRows) {
    const RowCase& c = GetParam();
    std::vector<uint8_t> rgba;
    // The colour is the same in every texel, so the class can depend on alpha alone.
    for (uint8_t a : c.alphas)
        rgba.insert(rgba.end(), {200, 100, 50, a});
    EXPECT_EQ(TextureRows::classify(rgba.data(), static_cast<int>(c.alphas.size())), c.expected);
}

// Makes n alphas of value a, with the one at index at replaced by other. A negative at replaces
// none; otherwise it must be below n.
std::vector<uint8_t> row(int n, uint8_t a, int at = -1, uint8_t other = 0) {
    std::vector<uint8_t> r(static_cast<size_t>(n), a);
    if (at >= 0) r[static_cast<size_t>(at)] = other;
    return r;
}

// A single texel decides: an alpha of 1 at index 36, the last of 37, or of 254 at index 20 of 48
// makes the row mixed. Lengths 5 and 37 leave a remainder for a scan that goes in blocks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowClass,
    testing::Values(RowCase{"clear", row(40, 0), kRowClear},
                    RowCase{"opaque", row(40, 255), kRowOpaque},
                    RowCase{"short opaque", row(5, 255), kRowOpaque},
                    RowCase{"one faint texel last", row(37, 0, 36, 1), kRowMixed},
                    RowCase{"one translucent texel in a step", row(48, 255, 20, 254), kRowMixed},
                    RowCase{"clear and opaque halves", row(32, 0, 31, 255), kRowMixed}),
    CaseName());

}  // namespace

namespace {

// Rows are known at a texture's first frame while the frame's scanning lasts, else at the next
// one; pixels that change are scanned again once they have stayed the same for a while.
TEST(TextureRowCache, ScansNewTexturesSoonAndChangedOnesOnceSettled) {
    TextureRows rows;
    std::vector<Ptr<Texture>> big;
    // Six pictures of 786432 texels are meant to be more than one frame scans, yet at least one
    // must get done. A larger scanning allowance would need more or bigger pictures here.
    for (int i = 0; i < 6; ++i)
        big.push_back(texture(1024, 768, Rows::Bands));
    rows.startFrame();
    int known = 0;
    for (const Ptr<Texture>& t : big)
        known += rows.rowsOf(*t) != nullptr;
    EXPECT_GT(known, 0);
    EXPECT_LT(known, 6);  // the frame's scanning ran out
    // A new frame renews the allowance, and the textures left over from the first must now be
    // answered without exception.
    rows.startFrame();
    for (const Ptr<Texture>& t : big)
        ASSERT_NE(rows.rowsOf(*t), nullptr);
    // Rows 0 and 10 lie in the first and second band: 0 / 9 = 0 is clear, 10 / 9 = 1 is opaque.
    EXPECT_EQ(rows.rowsOf(*big[0])[0], kRowClear);
    EXPECT_EQ(rows.rowsOf(*big[0])[10], kRowOpaque);

    // Row 10 goes from opaque to clear, so an answer left from the old pixels would be noticed.
    std::vector<uint8_t> clear(1024 * 768 * 4, 0);
    ASSERT_TRUE(big[0]->setPixels(clear));
    int frames = 0;
    // One round is one frame. Null means the rows are not known yet, and the limit of 100 ends the
    // test if they never are.
    for (;; ++frames) {
        rows.startFrame();
        if (const uint8_t* r = rows.rowsOf(*big[0])) {
            EXPECT_EQ(r[10], kRowClear);
            break;
        }
        ASSERT_LT(frames, 100);
    }
    // More than five frames passed without an answer, so the changed texture was not scanned again
    // at once.
    EXPECT_GT(frames, 5);
}

}  // namespace

namespace {

// Decoded pictures bring their rows from the decoder: known at their first frame however many
// there are, with nothing scanned.
TEST(TextureRowCache, TakesADecodedPicturesRowsAsTheyCome) {
    std::vector<Ptr<Texture>> decoded;
    // The same number and size as in the scanning test above, where one frame was not enough for
    // them; here the first must answer for all six.
    for (int i = 0; i < 6; ++i) {
        Ptr<Texture> made = texture(1024, 768, Rows::Bands);
        Image image{1024, 768, made->getPixels()};
        std::vector<uint8_t> png;
        std::string reason;
        // PNG is lossless, so the alpha bands reach the decoder unchanged.
        ASSERT_TRUE(encodePng(image, png, reason)) << reason;
        decoded.push_back(
            Texture::createPending(1024, 768, decodeImageInBackground(png), "decoded", nullptr));
    }
    TextureRows rows;
    rows.startFrame();
    for (const Ptr<Texture>& t : decoded) {
        const uint8_t* r = rows.rowsOf(*t);
        ASSERT_NE(r, nullptr);
        // The same pointer, not just equal values: the cache hands out the texture's own array and
        // makes none of its own.
        EXPECT_EQ(r, t->getAlphaRows());
        EXPECT_EQ(r[0], kRowClear);
        EXPECT_EQ(r[10], kRowOpaque);
        EXPECT_EQ(r[20], kRowMixed);
    }
}

}  // namespace

namespace {

// A mask's opaque runs: the longest of each row, found again for new pixels; none for an
// opaque texture (nothing there to tell apart).
TEST(TextureRowCache, FindsTheLongestOpaqueRunOfEveryRow) {
    // Row 0: opaque at 2..4 and 7..15; row 1: clear; row 2: all opaque.
    std::vector<uint8_t> px(16 * 3 * 4, 0);
    // Gives the alpha byte of a texel by reference into px, so the texture gets later edits when
    // px is passed to setPixels.
    auto alpha = [&](int x, int y) -> uint8_t& { return px[(y * 16 + x) * 4 + 3]; };
    for (int x = 2; x < 5; ++x)
        alpha(x, 0) = 255;
    for (int x = 7; x < 16; ++x)
        alpha(x, 0) = 255;
    for (int x = 0; x < 16; ++x)
        alpha(x, 2) = 255;
    Ptr<Texture> t = Texture::createFromPixels(16, 3, px, "mask");
    TextureRows rows;
    rows.startFrame();
    const int32_t* runs = rows.opaqueRunsOf(*t);
    ASSERT_NE(runs, nullptr);
    // Two numbers per row, the start and the end just past the run. Row 0 has runs of 3 and 9
    // texels and reports the longer, 7 to 16; a row without a run gives 0, 0.
    EXPECT_EQ(std::vector<int32_t>(runs, runs + 6), (std::vector<int32_t>{7, 16, 0, 0, 0, 16}));

    alpha(0, 1) = 255;
    ASSERT_TRUE(t->setPixels(px));
    // Unlike the row classes above, the runs of changed pixels are expected at the very next
    // frame. The pointer is fetched again instead of reusing the old one.
    rows.startFrame();
    runs = rows.opaqueRunsOf(*t);
    // Entries 2 and 3 belong to row 1, whose single opaque texel at 0 gives the run 0 to 1.
    EXPECT_EQ(runs[2], 0);
    EXPECT_EQ(runs[3], 1);
    EXPECT_EQ(rows.opaqueRunsOf(*texture(16, 16, Rows::Opaque)), nullptr);
}

}  // namespace
