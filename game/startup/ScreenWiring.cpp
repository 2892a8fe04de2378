#include "game/startup/ScreenWiring.h"

#include "game/app/GameApp.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SplashScreen.h"
#include "game/toolkit/LevelScreenFactory.h"

void installScreens() {
    GameApp::setFirstSceneFactory(&SplashScreen::createScene);
    setLevelScreenFactory(&LevelScreen::scene);
}
