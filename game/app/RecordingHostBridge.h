// The host bridge of the tests: keeps every call in order and makes none.
//
//   auto& host = static_cast<RecordingHostBridge&>(
//       setHostBridge(std::make_unique<RecordingHostBridge>()));
//   demoClass::Show_Banner();
//   EXPECT_EQ(host.lines(), std::vector<std::string>{"host AppActivity.adshow"});
//
// A test can make methods "missing" (call() returns false, as the JNI bridge does when the
// host lacks them) to check how the game carries on.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/app/GameSettings.h"
#include "game/app/HostBridge.h"

class RecordingHostBridge : public HostBridge {
  public:
    void start(const GameSettings& settings) override;
    bool call(const HostCall& call) override;

    /// Every call so far, oldest first (missing ones included).
    const std::vector<HostCall>& calls() const { return calls_; }
    /// The same as trace lines (traceLine()).
    std::vector<std::string> lines() const;
    void clear() { calls_.clear(); }

    /// Makes "Target.method" (e.g. "GoogleAnalytics.sendScreen") report missing.
    void setMissing(std::string targetDotMethod) { missing_.insert(std::move(targetDotMethod)); }

    /// How many times start() ran, and with which settings last.
    int starts() const { return starts_; }
    const GameSettings& startedWith() const { return settings_; }

  private:
    std::vector<HostCall> calls_;
    std::set<std::string, std::less<>> missing_;
    int starts_ = 0;
    GameSettings settings_;
};
