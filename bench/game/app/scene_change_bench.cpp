// What a scene change costs the main thread, on the wall clock: the scene made as a tap or a
// timer makes it (its pictures cold: the texture cache emptied first, which settles every picture
// still decoding), entered through the round fade as the level screen opens its lessons, and the
// frames of the change drawn by the software renderer on one thread. The time of an iteration is
// the making of the scene; "worst_frame_ms" is the longest of the frames that follow until the fade
// is over, which includes any wait for a picture still decoding when it is first drawn.
//
// BM_LaunchToHome does the same for the game's launch.
//
//   build-release/bench_game_app --benchmark_filter='SceneChange|LaunchToHome'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Director.h"
#include "engine/media/TextureCache.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/SceneRegistry.h"
#include "game/startup/ScreenWiring.h"
#include "game/toolkit/TransitionRoundFade.h"
#include "support/BenchGame.h"

namespace {

using WallClock = std::chrono::steady_clock;

double msSince(WallClock::time_point t0) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - t0).count();
}

constexpr float kFrame = 1.0f / 60;
constexpr float kFadeSeconds = 1.5f;
constexpr int kChangeFrames = 100;  // the fade (90 frames) and a few after it

void BM_SceneChange(benchmark::State& state, const std::string& name) {
    BenchGame game("scene_change");
    auto& director = engine::Director::instance();
    installScreens();
    GameApp::setFirstSceneFactory([] { return SceneRegistry::instance().make("HelloWorld"); });
    engine::SoftwareRenderer renderer(static_cast<int>(engine::Director::kDesignSize.width),
                                      static_cast<int>(engine::Director::kDesignSize.height));
    renderer.setDesignSize(engine::Director::kDesignSize);
    director.setRenderer(&renderer);
    GameApp app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    for (int i = 0; i < 60; ++i)
        director.step(kFrame);  // home settles

    double worstFrame = 0, worstMake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::instance().removeAllTextures();
        state.ResumeTiming();
        const auto t0 = WallClock::now();
        auto next = SceneRegistry::instance().make(name);
        director.replaceScene(TransitionRoundFade::create(kFadeSeconds, next));
        worstMake = std::max(worstMake, msSince(t0));
        state.PauseTiming();
        for (int i = 0; i < kChangeFrames; ++i) {
            const auto f0 = WallClock::now();
            director.step(kFrame);
            worstFrame = std::max(worstFrame, msSince(f0));
        }
        state.ResumeTiming();
    }
    state.counters["worst_make_ms"] = worstMake;
    state.counters["worst_frame_ms"] = worstFrame;
    director.setRenderer(nullptr);
}

// The game's own launch: the splash, then the home screen it opens straight away (no
// transition, so home's pictures are drawn in the frame that makes it). A fresh game context
// each time, so every cache starts cold; the splash picture is read ahead of the context as the
// desktop program reads it. "first_frame_ms" is the slowest first frame (the splash's first
// draw, which waits for its picture if that is still decoding).
void BM_LaunchToHome(benchmark::State& state) {
    double worstFrame = 0, worstFirstFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchGame game("scene_change_launch", firstScenePictures());
            auto& director = engine::Director::instance();
            installScreens();
            engine::SoftwareRenderer renderer(
                static_cast<int>(engine::Director::kDesignSize.width),
                static_cast<int>(engine::Director::kDesignSize.height));
            renderer.setDesignSize(engine::Director::kDesignSize);
            director.setRenderer(&renderer);
            GameApp app;
            app.initGLContextAttrs();
            state.ResumeTiming();
            app.applicationDidFinishLaunching();
            state.PauseTiming();
            for (int i = 0; i < 6 * 60; ++i) {
                const auto f0 = WallClock::now();
                director.step(kFrame);
                const double ms = msSince(f0);
                worstFrame = std::max(worstFrame, ms);
                if (i == 0) worstFirstFrame = std::max(worstFirstFrame, ms);
            }
            director.setRenderer(nullptr);
        }
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["first_frame_ms"] = worstFirstFrame;
}
BENCHMARK(BM_LaunchToHome)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kScenes[] = {
    "LevelScreen",      "Phase1_View1",         "Phase1_View4",           "Phase1_Seasons",
    "Water_Cycle_View", "Phase2_NatureView",    "Phase2_beachView",       "Phase2_FarmView",
    "Phase4_SnowView",  "Phase2_PanelActivtiy", "Phase2_DottedActivity",  "Phase3_Common_Bg",
    "Phase3_BirdView",  "Phase3_Bubble_View",   "Phase3_LeafJigsaw_View", "Phase3_DressupView",
};

const bool kRegistered = [] {
    for (const char* scene : kScenes)
        benchmark::RegisterBenchmark((std::string("BM_SceneChange/") + scene).c_str(),
                                     [scene](benchmark::State& s) { BM_SceneChange(s, scene); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

}  // namespace
