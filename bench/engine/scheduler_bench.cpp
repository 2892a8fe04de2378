// Per-frame cost of the scheduler under a scene-sized load: N nodes on stage, each with one
// 0.1 s timer and a per-frame update, stepped at 1/60 s through the director.
#include <benchmark/benchmark.h>

#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Ptr;
using engine::Scene;

constexpr float kFrame = 1.0f / 60.0f;

struct Ticking : Node {
    long* counter = nullptr;
    void update(float) override { ++*counter; }
};

Ptr<Scene> busyScene(int nodes, long& counter) {
    auto scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto n = engine::createWithInit<Ticking>();
        n->counter = &counter;
        scene->addChild(n);
        n->schedule([&counter](float) { counter += 2; }, "tick", 0.1f);
        n->scheduleUpdate();
    }
    return scene;
}

void BM_SchedulerFrame(benchmark::State& state) {
    engine::EngineContext context;
    long counter = 0;
    Director& d = Director::instance();
    d.runWithScene(busyScene(static_cast<int>(state.range(0)), counter));
    for (auto _ : state)
        d.step(kFrame);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SchedulerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building such a scene, running it for a frame and replacing it (every node, timer and update
// goes through cleanup and release).
void BM_SceneBuildRunRelease(benchmark::State& state) {
    engine::EngineContext context;
    long counter = 0;
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    for (auto _ : state) {
        d.replaceScene(busyScene(static_cast<int>(state.range(0)), counter));
        d.step(kFrame);
        d.step(kFrame);
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneBuildRunRelease)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
