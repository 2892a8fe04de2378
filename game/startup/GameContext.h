// GameContext: the engine context and the game's own process-wide services, made and torn
// down together in one order.
//
//   engine::EngineSetup setup;
//   setup.assetFolders = {assets};
//   GameContext context(std::move(setup));
//   setHostBridge(...);  installScreens();  app.applicationDidFinishLaunching();
//
// Made in this order: the game's services at their start (globals, settings, the skeleton-data
// cache, the scene registry filled from the table of built-in scenes, the default host bridge,
// no first-scene or level-screen factory), then the engine context (EngineContext.h). Torn
// down in the reverse order: the engine's scenes leave first, then the engine's services, then
// the game's go back to their start. The desktop program, the Android library, the tests and
// the benchmarks all run the game inside one, so two runs in one process do not share a thing.
#pragma once

#include "engine/context/EngineContext.h"

class GameContext {
  public:
    explicit GameContext(engine::EngineSetup setup = {});
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    engine::EngineContext& engine() { return engine_; }

  private:
    /// The game's own services: back at their start when made and when destroyed.
    struct GameServices {
        GameServices();
        ~GameServices();
        GameServices(const GameServices&) = delete;
        GameServices& operator=(const GameServices&) = delete;
    };

    GameServices game_;  // made first, so it goes last
    engine::EngineContext engine_;
};
