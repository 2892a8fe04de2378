// What the farm costs: building it (22 crops and their marks, two skeletons, the rain) and one
// 1/60 s frame (no drawing) while the tractor drives along the lower rows, when the cutter's
// rectangle is tested against every crop and the half-done tests run.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/outdoor/Phase2_FarmView.h"
#include "support/BenchGame.h"

namespace {

void BM_BuildFarm(benchmark::State& state) {
    BenchGame farm("farm");
    for (auto _ : state) {
        auto scene = Phase2_FarmView::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildFarm)->Unit(benchmark::kMillisecond);

void BM_FarmDrivingFrame(benchmark::State& state) {
    BenchGame farm("farm");
    auto& director = engine::Director::instance();
    auto scene = Phase2_FarmView::scene();
    auto* view = static_cast<Phase2_FarmView*>(scene->getChildren().front().get());
    director.runWithScene(scene);
    for (int i = 0; i < 60 * 5; ++i)
        director.step(1.0f / 60);
    // The tractor driving left toward a finger far ahead; put back each frame so it never
    // leaves the row.
    view->touchPoint = {-300, 198};
    view->tractorMoving = true;
    for (auto _ : state) {
        view->tractor->setPositionX(700);
        director.step(1.0f / 60);
    }
}
BENCHMARK(BM_FarmDrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
