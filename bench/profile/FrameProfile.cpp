// frame_profile: what every frame of every registered scene costs, drawn by the software
// rasterizer on one thread (--threads: in bands on all of them).
//
// Each scene gets a run of its own: the game launches on the home screen, which plays for a
// second unmeasured, then the scene is made and entered through the round fade (as the level
// screen opens its lessons) and played for --seconds with no input, every frame drawn. A
// first run, "(launch)", plays the game's own launch (the splash, then home). Each frame is
// split in four:
//   update  the director's step up to the drawing (timers, actions, a scene change)
//   visit   the tree visited, every node submitting its commands
//   build   the queue turned into canvas-space triangles (drawing order included)
//   raster  the canvas cleared and the triangles drawn
// and counted: heap allocations on every thread. Per scene it prints the busiest second of its
// steady frames (the mean frame of the 60 in a row that cost most), the worst steady frame,
// the transition frames (mean and worst), the scene-change frames and the allocations of the
// steady frames. Times are milliseconds.
//
// On one thread the times are the thread's CPU time; with --threads, the wall clock.
//
// --trace-allocations writes the call stack of every allocation of a measured frame that does
// not start in a transition to stderr, after a line naming the scene and the frame (raw return
// addresses: `addr2line -f -C -i -e frame_profile` reads them; a debug build tells most).
//
//   build-release/frame_profile [--seconds S] [--threads] [--trace-allocations] [--scene NAME]...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/SceneRegistry.h"
#include "game/startup/ScreenWiring.h"
#include "game/toolkit/TransitionRoundFade.h"
#include "support/AllocationCounter.h"
#include "support/BenchGame.h"

