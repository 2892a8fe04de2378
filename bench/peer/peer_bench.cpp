// Our half of the side-by-side run against LÖVE (bench/peer/run, main.lua beside it).
//
// The workload, the same on both sides: N sprites of 32 x 32 on a 1024 x 768 stage, each
// moving back and forth along its own path while it grows to 1.5 and back (an ease in-out over
// each leg, a ping-pong forever) and turning at its own speed. Every frame of 1/60 s is
// measured in two phases:
// - update: the director's step, which runs the scheduler and so the action manager;
// - build: the visit of the tree into a render queue and the queue's drawing order (what a
//   backend then rasterises; nothing is rasterised here).
// The two phases alternate as in a real frame, so the update pays for whatever the build
// pushed out of the caches. The counters give both per frame and per sprite.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/media/Sprite.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The per-sprite parameters, derived from the sprite's index exactly as main.lua does.
struct Track {
    float x, y, dx, dy, leg, turn;
};
Track trackOf(int i) {
    return {static_cast<float>(i * 37 % 1024),         static_cast<float>(i * 53 % 768),
            static_cast<float>(i % 11 * 8 - 40),       static_cast<float>(i % 13 * 6 - 36),
            0.5f + static_cast<float>(i % 7) * 0.125f, 45.0f + static_cast<float>(i % 5) * 30.0f};
}

Ptr<Texture> makeTexture() {
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (size_t p = 0; p < rgba.size(); p += 4) {
        rgba[p] = 200;
        rgba[p + 1] = static_cast<uint8_t>(p / 4 % 32 * 8);
        rgba[p + 2] = 90;
        rgba[p + 3] = 255;
    }
    return Texture::createFromPixels(32, 32, std::move(rgba), "peer-square");
}

struct Stage {
    testing_support::Harness harness;
    Ptr<Scene> scene = Scene::create();
    RenderQueue queue;

    explicit Stage(int sprites) {
        harness.director().runWithScene(scene);
        Ptr<Texture> texture = makeTexture();
        for (int i = 0; i < sprites; ++i) {
            const Track t = trackOf(i);
            auto s = Sprite::createWithTexture(texture);
            s->setPosition(t.x, t.y);
            scene->addChild(s);
            auto there = EaseSineInOut::create(
                Spawn::create(MoveBy::create(t.leg, {t.dx, t.dy}), ScaleTo::create(t.leg, 1.5f)));
            auto back = EaseSineInOut::create(
                Spawn::create(MoveBy::create(t.leg, {-t.dx, -t.dy}), ScaleTo::create(t.leg, 1)));
            s->runAction(RepeatForever::create(Sequence::create(there, back)));
            s->runAction(RepeatForever::create(RotateBy::create(1, t.turn)));
        }
        for (int f = 0; f < 10; ++f)  // past the first frames' set-up
            frame();
    }

    // One frame; returns the nanoseconds of the update and of the build.
    std::pair<int64_t, int64_t> frame() {
        const auto t0 = Clock::now();
        harness.director().step(testing_support::Harness::kFrame);
        const auto t1 = Clock::now();
        queue.clearQueue();
        queue.beginFrame();
        scene->visit(queue, VisitState{});
        queue.endFrame();
        benchmark::DoNotOptimize(queue.drawingOrder().data());
        const auto t2 = Clock::now();
        return {std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count(),
                std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count()};
    }
};

void BM_PeerFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    Stage stage(sprites);
    int64_t update = 0, build = 0;
    for (auto _ : state) {
        const auto [u, b] = stage.frame();
        update += u;
        build += b;
    }
    const double frames = static_cast<double>(state.iterations());
    const double n = sprites;
    state.counters["update_us"] = static_cast<double>(update) / frames / 1e3;
    state.counters["build_us"] = static_cast<double>(build) / frames / 1e3;
    state.counters["update_ns_node"] = static_cast<double>(update) / frames / n;
    state.counters["build_ns_node"] = static_cast<double>(build) / frames / n;
    state.counters["ns_node"] = static_cast<double>(update + build) / frames / n;
}

BENCHMARK(BM_PeerFrame)
    ->ArgName("sprites")
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
