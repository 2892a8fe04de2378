// Time per frame of the action manager and the scheduler with many nodes, each running a
// repeating sequence (move, scale, call-back). The complexity fit shows the growth.
// ActionFrameAfterDraw steps the same world after sweeping more memory than the caches hold,
// as a frame's drawing does between two updates: what is left is the cost of bringing the
// nodes and their actions back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

using namespace engine;

struct World {
    testing_support::Harness harness;
    Ptr<Scene> scene = Scene::create();
    long calls = 0;

    World(int nodes, bool withTimers) {
        harness.director().runWithScene(scene);
        for (int i = 0; i < nodes; ++i) {
            auto n = Node::create();
            scene->addChild(n);
            n->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.25f, 1.5f),
                                 CallFunc::create([this] { ++calls; }))));
            if (withTimers) n->schedule([this](float) { ++calls; }, "tick", 0.1f);
        }
        harness.frames(10);  // past the first frame's set-up
    }
};

void runFrames(benchmark::State& state, bool withTimers) {
    const int nodes = static_cast<int>(state.range(0));
    World world(nodes, withTimers);
    for (auto _ : state)
        world.harness.director().step(testing_support::Harness::kFrame);
    benchmark::DoNotOptimize(world.calls);
    state.SetComplexityN(nodes);
    state.counters["ns/node"] =
        benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ActionFrameAfterDraw(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    World world(nodes, false);
    std::vector<uint64_t> drawing(64u << 20 >> 3);  // 64 MB, past any cache
    uint64_t stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++stamp;
        for (size_t i = 0; i < drawing.size(); i += 8)  // a write to every line
            drawing[i] = stamp;
        state.ResumeTiming();
        world.harness.director().step(testing_support::Harness::kFrame);
    }
    benchmark::DoNotOptimize(drawing.data());
    benchmark::DoNotOptimize(world.calls);
    state.counters["ns/node"] =
        benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ActionFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_ActionAndTimerFrame(benchmark::State& state) {
    runFrames(state, true);
}

BENCHMARK(BM_ActionFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
// The sweep is not timed but takes a few milliseconds: a fixed count of frames.
BENCHMARK(BM_ActionFrameAfterDraw)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionAndTimerFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
