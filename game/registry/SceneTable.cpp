#include "game/registry/SceneTable.h"

#include "engine/scene/Scene.h"
#include "game/lessons/Phase1_View1.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SplashScreen.h"

namespace {

// The scene classes of this build, in the order the desktop edition lists them.
struct BuiltIn {
    const char* name;
    engine::Ptr<engine::Scene> (*factory)();
};
const BuiltIn kBuiltInScenes[] = {
    {SplashScreen::kClassName, &SplashScreen::scene},
    {HelloWorld::kClassName, &HelloWorld::scene},
    {LevelScreen::kClassName, &LevelScreen::scene},
    {Phase1_View1::kClassName, &Phase1_View1::scene},
};

}  // namespace

void addBuiltInScenes(SceneRegistry& registry) {
    for (const auto& scene : kBuiltInScenes)
        registry.add(scene.name, scene.factory);
}
