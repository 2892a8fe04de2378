// What the water cycle costs: building the whole park (about 330 sprites: 100 clouds, 86
// drops, the fountain's 71 frames loaded, a skeleton, seven sparkle systems, two labels) and
// one 1/60 s frame of its timers and actions (no drawing) in the storm, when the most runs at
// once: 36 clouds fading, a flash every half second, the rain, 86 drops and three frogs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/lessons/Water_Cycle_View.h"
#include "support/BenchGame.h"

namespace {

void BM_BuildWaterCycle(benchmark::State& state) {
    BenchGame park("water");
    for (auto _ : state) {
        auto scene = Water_Cycle_View::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildWaterCycle)->Unit(benchmark::kMillisecond);

void BM_WaterCycleStormFrame(benchmark::State& state) {
    BenchGame park("water");
    auto& director = engine::Director::instance();
    auto scene = Water_Cycle_View::scene();
    auto* lesson = static_cast<Water_Cycle_View*>(scene->getChildren().front().get());
    director.runWithScene(scene);
    director.step(1.0f / 60);
    // The storm and the rain straight away, as the lesson would bring them.
    lesson->bunch1Clouds();
    lesson->bunch2Clouds();
    lesson->bunch3Clouds();
    lesson->twelveStep();
    lesson->seventeenStep();
    lesson->eighteenStep();
    for (int i = 0; i < 60 * 3; ++i)
        director.step(1.0f / 60);
    for (auto _ : state)
        director.step(1.0f / 60);
}
BENCHMARK(BM_WaterCycleStormFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
