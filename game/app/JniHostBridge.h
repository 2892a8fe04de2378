// The host bridge on Android: calls the Java host's static methods through
// engine/host/JniHelper and binds the host's native callbacks.
//
// The Java class of each target comes from the settings (GameSettings: MainActivityClass,
// AdActivityClass, AnalyticsClass). A call whose class or method is missing is skipped and
// reported as missing; one that throws counts as made (JniHelper logs it). The hooks do
// nothing; a web page is opened by the main activity's static `openUrl(String)`.
//
// start() binds the callbacks of HostCallbacks.h to the static native methods of the
// settings' NativeBridgeClass, one by one, so a host that declares only some of them still
// gets those. It needs the VM JniHelper was given in JNI_OnLoad, and must run on a thread Java
// started (the game's main thread), where the host's classes can be found.
#pragma once

#include "game/app/GameSettings.h"
#include "game/app/HostBridge.h"

class JniHostBridge : public HostBridge {
  public:
    void start(const GameSettings& settings) override;
    bool call(const HostCall& call) override;

    /// How many native callbacks the last start() bound (diagnostics).
    int boundCallbacks() const { return bound_; }

  private:
    const std::string* classFor(HostTarget target) const;

    GameSettings settings_;
    int bound_ = 0;
};
