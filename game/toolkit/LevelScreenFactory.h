// Where the game goes back to when a lesson or an activity is left: the level screen.
//
// The screens set the factory once (setLevelScreenFactory(&LevelScreen::scene)); until they
// do, the level screen is whatever the application's first-scene factory makes
// (GameApp::makeFirstScene), so a build without the screens still has somewhere to go.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

using LevelScreenFactory = std::function<engine::Ptr<engine::Scene>()>;

/// Replaces the factory; null restores the default.
void setLevelScreenFactory(LevelScreenFactory factory);
/// A new level screen scene (never null).
engine::Ptr<engine::Scene> makeLevelScreen();
