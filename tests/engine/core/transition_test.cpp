/*
 * Steps transitions frame by frame and checks how they carry one scene over to another. A
 * transition goes on stage as a scene of its own, runs the outgoing and incoming scenes together,
 * swaps which one is visible halfway, then hands over to the incoming one. Input is off meanwhile
 * and must be back on however it ends. The tests cover the normal fade, the incoming scene's
 * clock, a pushed fade, scene changes made in the middle of one, and a custom wipe built on the
 * same hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/LayerColor.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"
#include "support/Probes.h"
#include "support/RecordingRenderer.h"

using engine::Color3B;
using engine::Director;
using engine::Ptr;
using engine::Scene;
using engine::TransitionFade;
using engine::TransitionScene;
using testing_support::Harness;
using testing_support::ProbeAction;
using testing_support::ProbeNode;
using testing_support::RecordingRenderer;
using testing_support::SceneTrace;
using testing_support::TracedScene;

namespace {

using Names = std::set<std::string>;

bool inputOn(Harness& h) {
    return h.director().getEventDispatcher().isEnabled();
}

// Matches whole entries only, so looking for "A exit" does not find "A exit start".
bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// One row of the expected timeline, with opacity from 0 to 255. Frames count from the start of the
// fade, not from the row before.
struct FadeFrame {
    int frame;  // steps since the transition went on stage
    int opacity;
    bool outgoingVisible, incomingVisible;
};

// At 1 s the fade has 60 steps with the swap at 30. The colour rises as frame / 30 * 255, so frame
// 10 gives 85, and falls as (60 - frame) / 30 * 255, so frame 40 gives 170 and frame 54 gives 51.
TEST(TransitionFade, FadesInSwapsAtHalfTimeFadesOutAndHandsOver) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    auto* a = h.runScene(TracedScene::create("A", trace));
    auto b = TracedScene::create("B", trace);
    h.director().replaceScene(TransitionFade::create(1.0f, b));
    h.frames(1);  // on stage at the end of this frame
    auto* fade = dynamic_cast<TransitionFade*>(h.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    // Going on stage is only half of the change: A has begun to leave and B has entered, but the
    // closing callback of each waits for the hand-over.
    EXPECT_TRUE(has(trace.calls, "A exit start"));
    EXPECT_TRUE(has(trace.calls, "B enter"));
    EXPECT_FALSE(has(trace.calls, "A exit"));
    EXPECT_FALSE(has(trace.calls, "B enter done"));

    constexpr FadeFrame timeline[] = {
        {0, 0, true, false},    {10, 85, true, false}, {30, 255, false, true},
        {40, 170, false, true}, {54, 51, false, true},
    };
    int at = 0;
    for (const FadeFrame& f : timeline) {
        h.frames(f.frame - at);
        at = f.frame;
        // Stops the test if the fade has already gone, because the lines below read through plain
        // pointers to it and to A.
        ASSERT_EQ(h.runningScene(), fade) << f.frame;
        EXPECT_NEAR(fade->getColorLayer()->getOpacity(), f.opacity, 1) << f.frame;
        EXPECT_EQ(a->isVisible(), f.outgoingVisible) << f.frame;
        EXPECT_EQ(b->isVisible(), f.incomingVisible) << f.frame;
        EXPECT_FALSE(inputOn(h)) << f.frame;
        EXPECT_TRUE(a->isRunning()) << f.frame;  // its timers and actions go on until the end
    }
    // The last 6 steps. Afterwards the fade and A are no longer used through their pointers; only
    // b, which the test holds itself, is.
    h.frames(60 - at);
    EXPECT_EQ(h.runningScene(), b.get());
    EXPECT_TRUE(inputOn(h));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(trace.destroyed.count("A"));
    // The order matters as much as the calls: A is fully out and cleaned up before B hears that
    // its entrance is done.
    const std::vector<std::string> tail(trace.calls.end() - 3, trace.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"A exit", "A cleanup", "B enter done"}));
    EXPECT_EQ(h.director().getActionManager().targetCount(), 0u);  // the fade went with it
}

TEST(TransitionFade, ColourDurationAndFirstScene) {
    Harness h;
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(1.0f, Scene::create())->getFadeColor(), Color3B::black());

    // A white fade of 0 s as the very first scene: an empty scene stands in for the outgoing
    // one, and the whole fade happens in its first step.
    auto b = Scene::create();
    h.runScene(TransitionFade::create(0.0f, b, Color3B::white()));
    auto* fade = dynamic_cast<TransitionFade*>(h.runningScene());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_EQ(fade->getColorLayer()->getColor(), Color3B::white());
    // With no duration a single step has to reach the swap and the finish together.
    h.frames(1);
    EXPECT_EQ(h.runningScene(), b.get());
    EXPECT_TRUE(inputOn(h));
}

TEST(TransitionFade, TheIncomingScenesClockStartsWithTheTransition) {
    Harness h;
    h.runScene(Scene::create());
    // Built (init) well before the transition: nothing it scheduled counts until it is shown.
    auto b = Scene::create();
    // Stays -1 if the timer never fires, which no valid step number can match.
    int firedAtStep = -1;
    // The callback captures this by reference and the loop below counts with it, so what it stores
    // is the step of the fade in which it fired.
    int step = 0;
    bool duringTransition = false;
    b->scheduleOnce(
        [&](float) {
            firedAtStep = step;
            duringTransition = dynamic_cast<TransitionScene*>(h.runningScene()) != nullptr;
        },
        0.5f, "first line");
    auto action = ProbeAction::create(1.0f);
    b->runAction(action);
    h.advance(1.0);
    EXPECT_EQ(action->steps, 0);

    h.director().replaceScene(TransitionFade::create(1.5f, b));
    h.frames(1);
    // 90 steps are the whole 1.5 s. The 0.5 s timer fires at step 30, before the swap at 45, so
    // B's clock runs even while B is hidden; its 1 s action gets 60 steps and ends before the
    // hand-over.
    for (step = 1; step <= 90; ++step)
        h.frames(1);
    EXPECT_EQ(firedAtStep, 30);
    EXPECT_TRUE(duringTransition);
    EXPECT_EQ(action->steps, 60);
    EXPECT_EQ(h.runningScene(), b.get());
}

TEST(TransitionFade, PushedOverASceneThatWaitsUnderneathForThePop) {
    SceneTrace trace;  // outlives every scene, the director's included
    Harness h;
    auto a = TracedScene::create("A", trace);
    int fires = 0;
    a->schedule([&](float) { ++fires; }, "tick", 0.1f);
    h.runScene(a);
    h.director().pushScene(TransitionFade::create(1.5f, TracedScene::create("B", trace)));
    h.frames(1);
    h.frames(45);  // the outgoing scene keeps running while it is on stage
    // A has run the frame of the push and half the fade, 46 frames in all, and 46 / 6 gives 7
    // whole periods.
    EXPECT_EQ(fires, 7);
    h.frames(45);
    EXPECT_EQ(h.runningScene()->getName(), "B");
    EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    EXPECT_FALSE(a->isRunning());
    // The fade hid A at the swap. It has to be made visible again, or the later pop would bring
    // back a scene that isn't drawn.
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(trace.destroyed.count("A"));
    EXPECT_FALSE(has(trace.calls, "A cleanup"));
    const int firesWhenCovered = fires;
    h.advance(2.0);
    EXPECT_EQ(fires, firesWhenCovered);

    h.director().popScene();
    h.frames(1);
    EXPECT_EQ(h.runningScene(), a.get());
    EXPECT_TRUE(trace.destroyed.count("B"));
    h.advance(1.0);
    // Any 60 frames in a row hold exactly ten 6-frame periods, so this holds wherever in its
    // period the timer was stopped.
    EXPECT_EQ(fires, firesWhenCovered + 10);
    EXPECT_TRUE(inputOn(h));
}

struct MidTransitionCase {
    const char* name;
    bool pushed;  // the fade was pushed over A rather than replacing it
    int atStep;   // when B (the incoming scene) asks for the change, in steps of the fade
    // Called from a timer of the incoming scene, so the change is asked for while that scene and
    // the fade are both in the middle of a step.
    std::function<void(Director&, SceneTrace&)> change;
    int settleFrames;
    std::string running;  // name of the running scene afterwards, "" for none
    Names destroyed;
    size_t stackSize;
};

// The cases differ in who must survive. A pushed fade that is popped gives A back, a push over the
// fade keeps B underneath while A is released, and a change at step 60 falls in the very step
// where the fade finishes, yet C must still win.
TEST(TransitionFade, ChangingScenesWhileOneRunsIsSafe) {
    const MidTransitionCase cases[] = {
        {"replace with a plain scene",
         false,
         20,
         [](Director& d, SceneTrace& t) { d.replaceScene(TracedScene::create("C", t)); },
         1,
         "C",
         {"A", "B"},
         1},
        {"replace with another fade",
         false,
         20,
         [](Director& d, SceneTrace& t) {
             // The new fade needs 60 steps of its own before C is running, so this case settles
             // for 62 frames instead of 1.
             d.replaceScene(TransitionFade::create(1.0f, TracedScene::create("C", t)));
         },
         62,
         "C",
         {"A", "B"},
         1},
        {"push over it",
         false,
         20,
         [](Director& d, SceneTrace& t) { d.pushScene(TracedScene::create("C", t)); },
         1,
         "C",
         {"A"},
         2},
        {"pop a pushed fade",
         true,
         20,
         [](Director& d, SceneTrace&) { d.popScene(); },
         1,
         "A",
         {"B"},
         1},
        {"replace in the frame it finishes",
         false,
         60,
         [](Director& d, SceneTrace& t) { d.replaceScene(TracedScene::create("C", t)); },
         1,
         "C",
         {"A", "B"},
         1},
        {"end the game",
         false,
         20,
         [](Director& d, SceneTrace&) { d.end(); },
         1,
         "",
         {"A", "B"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept outside the block below because scenes destroyed along with the harness still write
        // to it.
        SceneTrace trace;
        {
            Harness h;
            h.runScene(TracedScene::create("A", trace));
            auto b = TracedScene::create("B", trace);
            b->scheduleOnce([&](float) { c.change(h.director(), trace); }, c.atStep / 60.0f,
                            "change");
            auto fade = TransitionFade::create(1.0f, b);
            if (c.pushed) {
                h.director().pushScene(fade);
            } else {
                h.director().replaceScene(fade);
            }
            // The test lets go of B and the fade, so the list of destroyed scenes shows what the
            // director released and isn't held back by these pointers.
            b.reset();
            fade.reset();
            // One frame to put the fade on stage, then the steps up to the change, then the time
            // it needs to settle.
            h.frames(1 + c.atStep + c.settleFrames);
            Scene* running = h.runningScene();
            EXPECT_EQ(running ? running->getName() : "", c.running);
            EXPECT_TRUE(!running || running->isVisible());
            EXPECT_EQ(trace.destroyed, c.destroyed);
            EXPECT_EQ(h.director().getSceneStackSize(), c.stackSize);
            EXPECT_TRUE(inputOn(h));
            // A fade cut short must take its own action with it, not only one that ran to its end.
            EXPECT_EQ(h.director().getActionManager().targetCount(), 0u);
        }
        // With the director gone, every scene that ever went on stage has been released.
        Names entered;
        // Takes the scene name from an entry, as "A" from "A exit start"; the set drops the
        // repeats.
        for (const auto& call : trace.calls)
            entered.insert(call.substr(0, call.find(' ')));
        EXPECT_EQ(trace.destroyed, entered);
    }
}

// An iris wipe as a game builds one on the hooks: a mask on the transition at z 2 with a tag,
// scaled down over the first half, the scenes swapped, scaled up again, then finish().
class IrisStep : public engine::ActionInterval {
  public:
    // The owner is a plain pointer, so the step doesn't keep the transition alive. It must run on
    // something the transition owns, as the mask is.
    static Ptr<IrisStep> create(float duration, TransitionScene* owner) {
        auto a = engine::makeRef<IrisStep>();
        a->initWithDuration(duration);
        a->owner_ = owner;
        return a;
    }
    Ptr<engine::Action> clone() const override { return create(duration_, owner_); }
    void update(float t) override {
        // Decided from the elapsed time with a small tolerance, so frame times that add up to just
        // under half the duration still count as the half.
        const bool secondHalf = elapsed_ + kTimeEpsilon >= duration_ / 2.0;
        const float u = secondHalf ? 2 * t - 1 : 2 * t;
        // Goes from 17 down to 1 and back: t = 0.25 gives 17 - 16 * 0.5 = 9, t = 0.5 gives 1 by
        // either formula, so there is no jump at the swap, and t = 1 gives 17 again.
        target_->setScale(secondHalf ? 1 + 16 * u : 17 - 16 * u);
        // The second half lasts many updates but the swap must happen once. It stands before
        // finish(), so a single long step that lands on t = 1 still swaps first.
        if (secondHalf && !swapped_) {
            swapped_ = true;
            owner_->hideOutShowIn();
        }
        if (t >= 1) owner_->finish();
    }

  private:
    TransitionScene* owner_ = nullptr;
    bool swapped_ = false;
};

class Iris : public TransitionScene {
  public:
    // The cast is needed because the value is too large for an int; it wraps to a negative tag.
    static constexpr int kMaskTag = static_cast<int>(0xFADEFADE);
    void onEnter() override {
        TransitionScene::onEnter();
        // Hidden until hideOutShowIn(), so the first half draws only the outgoing scene under the
        // mask.
        getInScene()->setVisible(false);
        auto mask = ProbeNode::create("mask", {64, 64});
        // Anchored at its middle and placed in the middle of the 1024 x 768 surface, so scaling
        // closes in on the centre.
        mask->setAnchorPoint({0.5f, 0.5f});
        mask->setPosition(512, 384);
        // The same value the step gives at t = 0, so the mask doesn't jump at the first update. At
        // 17 times 64 it is 1088 wide and covers the surface.
        mask->setScale(17.0f);
        addChild(mask, 2, kMaskTag);
        mask->runAction(IrisStep::create(getDuration(), this));
    }
};

TEST(TransitionScene, CarriesAGameMadeIrisWipe) {
    Harness h;
    RecordingRenderer renderer;
    h.director().setRenderer(&renderer);
    auto a = Scene::create();
    a->addChild(ProbeNode::create("a"));
    h.runScene(a);
    auto b = Scene::create();
    b->addChild(ProbeNode::create("b"));
    h.director().replaceScene(engine::createWithInit<Iris>(1.5f, b));
    h.frames(1);
    auto* iris = h.runningScene();
    engine::Node* mask = iris->getChildByTag(Iris::kMaskTag);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 2);
    // The mask is drawn after the scene because of its z order of 2, and "b" is missing because it
    // is still hidden.
    EXPECT_EQ(renderer.labels(), (std::vector<std::string>{"a", "mask"}));
    EXPECT_FLOAT_EQ(mask->getScale(), 17.0f);
    EXPECT_EQ(h.runningLayer<ProbeNode>()->getName(), "b");  // what the transition leads to

    // Half of 1.5 s: the mask is at its smallest and the swap falls in this very frame.
    h.frames(45);
    EXPECT_NEAR(mask->getScale(), 1.0f, 1e-3f);
    EXPECT_EQ(renderer.labels(), (std::vector<std::string>{"b", "mask"}));
    EXPECT_FALSE(inputOn(h));

    // The other half ends with finish(). The mask leaves with the transition, so neither pointer
    // is used after this.
    h.frames(45);
    EXPECT_EQ(h.runningScene(), b.get());
    EXPECT_EQ(renderer.labels(), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(inputOn(h));
}

}  // namespace
