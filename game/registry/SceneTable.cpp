/*
 * Pairs the name of each listed scene class with the function that builds it, and hands the pairs
 * to a registry. No scene is built here: the table holds function addresses, and a scene comes
 * into being only when its factory is called.
 */
#include "game/registry/SceneTable.h"

#include "engine/scene/Scene.h"
#include "game/house/Phase3_BirdView.h"
#include "game/house/Phase3_Bubble_View.h"
#include "game/house/Phase3_Common_Bg.h"
#include "game/house/Phase3_DressupView.h"
#include "game/house/Phase3_LeafJigsaw_View.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_View4.h"
#include "game/lessons/Water_Cycle_View.h"
#include "game/outdoor/Phase2_DottedActivity.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/outdoor/Phase2_PanelActivtiy.h"
#include "game/outdoor/Phase2_mainJigShow.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SplashScreen.h"

namespace {

// The scene classes of this build, in the order the desktop edition lists them.
struct BuiltIn {
    const char* name;
    // A plain function pointer, so a factory has to be a static or free function without
    // arguments; a lambda that captures something will not fit.
    engine::Ptr<engine::Scene> (*factory)();
};
// Name and factory in a row must come from the same class. A mixed row would still compile, and
// would open the wrong scene under that name.
const BuiltIn kBuiltInScenes[] = {
    {SplashScreen::kClassName, &SplashScreen::scene},
    {HelloWorld::kClassName, &HelloWorld::scene},
    {LevelScreen::kClassName, &LevelScreen::scene},
    {Phase1_View1::kClassName, &Phase1_View1::scene},
    {Phase1_View4::kClassName, &Phase1_View4::scene},
    {Phase1_Seasons::kClassName, &Phase1_Seasons::scene},
    {Water_Cycle_View::kClassName, &Water_Cycle_View::scene},
    {Phase2_mainJigShow::kClassName, &Phase2_mainJigShow::scene},
    {Phase2_NatureView::kClassName, &Phase2_NatureView::scene},
    {Phase2_PanelActivtiy::kClassName, &Phase2_PanelActivtiy::scene},
    {Phase2_DottedActivity::kClassName, &Phase2_DottedActivity::scene},
    {Phase3_Common_Bg::kClassName, &Phase3_Common_Bg::scene},
    {Phase3_BirdView::kClassName, &Phase3_BirdView::scene},
    {Phase3_Bubble_View::kClassName, &Phase3_Bubble_View::scene},
    {Phase3_LeafJigsaw_View::kClassName, &Phase3_LeafJigsaw_View::scene},
    {Phase3_DressupView::kClassName, &Phase3_DressupView::scene},
};

}  // namespace

// Makes one add call per row and does not look for repeated names, so the table itself has to keep
// them distinct.
void addBuiltInScenes(SceneRegistry& registry) {
    for (const auto& scene : kBuiltInScenes)
        registry.add(scene.name, scene.factory);
}
