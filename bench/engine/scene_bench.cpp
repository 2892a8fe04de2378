// Cost of one visit of a 2,000-node tree (20 x 9 x 10 over three levels, each node turned,
// scaled and drawing one quad) into the recording renderer.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/Probes.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Node;
using engine::Ptr;
using testing_support::ProbeNode;
using testing_support::RecordingRenderer;

constexpr int kLevels[] = {20, 9, 10};  // 20 + 180 + 1800 = 2000 nodes

void grow(Node* parent, size_t level, int& made) {
    if (level == std::size(kLevels)) return;
    for (int i = 0; i < kLevels[level]; ++i) {
        auto n = ProbeNode::create({}, {32, 32});
        n->setPosition(static_cast<float>(i * 7 % 900), static_cast<float>(i * 13 % 700));
        n->setRotation(static_cast<float>(i * 11 % 360));
        n->setScale(0.9f);
        n->setAnchorPoint({0.5f, 0.5f});
        parent->addChild(n, i % 3 - 1);
        ++made;
        grow(n.get(), level + 1, made);
    }
}

void BM_VisitTree(benchmark::State& state) {
    engine::Director::reset();
    auto scene = engine::Scene::create();
    int made = 0;
    grow(scene, 0, made);
    RecordingRenderer renderer(/*keepGeometry=*/state.range(0) != 0);
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(renderer, engine::VisitState{});
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.records().data());
    }
    state.SetItemsProcessed(state.iterations() * made);
    state.counters["nodes"] = made;
    scene.reset();
    engine::Director::reset();
}
BENCHMARK(BM_VisitTree)->ArgName("geometry")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
