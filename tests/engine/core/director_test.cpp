/*
 * Steps a director frame by frame through a test harness and checks what becomes of scenes and the
 * work scheduled on them. A call only asks for a scene change; it happens at the end of the next
 * frame stepped, so the tests step once before looking. Busy loads a scene with work, the trace
 * records scene callbacks and destructions, and counts() tells what is still registered. Other
 * tests cover pausing, bad frame times, point conversion and refused settings. Frames are 1/60 s,
 * so 0.1 s is 6 of them.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"
#include "support/Probes.h"

using engine::Director;
using engine::Node;
using engine::Ptr;
using engine::Scene;
using engine::Vec2;
using testing_support::Harness;
using testing_support::ProbeAction;
using testing_support::SceneTrace;
using testing_support::TracedScene;

namespace {

using Calls = std::vector<std::string>;

// The count pointer has to be set before the first update, which writes through it unchecked.
struct UpdateCounter : Node {
    int* count = nullptr;
    void update(float) override { ++*count; }
};

/// A scene's worth of activity: a child with a 0.1 s timer, a per-frame update and a long
/// action, plus a 1 s timer on the scene itself.
struct Busy {
    int fires = 0;
    int updates = 0;
    // A counted pointer, so the action can still be questioned after its scene is destroyed. The
    // child below is a plain pointer and is valid only while the scene lives.
    Ptr<ProbeAction> action;
    Node* child = nullptr;

    // The timer and the update write into this object, so it must stay alive for as long as frames
    // are stepped with the scene. One call adds two timers, one update and one action target.
    void fill(Scene* scene) {
        auto c = engine::createWithInit<UpdateCounter>();
        c->count = &updates;
        scene->addChild(c);
        c->schedule([this](float) { ++fires; }, "tick", 0.1f);
        c->scheduleUpdate();
        action = ProbeAction::create(100.0f);
        c->runAction(action);
        scene->schedule([](float) {}, "slow", 1.0f);
        child = c.get();
    }
};

// Compared as a whole: a scene filled by Busy gives {2, 2, 1}, where the second update is the
// action manager's own, and a leftover of any of the three kinds breaks the equality.
struct Counts {
    size_t timers, updates, actionTargets;
    bool operator==(const Counts&) const = default;
};

Counts counts(Director& d) {
    return {d.getScheduler().timerCount(), d.getScheduler().updateCount(),
            d.getActionManager().targetCount()};
}

// Nothing scheduled but the action manager's own update.
constexpr Counts kIdle{0, 1, 0};

TEST(Director, ReplaceReleasesTheOldSceneWithItsTimersAndActions) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    Busy busy;
    {
        auto a = TracedScene::create("A", trace);
        busy.fill(a);
        h.runScene(a);
    }
    // 30 frames: the 0.1 s timer fires at frames 6, 12, 18, 24 and 30, hence 5.
    h.advance(0.5);
    EXPECT_EQ(busy.fires, 5);
    EXPECT_EQ(counts(h.director()), (Counts{2, 2, 1}));

    auto b = TracedScene::create("B", trace);
    h.director().replaceScene(b);
    EXPECT_EQ(h.director().getNextScene(), b.get());
    EXPECT_EQ(h.runningScene()->getName(), "A");  // until the end of the frame
    h.frames(1);
    EXPECT_EQ(h.runningScene(), b.get());
    EXPECT_EQ(h.director().getNextScene(), nullptr);
    EXPECT_TRUE(trace.destroyed.count("A"));
    // B schedules nothing itself, so anything above idle would be left over from A.
    EXPECT_EQ(counts(h.director()), kIdle);
    EXPECT_FALSE(busy.action->isRunning());
    EXPECT_EQ(trace.calls, (Calls{"A enter", "A enter done", "A exit start", "A exit", "A cleanup",
                                  "B enter", "B enter done"}));
    h.advance(1.0);
    EXPECT_EQ(busy.updates, 31);  // the frame of the replace still belonged to A, no more
    EXPECT_EQ(busy.fires, 5);
}

// Both timers fall due in the same frame, "go" first. The replace is asked for from inside a
// callback that A itself owns, so A has to survive until the frame is over, and "later" proves
// that it does.
TEST(Director, ASceneReplacedFromItsOwnCallbackFinishesTheFrame) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    auto* a = h.runScene(TracedScene::create("A", trace));
    bool laterRan = false;
    a->scheduleOnce([&](float) { h.director().replaceScene(TracedScene::create("B", trace)); },
                    0.1f, "go");
    a->scheduleOnce([&](float) { laterRan = true; }, 0.1f, "later");
    h.advance(0.1);
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(h.runningScene()->getName(), "B");
    EXPECT_TRUE(trace.destroyed.count("A"));
}

// Follows one timer across the pause by counting frames: 33 before the push, 1 more in the frame
// of the push, none while covered, then 2 after the pop. The timer must keep its place in its
// 6-frame period, not start over.
TEST(Director, PushPausesTheSceneUnderneathAndPopResumesItExactly) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    Busy busy;
    auto a = TracedScene::create("A", trace);
    busy.fill(a);
    h.runScene(a);
    h.frames(33);  // the 0.1 s timer fired at frames 6, 12 ... 30
    EXPECT_EQ(busy.fires, 5);

    h.director().pushScene(TracedScene::create("B", trace));
    h.frames(1);  // A's last frame
    EXPECT_EQ(h.runningScene()->getName(), "B");
    EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(busy.child->isPaused());
    EXPECT_TRUE(h.director().getScheduler().isTargetPaused(busy.child));

    // 300 frames with B on top; the counts stay at the 34 that A had run.
    h.advance(5.0);
    EXPECT_EQ(busy.fires, 5);
    EXPECT_EQ(busy.updates, 34);
    EXPECT_EQ(busy.action->steps, 34);

    h.director().popScene();
    h.frames(1);  // B's last frame; A is back on stage at its end
    EXPECT_EQ(h.runningScene(), a.get());
    EXPECT_TRUE(trace.destroyed.count("B"));
    EXPECT_FALSE(trace.destroyed.count("A"));
    EXPECT_EQ(busy.updates, 34);

    h.frames(2);  // 34 frames of A's time plus 2: the timer's next fire at 36
    EXPECT_EQ(busy.fires, 6);
    EXPECT_EQ(busy.updates, 36);
    EXPECT_EQ(busy.action->steps, 36);
    // 36 frames are 0.6 s of a 100 s action, so the progress is 0.006.
    EXPECT_NEAR(busy.action->progress, 36.0f / 60.0f / 100.0f, 1e-6f);
}

// Two requests before a single step: the push makes the stack A, B and the replace swaps only its
// top, giving A, C. B never gets on stage, yet what its filling scheduled must still be removed.
TEST(Director, PushThenReplaceInOneFrameKeepsTheSceneUnderneath) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    Busy underneath, dropped;
    auto a = TracedScene::create("A", trace);
    underneath.fill(a);
    h.runScene(a);
    {
        auto b = TracedScene::create("B", trace);
        // Had B's work stayed behind, the count further down would be {4, 3, 2} instead of {2, 2,
        // 1}.
        dropped.fill(b);  // its init scheduled things that must go with it
        h.director().pushScene(b);
    }
    h.director().replaceScene(TracedScene::create("C", trace));
    h.frames(1);
    EXPECT_EQ(h.runningScene()->getName(), "C");
    EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    EXPECT_TRUE(trace.destroyed.count("B"));
    EXPECT_FALSE(trace.destroyed.count("A"));
    EXPECT_EQ(counts(h.director()), (Counts{2, 2, 1}));  // A's, paused

    h.director().popScene();
    // Of these 6 frames the first is still C's and the other 5 are A's. With the one A ran before
    // it was covered that makes 6, so its timer fires exactly once.
    h.advance(0.1);
    EXPECT_EQ(h.runningScene(), a.get());
    EXPECT_EQ(underneath.fires, 1);
    EXPECT_EQ(std::count(trace.calls.begin(), trace.calls.end(), "A cleanup"), 0);
}

TEST(Director, ReplacingAllScenesReleasesThoseUnderneathToo) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    Busy under, top;
    auto a = TracedScene::create("A", trace);
    under.fill(a);
    h.runScene(a);
    {
        auto b = TracedScene::create("B", trace);
        top.fill(b);
        h.director().pushScene(b);
    }
    h.frames(1);
    // Drops the test's own hold on A, so from here only the director can keep it alive.
    a.reset();
    ASSERT_EQ(h.director().getSceneStackSize(), 2u);

    // Each round trip leaves exactly one scene and nothing of the others still scheduled.
    for (const char* name : {"C", "D"}) {
        // On the first pass this clears A and B, on the second C and the scene pushed over it. The
        // push at the end of each pass makes sure there is again something underneath.
        h.director().replaceAllScenes(TracedScene::create(name, trace));
        h.frames(1);
        EXPECT_EQ(h.runningScene()->getName(), name);
        EXPECT_EQ(h.director().getSceneStackSize(), 1u);
        h.director().pushScene(TracedScene::create("over", trace));
        h.frames(1);
        EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    }
    EXPECT_TRUE(trace.destroyed.count("A"));
    EXPECT_TRUE(trace.destroyed.count("B"));
    EXPECT_TRUE(trace.destroyed.count("C"));
    EXPECT_EQ(counts(h.director()), kIdle);

    // With one scene in the stack it is a plain replace.
    h.director().replaceAllScenes(TracedScene::create("E", trace));
    h.frames(1);
    // E is now alone in the stack, so this is the one-scene case; the call before it still had two
    // scenes to clear.
    h.director().replaceAllScenes(TracedScene::create("F", trace));
    h.frames(1);
    EXPECT_EQ(h.runningScene()->getName(), "F");
    EXPECT_EQ(h.director().getSceneStackSize(), 1u);
    EXPECT_TRUE(trace.destroyed.count("E"));
}

TEST(Director, EndingTheGameReleasesEverySceneAndStaysSafe) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    h.runScene(TracedScene::create("A", trace));
    h.director().pushScene(TracedScene::create("B", trace));
    h.frames(1);
    h.director().end();
    h.frames(1);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.runningScene(), nullptr);
    EXPECT_EQ(trace.destroyed, (std::set<std::string>{"A", "B"}));

    // Popping the last scene, from inside that scene's own timer, ends it the same way.
    auto* c = h.runScene(TracedScene::create("C", trace));
    // Running a scene again after end() takes the director out of its ended state.
    EXPECT_FALSE(h.director().isEnded());
    Busy busy;
    busy.fill(c);
    bool sameFrameRan = false;
    // Both timers are due at frame 30. The pop empties the stack, but C must last until the frame
    // ends, so the second callback still runs. After that c points to a destroyed scene and must
    // not be used.
    c->scheduleOnce([&](float) { h.director().popScene(); }, 0.5f, "pop");
    c->scheduleOnce([&](float) { sameFrameRan = true; }, 0.5f, "after");
    h.advance(0.5);
    EXPECT_TRUE(sameFrameRan);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_TRUE(trace.destroyed.count("C"));
    EXPECT_EQ(counts(h.director()), kIdle);
    h.advance(1.0);  // stepping with nothing to run is fine
    // A pop with an empty stack has to be harmless.
    h.director().popScene();
    h.frames(1);
    EXPECT_EQ(h.runningScene(), nullptr);
}

// Pausing stops game time but not the frame count: 30 frames run, then 180 pass while paused, so
// the total is 210 while the timer, the update and the action stay at their values for 30.
TEST(Director, PauseFreezesTimersUpdatesAndActionsButNotSceneChanges) {
    Harness h;
    Busy busy;
    auto a = Scene::create();
    busy.fill(a);
    h.runScene(a);
    h.advance(0.5);
    const double gameTime = h.director().getGameTime();
    h.director().pause();
    h.advance(3.0);
    EXPECT_EQ(busy.fires, 5);
    EXPECT_EQ(busy.updates, 30);
    EXPECT_EQ(busy.action->steps, 30);
    // Compared exactly, since a paused director must add nothing at all to the time.
    EXPECT_EQ(h.director().getGameTime(), gameTime);
    EXPECT_EQ(h.director().getTotalFrames(), 30u + 180u);

    h.director().resume();
    h.advance(0.1);
    EXPECT_EQ(busy.fires, 6);
    EXPECT_EQ(busy.action->steps, 36);

    h.director().pause();
    auto b = Scene::create();
    h.director().replaceScene(b);
    h.frames(1);
    EXPECT_EQ(h.runningScene(), b.get());
}

// Each bad value gets a new harness, so none can hide the effect of another. The timer firing
// once, 0.1 s later, shows that nothing stuck: a NaN added to a running sum would keep it NaN for
// good.
TEST(Director, BadFrameTimesCountAsZero) {
    for (float dt :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Harness h;
        auto* scene = h.runScene(Scene::create());
        int fires = 0;
        scene->schedule([&](float) { ++fires; }, "t", 0.1f);
        h.director().step(dt);
        EXPECT_EQ(fires, 0) << dt;
        EXPECT_EQ(h.director().getGameTime(), 0.0) << dt;
        h.advance(0.1);
        EXPECT_EQ(fires, 1) << dt;
    }
}

// The view point is in frame pixels with y going down from the top; the design point is on the
// 1024 x 768 surface with y going up from the bottom.
struct FitCase {
    float frameW, frameH;
    Vec2 view, design;
};

// The axes scale separately. For a 1280 x 720 frame and the point (128, 72), x is 128 * 1024 /
// 1280 = 102.4 and y is 768 - 72 * 768 / 720 = 691.2. Converting back must return the starting
// point.
TEST(Director, ExactFitStretchesTheDesignSurfaceOverAnyFrame) {
    constexpr FitCase cases[] = {
        {1024, 768, {0, 0}, {0, 768}},
        {1024, 768, {1024, 768}, {1024, 0}},
        {1024, 768, {100, 100}, {100, 668}},
        {2048, 1536, {1024, 768}, {512, 384}},
        {2048, 1536, {2048, 0}, {1024, 768}},
        {1280, 720, {640, 360}, {512, 384}},
        {1280, 720, {128, 72}, {102.4f, 691.2f}},
        {800, 1280, {400, 640}, {512, 384}},
        {800, 1280, {0, 1280}, {0, 0}},
    };
    for (const FitCase& c : cases) {
        Harness h;
        h.director().setFrameSize(c.frameW, c.frameH);
        EXPECT_EQ(h.director().getWinSize(), engine::Size(1024, 768));
        const Vec2 gl = h.director().convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.design.x, 1e-3f) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(gl.y, c.design.y, 1e-3f) << c.frameW << "x" << c.frameH;
        const Vec2 back = h.director().convertToUI(gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3f);
        EXPECT_NEAR(back.y, c.view.y, 1e-3f);
    }
}

TEST(Director, RejectsMeaninglessSizesAndIntervals) {
    Harness h;
    Director& d = h.director();
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(d.isDisplayStats());
    // Good values that differ from the defaults come first, so the checks below can tell a refused
    // setting, which keeps the last good value, from one that falls back to the default.
    d.setAnimationInterval(1.0 / 30.0);
    d.setDisplayStats(true);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 30.0);
    EXPECT_TRUE(d.isDisplayStats());

    d.setFrameSize(800, 600);
    d.setAnimationInterval(0);
    // One bad side refuses the whole size: the valid 720 must not be taken either.
    d.setFrameSize(0, 720);
    d.setFrameSize(-5, 5);
    // NaN compares false with everything, so a plain "not greater than zero" and a plain "less
    // than or equal to zero" treat it differently; here it must be refused.
    d.setDesignResolutionSize(std::nanf(""), 768);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 30.0);
    EXPECT_EQ(d.getFrameSize(), engine::Size(800, 600));
    EXPECT_EQ(d.getWinSize(), engine::Size(1024, 768));
    EXPECT_TRUE(h.log().contains("ignoring frame interval 0"));
    EXPECT_TRUE(h.log().contains("ignoring frame size 0 x 720"));
}

}  // namespace
