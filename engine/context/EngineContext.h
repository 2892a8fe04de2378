// EngineContext: the one owner of every process-wide service of the engine.
//
//   engine::EngineSetup setup;
//   setup.assetFolders = {"build/assets"};
//   setup.audio = engine::SdlAudioBackend::open();   // null: silent
//   engine::EngineContext context(std::move(setup));
//   context.director().runWithScene(...);             // or Director::instance()
//
// The context makes, in this order: the random generator's seed, the files (asset folders,
// writable folder), the scheduler, the key-value store (at once in `storeFolder`, else on first
// use from the writable folder), the audio engine, the texture (holding the pictures read ahead)
// and sprite-frame caches, the action manager, the event dispatcher, the node context, the
// director, and then wires every asset loader to the file search (AssetSearch.h). It tears them
// down in the reverse order, scenes first (they may still stop sounds and store settings as they
// leave), so whatever one run left behind, the next context starts from nothing: running twice in
// one process is exactly like running twice.
//
// Lower layers find these services through their own slots (Director::instance(),
// NodeContext::get(), Scheduler::current(), FileUtils::instance(), ...), which the context fills
// while it lives and empties when it goes; it is the only code that fills them. One context is
// alive at a time. The game's own services join on top in GameContext (game/startup).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/media/ImageReadAhead.h"

namespace engine {

class ActionManager;
class AudioEngine;
class Director;
class EventDispatcher;
class FileUtils;
class KeyValueStore;
class Scheduler;
class SpriteFrameCache;
class NodeContext;
class TextureCache;

/// What a run starts from.
struct EngineSetup {
    /// Asset roots, searched in this order.
    std::vector<std::string> assetFolders;
    /// Where the game writes (empty: FileUtils' default folder).
    std::string writableFolder;
    /// Where the store's file lives (empty: the writable folder).
    std::string storeFolder;
    /// The random generator's seed.
    uint64_t seed = 1;
    /// The audio output (null: silent).
    std::unique_ptr<AudioBackend> audio;
    /// Whether asset loaders look names up through the file search (AssetSearch.h), as the
    /// game names its assets; off, a name is a path (the engine's own tests).
    bool searchAssets = true;
    /// Pictures whose decoding the program started before the context (ImageReadAhead.h): the
    /// texture cache takes each at the first ask for its name.
    std::vector<ImageReadAhead> imagesAhead;
};

class EngineContext {
  public:
    explicit EngineContext(EngineSetup setup = {});
    /// Tears everything down (endScenes() first).
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The context that is alive, or nullptr.
    static EngineContext* current();

    /// Every scene leaves the stage and is released now, with all the services still there.
    /// The destructor does it first; a game context calls it before its own services go.
    void endScenes();

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *eventDispatcher_; }
    NodeContext& nodeContext() { return *nodeContext_; }
    FileUtils& files();
    KeyValueStore& store();
    AudioEngine& audio();
    TextureCache& textures();
    SpriteFrameCache& spriteFrames();

  private:
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<NodeContext> nodeContext_;
    std::unique_ptr<Director> director_;
};

}  // namespace engine
