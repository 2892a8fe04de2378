// What the garden lesson costs: building the whole scene (about 150 sprites, two skeletons,
// eleven particle systems, two labels) and one 1/60 s frame of its timers and actions (no
// drawing) while the first lines play.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/lessons/Phase1_View1.h"
#include "support/BenchGame.h"

namespace {

void BM_BuildGarden(benchmark::State& state) {
    BenchGame garden("garden");
    for (auto _ : state) {
        auto scene = Phase1_View1::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildGarden)->Unit(benchmark::kMillisecond);

void BM_GardenFrame(benchmark::State& state) {
    BenchGame garden("garden");
    auto& director = engine::Director::instance();
    director.runWithScene(Phase1_View1::scene());
    for (int i = 0; i < 60 * 20; ++i)
        director.step(1.0f / 60);  // clouds drifting, line 2 up
    for (auto _ : state)
        director.step(1.0f / 60);
}
BENCHMARK(BM_GardenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
