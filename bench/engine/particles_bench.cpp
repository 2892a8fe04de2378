// Particle systems: one frame of a busy system, and making a burst from its file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Random.h"
#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/data/Base64.h"
#include "engine/data/Compression.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/particles/ParticleSystem.h"
#include "support/PngFile.h"
#include "support/ProcessFolder.h"

namespace {

/// Counts what it is given, like a render queue that only stores the batch.
class CountingRenderer : public engine::Renderer {
  public:
    void addTriangles(const engine::Texture*, std::span<const engine::Vertex> vertices,
                      std::span<const uint16_t>, const engine::BlendFunc&, const engine::ColorMask&,
                      float) override {
        // The total runs on over all frames and is never reset; reading it after the loop keeps
        // the counting from being optimised away.
        vertexCount += vertices.size();
    }
    void addLines(std::span<const engine::Vec2>, const engine::Color4F&, float, float) override {}
    size_t vertexCount = 0;
};

/// A snowfall-like effect that keeps `n` particles alive.
engine::EmitterConfig busyEmitter(int n) {
    // With a mean life of 2 s, a full system of 500 loses about 250 particles a second while the
    // rate offers 500, so maxParticles is the limit that holds, not the emission rate.
    engine::EmitterConfig c;
    c.maxParticles = n;
    c.life = 2;
    c.lifeVar = 0.5f;
    c.emissionRate = static_cast<float>(n);  // refills as fast as particles die
    // Downwards, spread by 40 degrees to either side: -130 to -50.
    c.angle = -90;
    c.angleVar = 40;
    c.speed = 80;
    c.speedVar = 20;
    c.gravity = {10, -30};
    c.tangentialAccelVar = 15;
    c.posVar = {400, 10};
    c.startSize = 10;
    c.startSizeVar = 4;
    c.endSize = 5;
    c.startSpinVar = 180;
    c.endSpinVar = 180;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 0};
    return c;
}

void BM_Particles500UpdateAndDraw(benchmark::State& state) {
    // Declared before the system so that it is destroyed after it.
    engine::EngineContext context;  // random seed 1
    auto system = engine::ParticleSystem::createWithConfig(busyEmitter(500));
    system->setPosition(512, 700);
    system->setScale(1.2f, 0.9f);
    CountingRenderer renderer;
    // 240 steps of 1/60 s make 4 s, longer than the longest life of 2.5 s, so the first particles
    // have died and been replaced before timing starts.
    for (int i = 0; i < 240; ++i)
        system->update(1.0f / 60);  // to the steady state
    for (auto _ : state) {
        system->update(1.0f / 60);
        system->visit(renderer, engine::VisitState{});
    }
    state.counters["particles"] = static_cast<double>(system->getParticleCount());
    // Uses the live count after the last frame for every iteration, which holds because the
    // warm-up has already brought the system to a steady count.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(system->getParticleCount()));
    benchmark::DoNotOptimize(renderer.vertexCount);
    system.reset();
}
BENCHMARK(BM_Particles500UpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_ParticlesCreateFromFile(benchmark::State& state) {
    // A burst file as the scenes make them on every tap: keys plus a gzip-embedded 64x64 image.
    const auto folder = testing_support::freshFolder("particles");
    engine::PlistValue dict = engine::PlistValue::dict();
    dict.set("maxParticles", engine::PlistValue::integer(200));
    dict.set("particleLifespan", engine::PlistValue::real(0.8));
    dict.set("duration", engine::PlistValue::real(0.1));
    dict.set("speed", engine::PlistValue::real(200));
    dict.set("angleVariance", engine::PlistValue::real(180));
    // Packed as PNG, then gzip, then base64, so a reader has to undo the three in reverse order to
    // reach the pixels.
    dict.set("textureImageData",
             engine::PlistValue::string(engine::base64Encode(
                 engine::compressBytes(testing_support::pngFile(64, 64, {255, 230, 120, 255}),
                                       engine::CompressionFormat::Gzip))));
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before any system is created from it.
    std::ofstream(folder / "burst.plist") << engine::writePlist(dict);
    engine::EngineSetup setup;
    // Lets the loop name the file as plain burst.plist, without its folder.
    setup.assetFolders.push_back(folder.string());
    engine::EngineContext context(std::move(setup));
    for (auto _ : state) {
        // The system is released at the end of each turn, so the time covers letting it go as well
        // as making it.
        auto system = engine::ParticleSystem::create("burst.plist");
        benchmark::DoNotOptimize(system->getTexture());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ParticlesCreateFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
