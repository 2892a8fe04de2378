#include "game/registry/SceneTable.h"

#include "engine/scene/Scene.h"
#include "game/house/Phase3_BirdView.h"
#include "game/house/Phase3_Common_Bg.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/Phase1_View4.h"
#include "game/lessons/Water_Cycle_View.h"
#include "game/outdoor/Phase2_FarmView.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/outdoor/Phase2_mainJigShow.h"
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
    {Phase1_View4::kClassName, &Phase1_View4::scene},
    {Water_Cycle_View::kClassName, &Water_Cycle_View::scene},
    {Phase2_mainJigShow::kClassName, &Phase2_mainJigShow::scene},
    {Phase2_NatureView::kClassName, &Phase2_NatureView::scene},
    {Phase2_FarmView::kClassName, &Phase2_FarmView::scene},
    {Phase3_Common_Bg::kClassName, &Phase3_Common_Bg::scene},
    {Phase3_BirdView::kClassName, &Phase3_BirdView::scene},
};

}  // namespace

void addBuiltInScenes(SceneRegistry& registry) {
    for (const auto& scene : kBuiltInScenes)
        registry.add(scene.name, scene.factory);
}
