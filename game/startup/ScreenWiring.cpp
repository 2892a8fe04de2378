#include "game/startup/ScreenWiring.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "game/app/DemoClass.h"
#include "game/app/GameApp.h"
#include "game/app/HostCallbacks.h"
#include "game/overlays/ParentalGate.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/SplashScreen.h"
#include "game/toolkit/LevelScreenFactory.h"

namespace {
constexpr const char* kFirstScenePictures[] = {splash_layout::kPicture};
}  // namespace

std::span<const char* const> firstScenePictures() {
    return kFirstScenePictures;
}

void installScreens() {
    GameApp::setFirstSceneFactory(&SplashScreen::createScene);
    setLevelScreenFactory(&LevelScreen::scene);
    // The host's more-apps button leaves the game: the gate stands before it as before the
    // game's own ways out. Without a scene to draw the gate on (none yet, or one scene giving
    // way to the next), a tap with the gate on is dropped.
    AndroidJNI::setMoreAppsTapped([] {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (dynamic_cast<engine::TransitionScene*>(scene)) scene = nullptr;
        ParentalGate::guard(scene, [] { demoClass::ZUVPromotion_OpenMoreApps(); });
    });
}
