/*
 * Checks the registry that maps scene names to factories, and the table that fills it with the
 * built-in scenes. The fixture starts from a filled registry, so the tests add names of their own
 * and compare against that start. The last tests cover the table's order and the shared instance,
 * whose content lasts as long as a game context.
 */
#include "game/app/SceneRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context/EngineContext.h"
#include "engine/scene/Scene.h"
#include "game/registry/SceneTable.h"
#include "game/startup/GameContext.h"

namespace {

class SceneRegistryTest : public ::testing::Test {
  protected:
    SceneRegistryTest() { addBuiltInScenes(registry); }
    engine::EngineContext engine;  // the scenes made need one
    SceneRegistry registry;
};

TEST_F(SceneRegistryTest, MakesRegisteredScenesAndNothingForOthers) {
    int made = 0;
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
    // A null factory still makes an entry, but making it gives an empty result, as for an unknown
    // name.
    registry.add("Phase9_Empty", nullptr);
    EXPECT_FALSE(registry.make("Phase9_Empty"));
}

TEST_F(SceneRegistryTest, ReplacingKeepsTheOrderAndRemovingForgets) {
    // The built-in count is the index at which the first added name must appear.
    const auto builtIn = registry.names();
    registry.add("A_Test", [] { return engine::Scene::create(); });
    registry.add("B_Test", [] { return engine::Scene::create(); });
    registry.add("A_Test", nullptr);  // replaced in place
    auto names = registry.names();
    // Three calls to add but two more names, since the second "A_Test" takes the place of the
    // first.
    ASSERT_EQ(names.size(), builtIn.size() + 2);
    EXPECT_EQ(names[builtIn.size()], "A_Test");
    EXPECT_EQ(names[builtIn.size() + 1], "B_Test");
    EXPECT_FALSE(registry.make("A_Test"));

    registry.remove("B_Test");
    EXPECT_FALSE(registry.contains("B_Test"));
}

TEST_F(SceneRegistryTest, AFactoryMayChangeTheRegistry) {
    registry.add("Grows_Test", [this] {
        // So many additions are likely to make the container move its entries while this factory,
        // itself one of them, is still running. Making a scene must survive that.
        for (int i = 0; i < 64; ++i)
            registry.add("Extra" + std::to_string(i), nullptr);
        return engine::Scene::create();
    });
    EXPECT_TRUE(registry.make("Grows_Test"));
}

TEST(SceneTable, TheBuiltInScenesComeInTheTablesOrder) {
    SceneRegistry registry;
    addBuiltInScenes(registry);
    const std::vector<std::string> names = registry.names();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(names.begin(), names.begin() + 4),
        (std::vector<std::string>{"SplashScreen", "HelloWorld", "LevelScreen", "Phase1_View1"}));
}

TEST(SceneTable, EachGameContextStartsWithExactlyTheBuiltInScenes) {
    SceneRegistry builtIn;
    addBuiltInScenes(builtIn);
    {
        // The inner block ends this context before the next one starts.
        GameContext run;
        SceneRegistry::instance().add("Added_Test", [] { return engine::Scene::create(); });
        SceneRegistry::instance().remove("HelloWorld");
    }
    EXPECT_TRUE(SceneRegistry::instance().names().empty()) << "emptied with the run";
    GameContext next;
    // Neither the added scene nor the removal of "HelloWorld" carries over into the next context.
    EXPECT_EQ(SceneRegistry::instance().names(), builtIn.names());
}

}  // namespace
