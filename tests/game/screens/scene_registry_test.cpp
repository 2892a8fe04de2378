/*
 * Checks the table that turns scene names into new scenes: adding, replacing, removing, making,
 * and returning to the built-in names. The registry is one shared object, so the fixture resets it
 * after each test to keep test names out of the following ones.
 */
#include "game/screens/SceneRegistry.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

class SceneRegistryTest : public ::testing::Test {
  protected:
    void TearDown() override { SceneRegistry::reset(); }
    SceneRegistry& registry = SceneRegistry::instance();
};

TEST_F(SceneRegistryTest, MakesRegisteredScenesAndNothingForOthers) {
    int made = 0;
    // The factory refers to a local counter, so it must not be called after this test; the reset
    // in TearDown drops it.
    registry.add("Phase9_Test", [&made] {
        ++made;
        return engine::Scene::create();
    });
    EXPECT_TRUE(registry.contains("Phase9_Test"));
    EXPECT_TRUE(registry.make("Phase9_Test"));
    EXPECT_TRUE(registry.make("Phase9_Test"));
    EXPECT_EQ(made, 2) << "each make is a new scene";

    EXPECT_FALSE(registry.contains("Phase9_Missing"));
    EXPECT_FALSE(registry.make("Phase9_Missing"));
    // A name may be registered without a factory. Making it gives null, the same as an unknown
    // name, instead of calling an empty function.
    registry.add("Phase9_Empty", nullptr);
    EXPECT_FALSE(registry.make("Phase9_Empty"));
}

TEST_F(SceneRegistryTest, ReplacingKeepsTheOrderAndResetForgetsAdditions) {
    const auto builtIn = registry.names();
    registry.add("A_Test", [] { return engine::Scene::create(); });
    registry.add("B_Test", [] { return engine::Scene::create(); });
    // Three additions but two new names: A_Test keeps its place ahead of B_Test and only its
    // factory changes.
    registry.add("A_Test", nullptr);  // replaced in place
    auto names = registry.names();
    ASSERT_EQ(names.size(), builtIn.size() + 2);
    EXPECT_EQ(names[builtIn.size()], "A_Test");
    EXPECT_EQ(names[builtIn.size() + 1], "B_Test");
    EXPECT_FALSE(registry.make("A_Test"));

    registry.remove("B_Test");
    EXPECT_FALSE(registry.contains("B_Test"));
    SceneRegistry::reset();
    EXPECT_EQ(SceneRegistry::instance().names(), builtIn);
}

TEST_F(SceneRegistryTest, AFactoryMayChangeTheRegistry) {
    // The factory adds 64 names while it is itself being run from the registry. Entries may move
    // as the table grows, so the running factory must not depend on its entry staying where it
    // was.
    registry.add("Grows_Test", [this] {
        for (int i = 0; i < 64; ++i)
            registry.add("Extra" + std::to_string(i), nullptr);
        return engine::Scene::create();
    });
    EXPECT_TRUE(registry.make("Grows_Test"));
}

}  // namespace
