// Steady frames allocate nothing: once a scene has settled, a whole frame (timers, actions,
// the tree visited and drawn by the software rasterizer, in bands on every thread) takes no
// memory from the heap. The counting operator new sees every thread.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "game/app/SceneRegistry.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"

namespace {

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

}  // namespace
