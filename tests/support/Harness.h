// The headless test harness: a fresh engine context per test, fixed 1/60 s frames.
//
//   Harness h;                                  // new context, random seed 1, log captured
//   auto* scene = h.runScene(Scene::create());  // on stage at once
//   h.advance(0.5);                             // 30 frames of 1/60 s
//   EXPECT_TRUE(h.log().has("..."));
//
// Touch injection lives in Touches.h.
#pragma once

#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/scene/Scene.h"

namespace testing_support {

class Harness {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    Harness() : context_(std::make_unique<engine::EngineContext>(engineTestSetup())) {}
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director& director() { return engine::Director::instance(); }
    /// The engine context of this run (the game's, under a GameHarness).
    engine::EngineContext& context() { return *engine::EngineContext::current(); }

    /// Steps whole 1/60 s frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().step(kFrame);
    }

    /// Runs `scene`: at once on an idle director, else as a replacement at the end of the next
    /// frame. Returns the scene (owned by the director).
    template <class S>
    S* runScene(engine::Ptr<S> scene) {
        S* raw = scene.get();
        director().runWithScene(engine::Ptr<engine::Scene>(scene));
        return raw;
    }
    /// The scene on stage (a transition while one runs).
    engine::Scene* runningScene() { return director().getRunningScene(); }
    /// The first child of type T of the running scene; during a transition, of the scene it
    /// leads to. Nullptr when there is none.
    template <class T = engine::Node>
    T* runningLayer() {
        engine::Scene* s = runningScene();
        if (auto* t = dynamic_cast<engine::TransitionScene*>(s)) s = t->getInScene();
        if (!s) return nullptr;
        for (const auto& c : s->getChildren())
            if (auto* layer = dynamic_cast<T*>(c.get())) return layer;
        return nullptr;
    }

    /// Every log line written since the harness was made.
    engine::LogCapture& log() { return log_; }

  protected:
    /// The engine's own tests name their files by path, not through the asset search.
    static engine::EngineSetup engineTestSetup() {
        engine::EngineSetup setup;
        setup.searchAssets = false;
        return setup;
    }
    struct NoContext {};
    /// For harnesses that make a context of their own (GameHarness makes a game context).
    explicit Harness(NoContext) {}

  private:
    engine::LogCapture log_;
    std::unique_ptr<engine::EngineContext> context_;
};

}  // namespace testing_support
