// What the seasons lesson's physics costs: reading the orbit's shape file into the shape cache,
// and one 1/60 s frame (world step with its 25 velocity iterations, the sprites following their
// bodies) while the Earth is held against the orbit's walls by the mouse joint.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/media/Sprite.h"
#include "engine/physics/ShapeCache.h"
#include "engine/scene/Scene.h"
#include "support/BenchGame.h"
#include "game/lessons/Phase1_Seasons.h"

namespace {

void BM_ReadOrbitShapes(benchmark::State& state) {
    BenchGame seasons("seasons");
    for (auto _ : state) {
        engine::ShapeCache::reset();
        benchmark::DoNotOptimize(
            engine::ShapeCache::instance().addShapesWithFile(seasons::kShapeFile));
    }
}
BENCHMARK(BM_ReadOrbitShapes)->Unit(benchmark::kMicrosecond);

void BM_SeasonsDragFrame(benchmark::State& state) {
    BenchGame seasons("seasons");
    auto& director = engine::Director::instance();
    auto scene = Phase1_Seasons::scene();
    auto* lesson = static_cast<Phase1_Seasons*>(scene->getChildren().front().get());
    director.runWithScene(scene);
    for (int i = 0; i < 60 * 24; ++i)
        director.step(1.0f / 60);  // past the orbit show: quarter 1 is open
    lesson->touchPoint = lesson->earth->getPosition();
    lesson->onTouchesBegan(nullptr, nullptr);
    // The finger pulls outward, across the wall: the Earth presses on it every frame.
    const engine::Vec2 pulls[] = {{650, 520}, {660, 600}};
    int k = 0;
    for (auto _ : state) {
        lesson->touchPoint = pulls[k ^= 1];
        lesson->onTouchesMoved(nullptr, nullptr);
        director.step(1.0f / 60);
    }
}
BENCHMARK(BM_SeasonsDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
