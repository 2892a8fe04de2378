// How a window without a GPU draws: which GL counts as drawn on the CPU, and the stretch that
// shows the rasterizer's canvas at the window's size with the GPU's linear filter.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop/lib/CanvasStretch.h"
#include "desktop/lib/RendererChoice.h"
#include "engine/render/software/Canvas.h"

namespace {

using engine::packRGBA;

TEST(RendererChoice, TellsTheGlThatDrawsOnTheCpu) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SWR (LLVM 12.0.0, AVX2)", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Swrdriver GPU", false},  // a short name counts only as a word of its own
        {"", false},               // not a GL renderer at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::isSoftwareGl(c.renderer), c.software) << c.renderer;
}

std::vector<uint32_t> stretch(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh,
                              bool swap = false, int pitch = 0) {
    std::vector<uint32_t> out(static_cast<size_t>(pitch ? pitch : dw) * dh, 0xDEADBEEFu);
    std::vector<uint32_t> rows;
    desktop::stretchBilinear(src.data(), sw, sh, {out.data(), dw, dh, pitch ? pitch : dw, swap},
                             rows);
    return out;
}

TEST(CanvasStretch, TheSameSizeIsAnExactCopy) {
    const std::vector<uint32_t> src = {packRGBA(1, 2, 3, 4), packRGBA(250, 9, 0, 255),
                                       packRGBA(7, 7, 7, 7), packRGBA(0, 128, 255, 128)};
    EXPECT_EQ(stretch(src, 2, 2, 2, 2), src);
}

TEST(CanvasStretch, MixesNeighboursByTheDistanceOfEachPixelCentre) {
    // Two pixels stretched to four: centres at -0.25, 0.25, 0.75, 1.25 of the source, so the
    // edges repeat and the middle two mix 3:1 and 1:3 (as the GPU's linear filter does).
    const std::vector<uint32_t> src = {packRGBA(0, 0, 0, 0), packRGBA(200, 100, 40, 255)};
    const std::vector<uint32_t> expected = {packRGBA(0, 0, 0, 0), packRGBA(50, 25, 10, 64),
                                            packRGBA(150, 75, 30, 191),
                                            packRGBA(200, 100, 40, 255)};
    EXPECT_EQ(stretch(src, 2, 1, 4, 1), expected);
    // Down the columns the same weights apply.
    EXPECT_EQ(stretch(src, 1, 2, 1, 4), expected);
}

TEST(CanvasStretch, AnEvenColourStaysEvenAtAnySize) {
    const uint32_t colour = packRGBA(255, 17, 128, 255);
    const std::vector<uint32_t> src(6 * 5, colour);
    for (auto [w, h] : {std::pair{7, 3}, {1280, 960}, {1, 1}, {13, 40}})
        for (uint32_t p : stretch(src, 6, 5, w, h))
            ASSERT_EQ(p, colour) << w << " x " << h;
}

TEST(CanvasStretch, SwapsRedAndBlueAndKeepsToTheRowsItIsGiven) {
    const std::vector<uint32_t> src = {packRGBA(10, 20, 30, 40)};
    // Rows of 3 pixels of which 2 are the picture: the third of each row is left alone.
    const std::vector<uint32_t> out = stretch(src, 1, 1, 2, 2, /*swap=*/true, /*pitch=*/3);
    const uint32_t swapped = packRGBA(30, 20, 10, 40);
    EXPECT_EQ(
        out, (std::vector<uint32_t>{swapped, swapped, 0xDEADBEEFu, swapped, swapped, 0xDEADBEEFu}));
}

}  // namespace

namespace {

TEST(CanvasStretch, BandsStretchedApartMakeTheWholePicture) {
    // A picture with no two pixels alike, stretched whole and in uneven bands.
    std::vector<uint32_t> src(9 * 7);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] =
            engine::packRGBA(static_cast<unsigned>(i * 37 % 256),
                             static_cast<unsigned>(i * 11 % 256), static_cast<unsigned>(i), 255);
    const int w = 23, h = 17;
    const std::vector<uint32_t> whole = stretch(src, 9, 7, w, h);
    std::vector<uint32_t> banded(static_cast<size_t>(w) * h, 0);
    const desktop::StretchTarget target{banded.data(), w, h, w, false};
    for (auto [first, end] : {std::pair{0, 5}, {5, 6}, {6, 16}, {16, 40}}) {
        std::vector<uint32_t> rows;  // each band's own scratch, as the presenter's threads have
        desktop::stretchBilinearRows(src.data(), 9, 7, target, first, end, rows);
    }
    EXPECT_EQ(banded, whole);
}

}  // namespace
