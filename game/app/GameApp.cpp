/*
 * Runs the launch sequence and the moves to and from the background. Launch puts settings, host
 * bridge and skeleton cache in place, then the view, stored values and globals, and hands the
 * director its first scene last, so that scene finds everything ready. The scene comes from a
 * factory shared by the whole process, not held by a GameApp object.
 */
#include "game/app/GameApp.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "game/app/DemoClass.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/HostBridge.h"
#include "game/app/SkeletonDataCache.h"
#include "game/app/StoredKeys.h"

namespace {

constexpr int kDefaultLanguageId = 13;
constexpr int kWideScreenOffset = 44;

// The static is built on first use, so a factory can be set before any GameApp exists, even during
// static initialisation.
GameApp::SceneFactory& firstSceneFactory() {
    static GameApp::SceneFactory factory;
    return factory;
}

}  // namespace

void GameApp::initGLContextAttrs() {
    glContextAttrs_ = {.redBits = 8,
                       .greenBits = 8,
                       .blueBits = 8,
                       .alphaBits = 8,
                       .depthBits = 24,
                       .stencilBits = 8,
                       .multisamplingCount = 0};
}

bool GameApp::applicationDidFinishLaunching() {
    using namespace stored_keys;
    auto& director = engine::Director::instance();
    auto& store = engine::KeyValueStore::instance();

    // Before the sequence proper: this run's settings, the host's callbacks, and the cache
    // on the skeleton loader's path.
    setGameSettings(GameSettings::load());
    // Needs the settings stored just above, as the bridge is started with them.
    hostBridge().start(gameSettings());
    SkeletonDataCache::instance().install();

    // A view the platform has already set is kept; one is created only when there is none.
    if (!engine::GLView::current()) engine::GLView::setCurrent(engine::GLView::create(kViewName));

    // The stored id counts only while its flag is on. With the flag off the language is 13, even
    // if another id is stored.
    LanguageID = store.getBoolForKey(kIsLocalAppLanguage)
                     ? store.getIntegerForKey(kMyMultiLanguageID)
                     : kDefaultLanguageId;
    demoClass::My_LanguageCodeIs(LanguageID);

    SkeletonCacheBook::resetAtLaunch(store);

    store.setFloatForKey(kAdScaleRatio, 1.0f);
    store.flush();
    store.setFloatForKey(kScaleRatio, 1.0f);
    store.flush();
    store.setBoolForKey(kAdGravityBottom, false);
    store.flush();

    GoogleAnalytics::setTrackerWithTrackingId(gameSettings().analyticsTrackingId);

    I5_Width = kWideScreenOffset;
    isIphone5 = true;

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    director.setDesignResolutionSize(engine::Director::kDesignSize.width,
                                     engine::Director::kDesignSize.height);

    director.runWithScene(makeFirstScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::instance().pause();
    auto& audio = engine::AudioEngine::instance();
    audio.pauseAllEffects();
    // Pausing leaves the volumes alone, so both are also set to 0 here and must be raised again on
    // return.
    audio.setEffectsVolume(0);
    audio.setMusicVolume(0);
    // A paused director runs no timers, so the store's deferred write would wait until the
    // app comes back, or never if the system ends it in the background.
    engine::KeyValueStore::instance().flushIfDirty();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::instance().resume();
    auto& audio = engine::AudioEngine::instance();
    audio.resumeAllEffects();
    // With the switch at any value but 1, the volume stays at the 0 set on entering the
    // background.
    if (music == 1) audio.setMusicVolume(1.0f);
    if (effects == 1) audio.setEffectsVolume(1.0f);
}

void GameApp::setFirstSceneFactory(SceneFactory factory) {
    firstSceneFactory() = std::move(factory);
}

// Returns a copy, so a wrapper can hold the old factory and still call it after setting itself in
// its place.
GameApp::SceneFactory GameApp::getFirstSceneFactory() {
    return firstSceneFactory();
}

engine::Ptr<engine::Scene> GameApp::makeFirstScene() {
    auto& factory = firstSceneFactory();
    if (factory) {
        // A null scene falls through to the log line and the bare scene, so launch still has
        // something to run.
        if (auto scene = factory()) return scene;
        engine::logError("game", "the first-scene factory made no scene; running a bare scene");
    }
    return engine::Scene::create();
}
