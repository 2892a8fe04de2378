/*
 * Draws quads through the SDL renderer and reads the pixels back, mostly on a plain memory surface
 * and once in a hidden window. One scene also goes through the software renderer, whose picture
 * serves as the reference. Other tests look at when a texture is uploaded again, at a quad larger
 * than the canvas, and at a window with more pixels than logical units. Frames run beginFrame,
 * addQuad, endFrame and then capture. An SdlRenderer has to be gone before the SDL renderer or
 * window under it is destroyed, which is why some tests hold it in an inner block.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "engine/render/sdl/CanvasPresenter.h"
#include "engine/render/sdl/SdlVideo.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "support/Pictures.h"

using namespace engine;
using testing_support::Palette;
using testing_support::picturesMatch;

namespace {

const Palette kPalette = {{'.', {0, 0, 0, 255}}};

// An SDL software renderer on a surface: the SDL path without a display.
struct SurfaceTarget {
    // Members are initialised in the order they are declared, so the surface has to come before
    // the renderer made from it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ~SurfaceTarget() {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// Alpha rises by row through 60, 120, 180 and 240, and red by column from 0 to 180, so a swapped
// axis or a shifted texel changes the picture.
Ptr<Texture> gradient(bool premultiplied) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t a = static_cast<uint8_t>(60 + 60 * y);
            uint8_t r = static_cast<uint8_t>(60 * x), g = 200, b = 90;
            // Colours are scaled by alpha and rounded down: in the first row green becomes 200 *
            // 60 / 255 = 47.
            if (premultiplied) {
                r = static_cast<uint8_t>(r * a / 255), g = static_cast<uint8_t>(g * a / 255),
                b = static_cast<uint8_t>(b * a / 255);
            }
            px.insert(px.end(), {r, g, b, a});
        }
    auto t = Texture::createFromPixels(4, 4, px, "gradient", premultiplied);
    // Nearest-texel sampling keeps differences in how the two backends interpolate out of the
    // comparison.
    t->setSmooth(false);
    return t;
}

// Whole-pixel quads, so both backends cover the same pixels and sample the same texels.
void drawScene(RenderQueue& r, const Texture* straight, const Texture* premultiplied) {
    const auto quad = [&](const Texture* t, float x, float y, float s, Color4B c, BlendFunc b,
                          ColorMask m = {}) {
        // Corners go bottom left, bottom right, top left, top right, with y up.
        const Vec2 q[4] = {{x, y}, {x + s, y}, {x, y + s}, {x + s, y + s}};
        r.addQuad(t, q, 0, 0, 1, 1, c, b, m, 0);
    };
    // Covers the whole canvas without blending, so the later quads blend onto the same known
    // colour in both backends.
    quad(nullptr, 0, 0, 16, {30, 60, 90, 255}, BlendFunc::disable());
    quad(nullptr, 2, 2, 8, {255, 0, 0, 128}, BlendFunc::alphaNonPremultiplied());
    quad(straight, 8, 8, 4, {255, 255, 255, 200}, BlendFunc::alphaNonPremultiplied());
    quad(premultiplied, 4, 8, 4, {200, 200, 200, 200}, BlendFunc::alphaPremultiplied());
    quad(straight, 10, 2, 4, {255, 255, 255, 255}, BlendFunc::additive());
    // This quad and the next reach above the canvas, 12 + 8 = 20, and are cut at 16. They share
    // columns 4 to 7, where one writes red and the other green while the backdrop's blue stays:
    // (255, 255, 90).
    quad(nullptr, 0, 12, 8, {255, 255, 255, 255}, BlendFunc::disable(), {true, false, false, true});
    quad(nullptr, 4, 12, 8, {255, 255, 255, 255}, BlendFunc::disable(), {false, true, false, true});
}

// SDL rounds its blending its own way: the pictures agree within a few steps per channel.
TEST(SdlRenderer, DrawsWhatTheSoftwareRendererDraws) {
    auto straight = gradient(false), premultiplied = gradient(true);
    SoftwareRenderer reference(16, 16);
    reference.beginFrame();
    drawScene(reference, straight.get(), premultiplied.get());
    reference.endFrame();

    SurfaceTarget target;
    ASSERT_TRUE(target.sdl) << SDL_GetError();
    SdlRenderer sdl(target.sdl, Size(16, 16));
    sdl.beginFrame();
    drawScene(sdl, straight.get(), premultiplied.get());
    sdl.endFrame();
    Image got = sdl.capture();
    for (size_t i = 3; i < got.rgba.size(); i += 4)
        got.rgba[i] = 255;  // the window's alpha is not part of the picture
    Image want = reference.capture();
    for (size_t i = 3; i < want.rgba.size(); i += 4)
        want.rgba[i] = 255;
    EXPECT_TRUE(picturesMatch(got, want, "sdl_vs_software", kPalette, 3));
}

TEST(SdlRenderer, UploadsATextureOnceAndAgainWhenItChanges) {
    SurfaceTarget target;
    SdlRenderer sdl(target.sdl, Size(16, 16));
    auto tex = Texture::createFromPixels(1, 1, {255, 0, 0, 255}, "one");
    // Draws one full-canvas frame and returns a pixel as 0xRRGGBBAA. tex is captured by reference,
    // so a later call draws its new pixels.
    auto frame = [&] {
        sdl.beginFrame();
        const Vec2 q[4] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
        sdl.addQuad(tex.get(), q, 0, 0, 1, 1, {255, 255, 255, 255}, BlendFunc::disable(), {}, 0);
        sdl.endFrame();
        return sdl.capture().pixelAt(5, 5);
    };
    EXPECT_EQ(frame(), 0xFF0000FFu);
    EXPECT_EQ(frame(), 0xFF0000FFu);
    EXPECT_EQ(sdl.uploadedTextureCount(), 1u);
    tex->setPixels({0, 0, 255, 255});
    EXPECT_EQ(frame(), 0x0000FFFFu);
    // Still one although the frame turned blue: the new pixels took the place of the old ones
    // instead of adding a second texture.
    EXPECT_EQ(sdl.uploadedTextureCount(), 1u);
}

// SDL's own software triangles overflow on a window-sized textured quad (SDL 2.26 crashes on
// it); the renderer cuts such triangles before SDL sees them.
TEST(SdlRenderer, DrawsAFullWindowBackgroundOnSdlsSoftwareRenderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint8_t> px(1024 * 768 * 4);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * 1024 + x) * 4];
            // Red and green encode the position, so a pixel of the result tells which texel it
            // came from: x = 512 gives 128, and y = 384 gives 128.
            p[0] = static_cast<uint8_t>(x / 4), p[1] = static_cast<uint8_t>(y / 3), p[2] = 7,
            p[3] = 255;
        }
    auto background = Texture::createFromPixels(1024, 768, px, "background");
    {
        // The block ends this renderer before the SDL renderer under it is destroyed.
        SdlRenderer sdl(soft);
        sdl.beginFrame();
        // Turned a hair, so that SDL cannot treat it as a plain rectangle copy.
        const Vec2 q[4] = {{-2, 0}, {1024, -2}, {0, 770}, {1026, 768}};
        sdl.addQuad(background.get(), q, 0, 0, 1, 1, {255, 255, 255, 255},
                    BlendFunc::alphaNonPremultiplied(), {}, 0);
        sdl.endFrame();
        const Image img = sdl.capture();
        for (const auto& [x, y] : {std::pair{10, 10}, {1013, 757}, {512, 384}, {100, 700}}) {
            const uint32_t p = img.pixelAt(x, y);
            // The turn moves a texel by about two pixels at most, which is less than one step of x
            // / 4 or y / 3; the tolerance of 2 leaves room for that and for rounding.
            EXPECT_NEAR(int(p >> 24), x / 4, 2) << x << "," << y;
            EXPECT_NEAR(int((p >> 16) & 0xFF), y / 3, 2) << x << "," << y;
        }
    }
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
}

TEST(SdlRenderer, RunsInAWindowWithoutADisplay) {
    ASSERT_TRUE(initHeadlessVideo());
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // 32x24 logical units on a 64x48 window make each unit two pixels wide and high.
        SdlRenderer sdl(window, Size(32, 24));
        ASSERT_TRUE(sdl.isValid());
        sdl.beginFrame();
        const Vec2 q[4] = {{0, 0}, {16, 0}, {0, 12}, {16, 12}};  // the bottom-left quarter
        sdl.addQuad(nullptr, q, 0, 0, 1, 1, {0, 255, 0, 255}, BlendFunc::disable(), {}, 0);
        sdl.endFrame();
        const Image img = sdl.capture();
        ASSERT_EQ(img.width, 64);
        // Captured pixels are window pixels with y down, so the quad covers x below 32 and y from
        // 24. (10, 40) lies inside it and (40, 10) outside; the shift drops alpha.
        EXPECT_EQ(img.pixelAt(10, 40) >> 8, 0x00FF00u);
        EXPECT_EQ(img.pixelAt(40, 10) >> 8, 0u);
        // Comes after the capture, because SDL does not keep the back buffer's contents past a
        // present.
        sdl.present();

        Canvas canvas;
        canvas.resize(8, 8);
        canvas.fill({1, 2, 3, 255});
        // Borrows the SDL renderer of sdl; declared later, it is destroyed first.
        CanvasPresenter presenter(sdl.sdlRenderer());
        EXPECT_TRUE(presenter.present(canvas));
    }
    SDL_DestroyWindow(window);
}

}  // namespace
