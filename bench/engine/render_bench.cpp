#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {

Ptr<Texture> makeTexture(int w, int h, bool alpha) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 128;
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2;
            p[3] = alpha ? static_cast<uint8_t>(d >= 1 ? 0 : (1 - d) * 255) : 255;
        }
    return Texture::createFromPixels(w, h, std::move(px), "bench");
}

void BM_RawQuads(benchmark::State& state) {
    SoftwareRenderer r(1024, 768);
    auto bg = makeTexture(1024, 768, false);
    auto sp = makeTexture(128, 128, true);
    for (auto _ : state) {
        r.beginFrame();
        Vec2 c[4] = {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}};
        r.addQuad(bg.get(), c, 0, 0, 1, 1, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(),
                  {}, 0);
        for (int i = 0; i < 200; ++i) {
            const float cx = static_cast<float>((i * 137) % 1024),
                        cy = static_cast<float>((i * 71) % 768);
            const float a = i * 0.3f, s = 0.5f + (i % 5) * 0.1f;
            const float cs = std::cos(a) * 64 * s, sn = std::sin(a) * 64 * s;
            Vec2 q[4] = {{cx - cs + sn, cy - sn - cs},
                         {cx + cs + sn, cy + sn - cs},
                         {cx - cs - sn, cy - sn + cs},
                         {cx + cs - sn, cy + sn + cs}};
            r.addQuad(sp.get(), q, 0, 0, 1, 1, {255, 255, 255, static_cast<uint8_t>(128 + i % 128)},
                      BlendFunc::alphaNonPremultiplied(), {}, 0);
        }
        r.endFrame();
        benchmark::DoNotOptimize(r.canvas().pixels.data());
    }
}
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_Variant(benchmark::State& state) {
    SoftwareRenderer r(1024, 768);
    auto sp = makeTexture(128, 128, true);
    sp->setSmooth(state.range(0) != 0);

    for (auto _ : state) {
        r.beginFrame();
        for (int i = 0; i < 200; ++i) {
            const float cx = static_cast<float>((i * 137) % 1024),
                        cy = static_cast<float>((i * 71) % 768);
            const float a = state.range(1) ? i * 0.3f : 0, s = 0.5f + (i % 5) * 0.1f;
            const float cs = std::cos(a) * 64 * s, sn = std::sin(a) * 64 * s;
            Vec2 q[4] = {{cx - cs + sn, cy - sn - cs},
                         {cx + cs + sn, cy + sn - cs},
                         {cx - cs - sn, cy - sn + cs},
                         {cx + cs - sn, cy + sn + cs}};
            r.addQuad(sp.get(), q, 0, 0, 1, 1, {255, 255, 255, 255},
                      BlendFunc::alphaNonPremultiplied(), {}, 0);
        }
        r.endFrame();
    }
}
BENCHMARK(BM_Variant)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
