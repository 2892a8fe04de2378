#include "engine/context/EngineContext.h"

#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/context/AssetSearch.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/physics/ShapeCache.h"
#include "engine/scene/NodeContext.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {
EngineContext* g_context = nullptr;
}  // namespace

EngineContext* EngineContext::current() {
    return g_context;
}

EngineContext::EngineContext(EngineSetup setup) {
    if (g_context) {
        // Two owners would fill the same slots; the second would pull the first's services
        // from under it.
        logError("engine", "a second engine context was made while one is alive");
        std::abort();
    }
    g_context = this;

    // Whatever a previous run (or code before any context) left in a slot goes first.
    Random::seed(setup.seed);
    Log::forgetRunKeys();  // a problem logged once per run is logged again in this one

    FileUtils::reset();
    FileUtils& files = FileUtils::instance();
    files.setSearchPaths(std::move(setup.assetFolders));
    if (!setup.writableFolder.empty()) files.setWritablePath(setup.writableFolder);

    scheduler_ = std::make_unique<Scheduler>();
    Scheduler::setCurrent(scheduler_.get());

    // Without a folder of its own the store opens on first use, from the writable folder as
    // the run has set it by then (a run that stores nothing never touches that folder).
    KeyValueStore::resetInstance();
    if (!setup.storeFolder.empty()) KeyValueStore::openInFolder(setup.storeFolder);

    AudioEngine::reset();
    AudioEngine::instance().setBackend(std::move(setup.audio));

    TextureCache::reset();
    for (ImageReadAhead& ahead : setup.imagesAhead)
        TextureCache::instance().keepReadAhead(std::move(ahead));
    TextureCache::instance();
    SpriteFrameCache::reset();
    SpriteFrameCache::instance();
    ShapeCache::reset();

    actionManager_ = std::make_unique<ActionManager>();
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    EventDispatcher::setCurrent(eventDispatcher_.get());
    nodeContext_ = std::make_unique<NodeContext>(*scheduler_, *actionManager_, *eventDispatcher_);
    NodeContext::setCurrent(nodeContext_.get());
    director_ =
        std::make_unique<Director>(*scheduler_, *actionManager_, *eventDispatcher_, *nodeContext_);
    Director::setCurrent(director_.get());
    GLView::setCurrent(nullptr);

    resetAssetSearch();
    if (setup.searchAssets) useFileSearchForAssets();
}

EngineContext::~EngineContext() {
    endScenes();
    resetAssetSearch();
    GLView::setCurrent(nullptr);

    // The clock's services stop being reachable before they go: what their destruction
    // releases (listeners, actions and timers holding nodes) must not call back into them.
    Director::setCurrent(nullptr);
    NodeContext::setCurrent(nullptr);
    EventDispatcher::setCurrent(nullptr);
    director_.reset();
    nodeContext_.reset();
    eventDispatcher_.reset();
    actionManager_.reset();

    ShapeCache::reset();
    SpriteFrameCache::reset();
    TextureCache::reset();
    AudioEngine::reset();
    KeyValueStore::resetInstance();  // writes out what is pending; its timer goes with it

    Scheduler::setCurrent(nullptr);
    scheduler_.reset();
    FileUtils::reset();
    Random::clearQueue();
    g_context = nullptr;
}

void EngineContext::endScenes() {
    if (director_) director_->shutDown();
}

FileUtils& EngineContext::files() {
    return FileUtils::instance();
}
KeyValueStore& EngineContext::store() {
    return KeyValueStore::instance();
}
AudioEngine& EngineContext::audio() {
    return AudioEngine::instance();
}
TextureCache& EngineContext::textures() {
    return TextureCache::instance();
}
SpriteFrameCache& EngineContext::spriteFrames() {
    return SpriteFrameCache::instance();
}

}  // namespace engine
