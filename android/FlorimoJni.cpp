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
#include "engine/host/JniHelper.h"
#include "game/app/GameApp.h"
#include "game/app/HostBridge.h"
#include "game/app/JniHostBridge.h"
#include "game/startup/GameContext.h"
#include "game/startup/ScreenWiring.h"

namespace {

// One launch of the game: its context (every process-wide service) and its application object.
// A start after a quit (or a second start) begins from nothing, as a fresh process would.
struct Run {
    explicit Run(engine::EngineSetup setup) : context(std::move(setup)) {}
    GameContext context;
    GameApp app;
};

// Never destroyed at exit: the services' own slots may be gone by then. A run ends with quit.
std::unique_ptr<Run>& run() {
    static auto* current = new std::unique_ptr<Run>();
    return *current;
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
    engine::EngineSetup setup;
    setup.assetFolders.push_back(engine::JniHelper::toUtf8(env, assetFolder));
    setup.writableFolder = engine::JniHelper::toUtf8(env, writableFolder);
    auto& current = run();
    current.reset();  // the previous run, if any, ends before the next one starts
    current = std::make_unique<Run>(std::move(setup));
    setHostBridge(std::make_unique<JniHostBridge>());
    installScreens();  // the splash screen first
    current->app.initGLContextAttrs();
    current->app.applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_step(JNIEnv*, jclass, jfloat seconds) {
    if (run()) engine::Director::instance().step(seconds);
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_pause(JNIEnv*, jclass) {
    if (auto& current = run()) current->app.applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_resume(JNIEnv*, jclass) {
    if (auto& current = run()) current->app.applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_org_florimo_engine_GameNative_quit(JNIEnv*, jclass) {
    run().reset();  // the scenes leave, the store is written out, every service goes
}

}  // extern "C"
