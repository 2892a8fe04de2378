// Steady frames allocate nothing: once a scene has settled, a whole frame (timers, actions,
// the tree visited and drawn by the software rasterizer, in bands on every thread) takes no
// memory from the heap. The counting operator new sees every thread.
//
// Every registered scene is played as the program plays it (the default host bridge, silent
// audio, no log sink), with its own idle life running: characters animating, particles,
// the timers that come back every few seconds, the sounds they play. The counted stretch is
// longer than the longest of those rounds (for some scenes a stretch of their own, below), so
// each idle round is counted at least once, after one round has already played (what a round
// takes the first time, a sound file's name and path among it, is kept for the next ones).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "game/app/HostBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/registry/SceneTable.h"
#include "game/startup/GameContext.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSettleFrames = 8 * 60;   // built, entered, its first idle rounds played
constexpr int kCountedFrames = 6 * 60;  // longer than most scenes' idle rounds

// Scenes whose idle life is not yet what it will stay at 8 s, or whose rounds are longer than
// the counted stretch: each settles and is counted for longer, so that what is counted is a
// whole idle round played after one round has already been played.
struct Stretch {
    const char* scene;
    float settle, counted;  // seconds
    const char* why;
};
constexpr Stretch kLonger[] = {
    {"Phase1_View4", 11, 6, "the fourth frame starts its journey once, at 10 s"},
    {"Phase2_beachView", 13.5f, 11,
     "moveBird comes every 10 s (its sounds first at 12 s and 13.3 s), the cat's voice at "
     "most once in 10 s"},
    {"Phase2_FarmView", 13.5f, 11, "moveBird comes every 10 s (its sounds first at 12 s)"},
    {"Phase1_View1", 36, 21,
     "the narration's reminder comes every 20 s (first at 20.7 s, counted at 40.7 s); the clouds "
     "are made at 15 s and the sad looks start at 35 s, once"},
    {"Phase3_BirdView", 11, 6, "the birds' first rounds of looks and pecks, every 3 s"},
    {"Water_Cycle_View", 36, 19,
     "its lines at 8.5 s, 12 s and 14 s, then the narration's reminder every 18.5 s (the one "
     "counted at 45.5 s)"},
};

// Scenes that still allocate in their idle life, each with the calls, so that its entry goes
// when they are mended.
struct KnownAllocation {
    const char* scene;
    const char* where;  // the round that allocates
};
constexpr KnownAllocation kKnown[] = {
    {nullptr, nullptr},  // none at present (the table ends here)
};

// A few scenes as the game's tests play them (the recording host bridge and audio, the log
// captured), over a short stretch.
class SteadyFrames : public ::testing::TestWithParam<const char*> {
  protected:
    testing_support::GameHarness game;
};

TEST_P(SteadyFrames, AllocateNothing) {
    // A small canvas: what a frame allocates does not depend on its size.
    engine::SoftwareRenderer renderer(256, 192);
    renderer.setDesignSize(engine::Director::kDesignSize);
    game.director().setRenderer(&renderer);
    auto scene = SceneRegistry::instance().make(GetParam());
    ASSERT_TRUE(scene);
    game.director().runWithScene(scene);
    game.advance(8.0);  // built, entered, its particles up to their numbers

    const uint64_t before = testing_support::allocationCount();
    game.frames(30);
    const uint64_t allocations = testing_support::allocationCount() - before;
    game.director().setRenderer(nullptr);
    EXPECT_EQ(allocations, 0u) << GetParam() << " allocated over 30 steady frames";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrames,
                         ::testing::Values("HelloWorld", "LevelScreen", "Phase1_View1"));

std::vector<std::string> registeredScenes() {
    SceneRegistry registry;
    addBuiltInScenes(registry);
    return registry.names();
}

const KnownAllocation* known(const std::string& scene) {
    for (const KnownAllocation& k : kKnown)
        if (k.scene && scene == k.scene) return &k;
    return nullptr;
}

struct Frames {
    int settle = kSettleFrames, counted = kCountedFrames;
};
Frames framesFor(const std::string& scene) {
    for (const Stretch& s : kLonger)
        if (scene == s.scene)
            return {static_cast<int>(s.settle * 60 + 0.5f),
                    static_cast<int>(s.counted * 60 + 0.5f)};
    return {};
}

class EveryScene : public ::testing::TestWithParam<std::string> {
  protected:
    EveryScene() {
        engine::EngineSetup setup;
        setup.assetFolders.push_back(FLORIMO_ASSETS_DIR);
        setup.storeFolder = folder_ / "store";
        setup.writableFolder = folder_ / "writable";
        game_ = std::make_unique<GameContext>(std::move(setup));
        setHostBridge(nullptr);  // the program's own bridge: each call logged, nothing kept
    }
    ~EveryScene() override {
        engine::Director::instance().setRenderer(nullptr);
        game_.reset();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::instance().step(kFrame);
    }

    testing_support::TempFolder folder_;
    std::unique_ptr<GameContext> game_;
};

TEST_P(EveryScene, SteadyFramesAllocateNothing) {
    // FLORIMO_TRACE_ALLOCATIONS=1 writes the call stack of each counted allocation to stderr,
    // and plays the known scenes too, so that what is left in them can be seen.
    const bool trace = std::getenv("FLORIMO_TRACE_ALLOCATIONS") != nullptr;
    if (const KnownAllocation* k = known(GetParam()); k && !trace) GTEST_SKIP() << k->where;
    const Frames stretch = framesFor(GetParam());
    // A small canvas: what a frame allocates does not depend on its size.
    engine::SoftwareRenderer renderer(256, 192);
    renderer.setDesignSize(engine::Director::kDesignSize);
    auto& director = engine::Director::instance();
    director.setRenderer(&renderer);
    auto scene = SceneRegistry::instance().make(GetParam());
    ASSERT_TRUE(scene);
    director.runWithScene(scene);
    frames(stretch.settle);

    const uint64_t before = testing_support::allocationCount();
    testing_support::traceAllocations(trace);
    for (int i = 0; i < stretch.counted; ++i) {
        if (trace) std::fprintf(stderr, "== frame %d\n", stretch.settle + i);
        frames(1);
    }
    testing_support::traceAllocations(false);
    const uint64_t allocations = testing_support::allocationCount() - before;
    director.setRenderer(nullptr);
    EXPECT_EQ(allocations, 0u) << GetParam() << " allocated over " << stretch.counted
                               << " steady frames (FLORIMO_TRACE_ALLOCATIONS=1 tells where)";
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryScene, ::testing::ValuesIn(registeredScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
