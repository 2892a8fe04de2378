// Cost of one visit of a 2,000-node tree (20 x 9 x 10 over three levels, each node turned,
// scaled and drawing one quad) into the recording renderer, with and without the geometry kept,
// and into a renderer that drops everything (the visit alone).
#include <benchmark/benchmark.h>

#include <span>

#include "engine/context/EngineContext.h"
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

// Takes every command and keeps nothing.
class NullRenderer : public engine::Renderer {
  public:
    void addTriangles(const engine::Texture*, std::span<const engine::Vertex> v,
                      std::span<const uint16_t>, const engine::BlendFunc&, const engine::ColorMask&,
                      float) override {
        count += v.size();
    }
    void addLines(std::span<const engine::Vec2> p, const engine::Color4F&, float, float) override {
        count += p.size();
    }
    size_t count = 0;
};

void BM_VisitTree(benchmark::State& state) {
    engine::EngineContext context;
    auto scene = engine::Scene::create();
    int made = 0;
    grow(scene, 0, made);
    RecordingRenderer recorder(/*keepGeometry=*/state.range(0) == 1);
    NullRenderer null;
    engine::Renderer& renderer =
        state.range(0) == 2 ? static_cast<engine::Renderer&>(null) : recorder;
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(renderer, engine::VisitState{});
        renderer.endFrame();
        benchmark::DoNotOptimize(recorder.records().data());
        benchmark::DoNotOptimize(null.count);
    }
    state.SetItemsProcessed(state.iterations() * made);
    state.counters["nodes"] = made;
    scene.reset();
}
// 0: recorded without geometry, 1: recorded with geometry, 2: dropped.
BENCHMARK(BM_VisitTree)->ArgName("into")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
