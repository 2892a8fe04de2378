// The game as the native library a Java host loads: System.loadLibrary("florimo").
//
// JNI_OnLoad hands the VM to the engine. The host then drives the game through the static
// native methods of org.florimo.engine.GameNative, all on its game thread:
//
//   package org.florimo.engine;
//   public final class GameNative {
//       /** Launches the game: assets are read from assetFolder, settings and saved files
//        *  go to writableFolder. */
//       public static native void start(String assetFolder, String writableFolder);
//       public static native void step(float seconds);  // one frame
//       public static native void pause();              // the activity went to the background
//       public static native void resume();             // and came back
//       public static native void quit();               // writes out the store, ends the game
//   }
//
// Launch binds the game's callbacks (PauseView, getMorePath, ...) to the bridge class named
// by the settings (NativeBridgeClass) and calls the host's classes named there (see
// game/app/GameSettings.h).
#include <jni.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/JniHelper.h"
#include "game/app/GameApp.h"
#include "game/app/HostBridge.h"
#include "game/app/JniHostBridge.h"
#include "game/app/SkeletonDataCache.h"

namespace {
std::unique_ptr<GameApp>& application() {
    static std::unique_ptr<GameApp> app;
    return app;
}
}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_start(JNIEnv* env, jclass,
                                                                jstring assetFolder,
                                                                jstring writableFolder) {
    auto& files = engine::FileUtils::instance();
    files.setSearchPaths({engine::JniHelper::toUtf8(env, assetFolder)});
    files.setWritablePath(engine::JniHelper::toUtf8(env, writableFolder));
    engine::KeyValueStore::resetInstance();  // opens again in the writable folder
    setHostBridge(std::make_unique<JniHostBridge>());
    auto& app = application();
    app = std::make_unique<GameApp>();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_step(JNIEnv*, jclass, jfloat seconds) {
    engine::Director::instance().step(seconds);
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_pause(JNIEnv*, jclass) {
    if (auto& app = application()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_resume(JNIEnv*, jclass) {
    if (auto& app = application()) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_quit(JNIEnv*, jclass) {
    engine::Director::reset();
    SkeletonDataCache::reset();
    engine::KeyValueStore::resetInstance();
    setHostBridge(nullptr);
    application().reset();
}

}  // extern "C"
