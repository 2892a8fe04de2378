// Rendering costs: a full software frame, the pixel-collision recipe, and label re-layout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/media/Label.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/render/software/Rasterizer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A picture with a soft round edge (alpha falls off to the rim), or an opaque one.
Ptr<Texture> makeTexture(int w, int h, bool round) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 128;
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2;
            p[3] = round ? static_cast<uint8_t>(d >= 1 ? 0 : (1 - d) * 255) : 255;
        }
    return Texture::createFromPixels(w, h, std::move(px), "bench");
}

// Arguments: transformed (rotated and scaled) or not, parallel bands or one thread.
void BM_SoftwareFrame(benchmark::State& state) {
    const bool transformed = state.range(0) != 0;
    testing_support::Harness h;
    auto scene = Scene::create();
    auto background = Sprite::createWithTexture(makeTexture(1024, 768, false));
    background->setPosition(512, 384);
    scene->addChild(background);
    auto ball = makeTexture(128, 128, true);
    for (int i = 0; i < 200; ++i) {
        auto s = Sprite::createWithTexture(ball);
        s->setPosition(static_cast<float>((i * 137) % 1024), static_cast<float>((i * 71) % 768));
        if (transformed) {
            s->setRotation(static_cast<float>(i * 17 % 360));
            s->setScale(0.5f + static_cast<float>(i % 5) * 0.1f);
        } else {
            s->setScale(0.5f + static_cast<float>(i % 5) * 0.1f > 0.7f ? 1.0f : 0.5f);
        }
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(s);
    }
    SoftwareRenderer renderer(1024, 768);
    renderer.setParallel(state.range(1) != 0);
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(renderer, VisitState{});
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.canvas().pixels.data());
    }
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgNames({"transformed", "parallel"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Texels for the rasterizer's own benchmarks: an opaque picture, a layer that is clear above a
// wavy horizon and opaque below it (soft at the edge), and a disc with a soft rim.
enum class Layer { Opaque, Horizon, Disc };
std::vector<uint8_t> layerTexels(Layer kind, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            float a = 255;
            if (kind == Layer::Horizon) {
                const float horizon = h * (0.5f + 0.05f * std::sin(static_cast<float>(x) / 60));
                a = std::clamp((static_cast<float>(y) - horizon) * 64, 0.0f, 255.0f);
            } else if (kind == Layer::Disc) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                a = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 2 * w, 0.0f, 255.0f);
            }
            p[3] = static_cast<uint8_t>(a);
        }
    return px;
}

// One quad straight into a 1024 x 768 canvas, the draws that fill most of a frame. Arguments:
// the case (below).
//   0 opaque picture 1:1             1 horizon layer 1:1 ("over")
//   2 opaque picture stretched 1.008  3 horizon layer at 0.8 across ("over")
//   4 disc mask at scale 6 (canvas times the mask's alpha)   5 black rectangle
void BM_RasterQuad(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    constexpr int W = 1024, H = 768;
    Canvas canvas;
    canvas.resize(W, H);
    canvas.fill({90, 120, 200, 255});
    const bool disc = kind == 4;
    const int tw = disc ? 128 : W, th = disc ? 128 : H;
    const std::vector<uint8_t> texels = layerTexels(
        disc ? Layer::Disc : (kind == 0 || kind == 2 ? Layer::Opaque : Layer::Horizon), tw, th);
    RasterTexture texture{texels.data(), tw, th, true, kind == 0 || kind == 2};
    float x0 = 0, y0 = 0, x1 = W, y1 = H;
    BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    if (kind == 2) {
        x0 = -4.1f;
        x1 = W + 4.1f;
    } else if (kind == 3) {
        x0 = W * 0.1f;
        x1 = W * 0.9f;
    } else if (kind == 4) {
        x0 = W / 2.0f - 64 * 6;
        x1 = W / 2.0f + 64 * 6;
        y0 = H / 2.0f - 64 * 6;
        y1 = H / 2.0f + 64 * 6;
        blend = {BlendFactor::Zero, BlendFactor::SrcAlpha};
    } else if (kind == 5) {
        x0 = 300;
        blend = BlendFunc::disable();
    }
    const Color4B white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const Color4B tint = kind == 5 ? black : white;
    const auto fw = static_cast<float>(tw), fh = static_cast<float>(th);
    const RasterVertex a{x0, y0, 0, 0, tint}, b{x1, y0, fw, 0, tint}, c{x0, y1, 0, fh, tint},
        d{x1, y1, fw, fh, tint};
    const RasterTexture* t = kind == 5 ? nullptr : &texture;
    for (auto _ : state) {
        rasterizeTriangle(canvas, a, b, c, t, blend, ColorMask{});
        rasterizeTriangle(canvas, b, d, c, t, blend, ColorMask{});
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_RasterQuad)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// One pond tap: two sprites into a window-sized target through channel masks, and a read of
// their overlap.
void BM_PixelCollision(benchmark::State& state) {
    testing_support::Harness h;
    auto probe = Sprite::createWithTexture(makeTexture(32, 32, true));
    auto pond = Sprite::createWithTexture(makeTexture(1024, 768, true));
    probe->setPosition(500, 400);
    pond->setPosition(512, 384);
    auto rt = RenderTexture::create(1024, 768);
    for (auto _ : state) {
        rt->beginWithClear({0, 0, 0, 0});
        rt->setColorMask({true, false, false, true});
        rt->render(probe);
        rt->setColorMask({false, true, false, true});
        rt->render(pond);
        rt->setColorMask({});
        benchmark::DoNotOptimize(rt->readPixels(484, 384, 32, 32));
        rt->end();
    }
}
BENCHMARK(BM_PixelCollision)->Unit(benchmark::kMillisecond)->UseRealTime();

// Making a window-sized target, as a scene that tests taps pixel by pixel makes it, and
// letting it go again (so each one gets fresh memory, as each scene does).
void BM_RenderTextureMake(benchmark::State& state) {
    testing_support::Harness h;
    for (auto _ : state) {
        auto rt = RenderTexture::create(1024, 768);
        benchmark::DoNotOptimize(rt.get());
    }
}
BENCHMARK(BM_RenderTextureMake)->Unit(benchmark::kMillisecond)->UseRealTime();

// A caption changing its text: layout plus the glyphs drawn at the next frame.
void BM_CaptionChange(benchmark::State& state) {
    testing_support::Harness h;
    auto label = Label::createWithSystemFont("", "Arial", 30, {600, 120});
    const char* lines[] = {"Now we dig a small hole in the soil for the seed.",
                           "Let us water the seed so that it can grow into a plant."};
    int i = 0;
    for (auto _ : state) {
        label->setString(lines[i++ % 2]);
        benchmark::DoNotOptimize(label->getTexture());
    }
}
BENCHMARK(BM_CaptionChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
