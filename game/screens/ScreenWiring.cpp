#include "game/screens/ScreenWiring.h"

#include "game/app/GameApp.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SceneRegistry.h"
#include "game/screens/SplashScreen.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/SceneCatalogue.h"

void installScreens() {
    GameApp::setFirstSceneFactory(&SplashScreen::createScene);
    setLevelScreenFactory(&LevelScreen::scene);
    // The scenes that open others by name (the outdoor entry, the puzzle buttons) find them in
    // the registry.
    setSceneCatalogue(
        {[](std::string_view name) { return SceneRegistry::instance().contains(name); },
         [](std::string_view name) { return SceneRegistry::instance().make(name); }});
}
