// The catalogue a scene opens other scenes from, by class name.
#include "game/toolkit/SceneCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SceneFixture.h"

namespace {

using testing_support::TestScene;

TEST(SceneCatalogue, EmptyItHoldsNothingFilledItMakesWhatItHolds) {
    testing_support::SceneFixture game;
    // An empty catalogue has no functions to ask, so the lookups must answer false and null by
    // themselves.
    setSceneCatalogue({});
    EXPECT_FALSE(sceneInBuild("Phase2_NatureView"));
    EXPECT_EQ(makeSceneNamed("Phase2_NatureView"), nullptr);

    setSceneCatalogue({[](std::string_view name) { return name == "Here"; },
                       [](std::string_view name) {
                           // Unknown names give null, which makeSceneNamed passes on.
                           return name == "Here" ? TestScene::sceneNamed("Here") : nullptr;
                       }});
    EXPECT_TRUE(sceneInBuild("Here"));
    EXPECT_FALSE(sceneInBuild("Elsewhere"));
    auto scene = makeSceneNamed("Here");
    ASSERT_NE(scene, nullptr);
    // The cast relies on sceneNamed placing its TestScene as the first child.
    EXPECT_EQ(static_cast<TestScene*>(scene->getChildren().front().get())->getClassName(),
              std::string("Here"));
    EXPECT_EQ(makeSceneNamed("Elsewhere"), nullptr);
    // Empties the catalogue again, so that "Here" is not left for later tests.
    setSceneCatalogue({});
}

}  // namespace
