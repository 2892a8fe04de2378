/*
 * Brings the game's process-wide services to a known start before the engine is made, and again
 * after it is gone. One function does both, leaving the scene registry unfilled on the way out.
 */
#include "game/startup/GameContext.h"

#include <utility>

#include "game/app/GameApp.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/app/SkeletonDataCache.h"
#include "game/registry/SceneTable.h"
#include "game/toolkit/LevelScreenFactory.h"

namespace {

// Every game service back at its start; the registry holds the built-in scenes or nothing.
void resetGameServices(bool withScenes) {
    SkeletonDataCache::reset();
    SceneRegistry::reset();
    if (withScenes) addBuiltInScenes(SceneRegistry::instance());
    setHostBridge(nullptr);
    GameApp::setFirstSceneFactory(nullptr);
    setLevelScreenFactory(nullptr);
    setGameSettings(GameSettings{});
    resetGlobals();
}

}  // namespace

GameContext::GameServices::GameServices() {
    resetGameServices(true);
}

GameContext::GameServices::~GameServices() {
    resetGameServices(false);
}

// game_ is declared before engine_, so the services are already reset here. Swapping the two
// members would reset them under a live engine.
GameContext::GameContext(engine::EngineSetup setup) : engine_(std::move(setup)) {}
