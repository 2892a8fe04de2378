// What the nature scene costs: building it (about 70 sprites, seven skeletons, the window-sized
// render target of the pond test), one 1/60 s frame of its timers and actions (no drawing, the
// sound button rebuilt as every frame), and one pond tap's pixel test (two sprites drawn into the
// target, the overlap read back).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "support/BenchGame.h"

namespace {

Phase2_NatureView* run(engine::Ptr<engine::Scene> scene) {
    auto* view = static_cast<Phase2_NatureView*>(scene->getChildren().front().get());
    engine::Director::instance().runWithScene(scene);
    return view;
}

void BM_BuildNature(benchmark::State& state) {
    BenchGame nature("nature");
    for (auto _ : state) {
        auto scene = Phase2_NatureView::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildNature)->Unit(benchmark::kMillisecond);

void BM_NatureFrame(benchmark::State& state) {
    BenchGame nature("nature");
    run(Phase2_NatureView::scene());
    auto& director = engine::Director::instance();
    for (auto _ : state)
        director.step(1.0f / 60.0f);
}
BENCHMARK(BM_NatureFrame)->Unit(benchmark::kMicrosecond);

void BM_PondPixelTest(benchmark::State& state) {
    BenchGame nature("nature");
    Phase2_NatureView* view = run(Phase2_NatureView::scene());
    view->probe->setPosition({560, 300});  // over the water
    for (auto _ : state)
        benchmark::DoNotOptimize(
            view->isCollisionBetweenSpriteA(view->probe, view->background, true));
}
BENCHMARK(BM_PondPixelTest)->Unit(benchmark::kMillisecond);

}  // namespace
