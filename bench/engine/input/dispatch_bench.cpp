// Cost of one tap (began + ended) through the event dispatcher: a scene of N nodes in groups
// of 50, with L of them carrying a non-swallowing touch listener that claims every touch.
// The scene-graph order is worked out afresh for every event.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void BM_TapThroughScene(benchmark::State& state) {
    engine::EngineContext context;
    Director& director = Director::instance();
    auto scene = Scene::create();
    director.runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    const int every = std::max(1, nodes / static_cast<int>(state.range(1)));
    constexpr int kPerGroup = 50;
    int hits = 0;
    for (int g = 0; g * kPerGroup < nodes; ++g) {
        auto group = Node::create();
        scene->addChild(group, g % 3);
        for (int i = 0; i < kPerGroup && g * kPerGroup + i < nodes; ++i) {
            auto n = Node::create();
            group->addChild(n, (i * 7) % 5 - 2);
            if ((g * kPerGroup + i) % every == 0) {
                auto l = EventListenerTouchOneByOne::create();
                l->onTouchBegan = [&hits](Touch*, Event*) { return ++hits > 0; };
                director.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
            }
        }
    }
    EventDispatcher& d = director.getEventDispatcher();
    for (auto _ : state) {
        d.dispatchTouch(TouchPhase::Began, 0, {100, 100});
        d.dispatchTouch(TouchPhase::Ended, 0, {100, 100});
    }
    benchmark::DoNotOptimize(hits);
    state.counters["listeners"] = static_cast<double>(d.getListenerCount());
}
BENCHMARK(BM_TapThroughScene)
    ->ArgNames({"nodes", "listeners"})
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({5000, 10})
    ->Args({1000, 100});

}  // namespace
