// What the beach scene costs: building it (about 60 sprites, six skeletons, four particle
// systems), one 1/60 s frame of its timers and actions at rest (no drawing), and one frame of
// the rain (the rain cloud, its rain and lightning, the cat's rain sprite flashing).
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/outdoor/Phase2_beachView.h"
#include "support/BenchGame.h"

namespace {

Phase2_beachView* run(engine::Ptr<engine::Scene> scene) {
    auto* view = static_cast<Phase2_beachView*>(scene->getChildren().front().get());
    engine::Director::instance().runWithScene(scene);
    return view;
}

void BM_BuildBeach(benchmark::State& state) {
    BenchGame beach("beach");
    for (auto _ : state) {
        auto scene = Phase2_beachView::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildBeach)->Unit(benchmark::kMillisecond);

void BM_BeachFrame(benchmark::State& state) {
    BenchGame beach("beach");
    run(Phase2_beachView::scene());
    auto& director = engine::Director::instance();
    for (auto _ : state)
        director.step(1.0f / 60.0f);
}
BENCHMARK(BM_BeachFrame)->Unit(benchmark::kMicrosecond);

void BM_BeachRainFrame(benchmark::State& state) {
    BenchGame beach("beach");
    Phase2_beachView* view = run(Phase2_beachView::scene());
    auto& director = engine::Director::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // A new shower every 3 s of frames, before the clouds come back.
        if (!view->rainCloud->isVisible()) {
            view->clouds[0]->setVisible(false);
            view->clouds[1]->setVisible(false);
            view->onTouchesEnded(nullptr, nullptr);
        }
        state.ResumeTiming();
        director.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_BeachRainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