namespace {

// On one thread the phases are timed by the thread's own CPU clock, so that time the machine
// gives to other programs is not counted (the machine is often shared); with --threads the
// bands run on other threads too, and the wall clock is the measure.
bool gWallClock = false;

struct Clock {
    using time_point = double;  // milliseconds
    static time_point now() {
        timespec t{};
        clock_gettime(gWallClock ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
};

double msBetween(Clock::time_point a, Clock::time_point b) {
    return b - a;
}

struct Phases {
    double update = 0, visit = 0, build = 0, raster = 0;
    double total() const { return update + visit + build + raster; }
    Phases& operator+=(const Phases& o) {
        update += o.update;
        visit += o.visit;
        build += o.build;
        raster += o.raster;
        return *this;
    }
};

enum class Kind { Steady, Transition, Change };

struct Frame {
    Phases phases;
    Kind kind = Kind::Steady;
    uint64_t allocations = 0;
};

// The software renderer with a stopwatch on each phase of the frame.
class ProfilingRenderer final : public engine::SoftwareRenderer {
  public:
    using SoftwareRenderer::SoftwareRenderer;

    void startFrame() {
        start_ = Clock::now();
        last_ = {};
    }
    void beginFrame() override {
        const auto t0 = Clock::now();
        last_.update = msBetween(start_, t0);
        SoftwareRenderer::beginFrame();  // the canvas cleared: raster
        const auto t1 = Clock::now();
        clear_ = msBetween(t0, t1);
        visitStart_ = t1;
    }
    void endFrame() override {
        const auto t0 = Clock::now();
        prepare();
        const auto t1 = Clock::now();
        drawPrepared();
        const auto t2 = Clock::now();
        last_.visit = msBetween(visitStart_, t0);
        last_.build = msBetween(t0, t1);
        last_.raster = clear_ + msBetween(t1, t2);
    }
    const Phases& last() const { return last_; }

  private:
    Clock::time_point start_ = 0, visitStart_ = 0;
    double clear_ = 0;
    Phases last_;
};

struct Options {
    double seconds = 6;
    bool threads = false;
    bool traceAllocations = false;
    std::vector<std::string> scenes;
};

constexpr float kFrame = 1.0f / 60;
constexpr int kSecond = 60;
constexpr float kFadeSeconds = 1.5f;

// One step of the director, timed and counted; `trace` names the frame when its allocations are
// to be traced (unless it starts in a transition).
Frame step(ProfilingRenderer& renderer, const char* trace = nullptr, int index = 0) {
    auto& director = engine::Director::instance();
    const engine::Scene* before = director.getRunningScene();
    const bool tracing = trace && !dynamic_cast<const engine::TransitionScene*>(before);
    if (tracing) {
        std::fprintf(stderr, "== %s frame %d\n", trace, index);
        testing_support::traceAllocations(true);
    }
    const uint64_t allocations = testing_support::allocationCount();
    renderer.startFrame();
    director.step(kFrame);
    Frame f;
    f.allocations = testing_support::allocationCount() - allocations;
    if (tracing) testing_support::traceAllocations(false);
    f.phases = renderer.last();
    const engine::Scene* now = director.getRunningScene();
    if (now != before)
        f.kind = Kind::Change;
    else if (dynamic_cast<const engine::TransitionScene*>(now))
        f.kind = Kind::Transition;
    if (tracing && f.kind != Kind::Steady) std::fprintf(stderr, "== (not a steady frame)\n");
    return f;
}

void printPhases(const char* label, const Phases& p) {
    std::printf("  %-22s update %6.3f  visit %6.3f  build %6.3f  raster %7.3f  = %7.3f\n", label,
                p.update, p.visit, p.build, p.raster, p.total());
}

void report(const std::string& name, double makeMs, const std::vector<Frame>& frames) {
    std::vector<const Frame*> steady, transition;
    std::vector<const Frame*> changes;
    for (const Frame& f : frames)
        (f.kind == Kind::Steady       ? steady
         : f.kind == Kind::Transition ? transition
                                      : changes)
            .push_back(&f);

    std::printf("%s", name.c_str());
    if (makeMs >= 0) std::printf("  (made in %.3f ms)", makeMs);
    std::printf("\n");

    // The busiest second: the 60 steady frames in a row that cost most, as their mean frame.
    if (!steady.empty()) {
        const size_t window = std::min<size_t>(kSecond, steady.size());
        Phases best;
        double bestTotal = -1;
        for (size_t first = 0; first + window <= steady.size(); ++first) {
            Phases sum;
            for (size_t i = first; i < first + window; ++i)
                sum += steady[i]->phases;
            if (sum.total() > bestTotal) {
                bestTotal = sum.total();
                best = sum;
            }
        }
        const double n = static_cast<double>(window);
        printPhases("busiest second (mean)",
                    {best.update / n, best.visit / n, best.build / n, best.raster / n});
        const Frame* worst = *std::max_element(
            steady.begin(), steady.end(),
            [](const Frame* a, const Frame* b) { return a->phases.total() < b->phases.total(); });
        printPhases("worst steady frame", worst->phases);
    }
    if (!transition.empty()) {
        Phases sum;
        for (const Frame* f : transition)
            sum += f->phases;
        const double n = static_cast<double>(transition.size());
        printPhases("transition (mean)",
                    {sum.update / n, sum.visit / n, sum.build / n, sum.raster / n});
        const Frame* worst = *std::max_element(
            transition.begin(), transition.end(),
            [](const Frame* a, const Frame* b) { return a->phases.total() < b->phases.total(); });
        printPhases("worst transition frame", worst->phases);
    }
    for (const Frame* f : changes)
        printPhases("scene-change frame", f->phases);
    uint64_t allocations = 0;
    size_t allocating = 0;
    for (const Frame* f : steady) {
        allocations += f->allocations;
        allocating += f->allocations > 0;
    }
    // The last second alone tells a scene that has settled from one still starting up.
    uint64_t lastSecond = 0;
    for (size_t i = steady.size() > kSecond ? steady.size() - kSecond : 0; i < steady.size(); ++i)
        lastSecond += steady[i]->allocations;
    std::printf(
        "  allocations: %llu in %zu steady frames (%zu of them allocate), %llu in the last "
        "second\n",
        static_cast<unsigned long long>(allocations), steady.size(), allocating,
        static_cast<unsigned long long>(lastSecond));
}

// One run of the game for `scene` (empty: the game's own launch).
void profile(const std::string& scene, const Options& options) {
    BenchGame game("frame_profile");
    auto& director = engine::Director::instance();
    installScreens();
    if (!scene.empty())
        GameApp::setFirstSceneFactory([] { return SceneRegistry::instance().make("HelloWorld"); });
    ProfilingRenderer renderer(static_cast<int>(engine::Director::kDesignSize.width),
                               static_cast<int>(engine::Director::kDesignSize.height));
    renderer.setDesignSize(engine::Director::kDesignSize);
    renderer.setParallel(options.threads);
    director.setRenderer(&renderer);
    GameApp app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    const int frames = static_cast<int>(options.seconds * kSecond);
    std::vector<Frame> record;
    record.reserve(static_cast<size_t>(frames));
    double makeMs = -1;
    if (!scene.empty()) {
        for (int i = 0; i < kSecond; ++i)
            step(renderer);  // home settles
        const auto t0 = Clock::now();
        auto next = SceneRegistry::instance().make(scene);
        makeMs = msBetween(t0, Clock::now());
        if (!next) {
            std::printf("%s: the registry made no scene\n", scene.c_str());
            director.setRenderer(nullptr);
            return;
        }
        director.replaceScene(TransitionRoundFade::create(kFadeSeconds, next));
    }
    const std::string name = scene.empty() ? "(launch)" : scene;
    const char* trace = options.traceAllocations ? name.c_str() : nullptr;
    for (int i = 0; i < frames; ++i)
        record.push_back(step(renderer, trace, i));
    director.setRenderer(nullptr);
    report(name, makeMs, record);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads") {
            o.threads = true;
        } else if (a == "--trace-allocations") {
            o.traceAllocations = true;
        } else if (a == "--seconds" && i + 1 < argc) {
            o.seconds = std::atof(argv[++i]);
            if (!(o.seconds > 0)) return false;
        } else if (a == "--scene" && i + 1 < argc) {
            o.scenes.emplace_back(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: frame_profile [--seconds S] [--threads] [--trace-allocations] "
                     "[--scene NAME]...\n");
        return 2;
    }
    std::vector<std::string> scenes = options.scenes;
    if (scenes.empty()) {
        BenchGame game("frame_profile_names");  // the registry is filled by a game context
        scenes.emplace_back();                  // the launch first
        for (const std::string& name : SceneRegistry::instance().names())
            scenes.push_back(name);
    }
    gWallClock = options.threads;
    std::printf("frame_profile: %g s a scene, raster on %s; times in ms (%s)\n", options.seconds,
                options.threads ? "all threads" : "one thread",
                options.threads ? "wall clock" : "the thread's CPU time");
    for (const std::string& scene : scenes)
        profile(scene, options);
    return 0;
}
