#include "desktop/lib/Session.h"

#include "desktop/lib/GameBinding.h"
#include "desktop/lib/SceneName.h"
#include "desktop/lib/Screen.h"
#include "desktop/lib/Trace.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"

namespace desktop {
namespace {

// The clock is a sum of frame times; a limit of 3 s must be reached by the frame that makes
// 180/60, whatever the rounding.
constexpr double kSlack = 1e-9;

constexpr int kScriptFinger = 0;

}  // namespace

Session::Session(Config config, GameBinding& game, Screen& screen, Trace* trace)
    : config_(std::move(config)), game_(game), screen_(screen), trace_(trace) {
    if (config_.hasScript) script_ = std::make_unique<ScriptPlayer>(config_.script, *this);
}

void Session::launch(const LaunchPlan& plan) {
    engine::Director::instance().setRenderer(screen_.renderer());
    setTime(0);
    game_.launch(plan);
    if (script_) script_->advance(0);
}

void Session::setTime(double clock) {
    clock_ = clock;
    if (trace_) trace_->setTime(clock);
}

void Session::frame(float dt, double clockAfter) {
    // Events of the frame carry the time the frame reaches: a timer due at 0.5 s fires in
    // the step that takes the clock to 0.5 s.
    setTime(clockAfter);
    engine::Director::instance().step(dt);
    if (script_) script_->advance(clock_);
}

bool Session::finished() const {
    if (stopped_ || engine::Director::instance().isEnded()) return true;
    if (script_ && script_->failed()) return true;
    if (config_.seconds) return clock_ + kSlack >= *config_.seconds;
    return script_ && script_->isDone(clock_);
}

std::string Session::failure() const {
    return script_ ? script_->failure() : std::string();
}

void Session::touch(engine::TouchPhase phase, engine::Vec2 point) {
    engine::Director::instance().getEventDispatcher().dispatchTouch(phase, kScriptFinger, point);
}

void Session::backKey() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(engine::KeyCode::Back, true);
    dispatcher.dispatchKey(engine::KeyCode::Back, false);
}

void Session::enterBackground() {
    if (background_) return;
    background_ = true;
    game_.enterBackground();
    // A paused director runs no timers, so the store's coalesced write would wait for the
    // foreground: what was stored so far goes to disk now, as on a phone.
    engine::KeyValueStore::instance().flushIfDirty();
}

void Session::enterForeground() {
    if (!background_) return;
    background_ = false;
    game_.enterForeground();
}

bool Session::saveScreenshot(const std::string& file, std::string& error) {
    return screen_.savePng(file, error);
}

std::string Session::runningLayerClass() {
    return layerClassName(engine::Director::instance().getRunningScene());
}

}  // namespace desktop
