/*
 * Steps a running scene through counted frames of 1/60 s, or through one step of chosen length,
 * and counts the callbacks the scheduler makes. The table covers interval, repeat and delay, and
 * the tests after it cover what happens when callbacks schedule, unschedule or remove things
 * during a step. Time only counts for a node that is on stage and not paused, so most tests put a
 * scene on the director before anything is scheduled. Counters are captured by reference and read
 * once the frames have run.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/Probes.h"

using engine::kRepeatForever;
using engine::Node;
using engine::Scene;
using testing_support::Harness;

namespace {

// The repeat value counts calls after the first, so 2 gives three calls and 0 gives one. A delay
// above 0 stands in for the first interval: with 1 s and 3.5 s, calls come at frames 210 and 270.
struct TickCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedFires;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(SchedulerTicks, FiresOnTheDocumentedFrames) {
    const TickCase& c = GetParam();
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, "tick", c.interval, c.repeat, c.delay);
    h.frames(c.frames);
    EXPECT_EQ(fires, c.expectedFires) << c.name;
}

// Rows are named by index because GoogleTest allows no spaces or punctuation in a test name. With
// interval 0 and a delay of 0.5 s, calls come at frames 30, 31 and 32, hence 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, SchedulerTicks,
    ::testing::Values(
        TickCase{"1 s interval, 59 frames", 1.0f, kRepeatForever, 0, 59, 0},
        TickCase{"1 s interval, 60 frames", 1.0f, kRepeatForever, 0, 60, 1},
        TickCase{"1 s interval, 10 s", 1.0f, kRepeatForever, 0, 600, 10},
        TickCase{"every 1 s, first after 3.5 s: 3.5 s", 1.0f, kRepeatForever, 3.5f, 210, 1},
        TickCase{"every 1 s, first after 3.5 s: 4.49 s", 1.0f, kRepeatForever, 3.5f, 269, 1},
        TickCase{"every 1 s, first after 3.5 s: 4.5 s", 1.0f, kRepeatForever, 3.5f, 270, 2},
        TickCase{"once after 0: next frame", 0, 0, 0, 1, 1},
        TickCase{"once after 0.5 s: 29 frames", 0, 0, 0.5f, 29, 0},
        TickCase{"once after 0.5 s: 30 frames and more", 0, 0, 0.5f, 100, 1},
        TickCase{"every frame", 0, kRepeatForever, 0, 17, 17},
        TickCase{"every frame after 0.5 s: once per frame", 0, kRepeatForever, 0.5f, 32, 3},
        TickCase{"every frame after 0.5 s, repeat 1", 0, 1, 0.5f, 100, 2},
        TickCase{"repeat 2 fires three times", 0.1f, 2, 0, 600, 3}),
    [](const auto& p) { return std::to_string(p.index); });

// A timer that is due several times in one step is called once per interval and receives the
// interval, 0.25, not the step's length of 1.
TEST(Scheduler, LargeDtCatchesUpInOrder) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, "t", 0.25f);
    h.director().step(1.0f);
    EXPECT_EQ(dts, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));

    // A tiny interval under a huge step is capped per step and keeps catching up after.
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, "tiny", 1e-6f);
    h.director().step(1000.0f);
    EXPECT_EQ(fires, 1000);
    // No time passes here, so the second thousand calls come from the backlog: the step over the
    // cap puts calls off and doesn't drop them.
    h.director().step(0);
    EXPECT_EQ(fires, 2000);
}

// Lower priority values run first, and equal ones keep the order in which they were scheduled.
// Adding late before early shows that priority wins over arrival.
TEST(Scheduler, OneStepRunsActionsThenUpdatesByPriorityThenTimers) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    std::vector<std::string> order;
    struct Logged : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back(getName()); }
    };
    auto add = [&](const char* name, int priority) {
        auto n = engine::createWithInit<Logged>();
        n->order = &order;
        n->setName(name);
        scene->addChild(n);
        n->scheduleUpdate(priority);
        return n.get();
    };
    Node* late = add("late", 5);
    add("early", -5);
    add("late too", 5);
    scene->schedule([&](float) { order.push_back("timer 1"); }, "t1", 0);
    scene->schedule([&](float) { order.push_back("timer 2"); }, "t2", 0);
    auto action = testing_support::ProbeAction::create(1.0f);
    late->runAction(action);
    h.frames(1);
    EXPECT_EQ(action->steps, 1);  // the action manager runs before every update
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "late too", "timer 1", "timer 2"}));
}

// Both requests are made inside frame 1 and wait for frame 2. There the update comes ahead of the
// second timer, although it was asked for later, because updates precede timers within a step.
TEST(Scheduler, WhatIsScheduledDuringAStepStartsWithTheNextStep) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    auto child = Node::create();
    scene->addChild(child);
    std::vector<std::string> log;
    struct Counting : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    auto counted = engine::createWithInit<Counting>();
    counted->log = &log;
    scene->addChild(counted);
    scene->scheduleOnce(
        [&](float) {
            log.push_back("first");
            child->scheduleOnce([&](float) { log.push_back("second"); }, 0, "second");
            counted->scheduleUpdate();
        },
        0, "first");
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "update", "second"}));
}

// At scale 2 a frame counts 2/60 s, so 29 frames reach 58/60 s and the 30th completes the 1 s
// interval.
TEST(Scheduler, TimeScaleStretchesEveryTimer) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, "t", 1.0f);
    h.director().getScheduler().setTimeScale(2.0f);
    h.frames(29);
    EXPECT_EQ(fires, 0);
    h.frames(1);
    EXPECT_EQ(fires, 1);
}

TEST(Scheduler, ReschedulingChangesTheIntervalOnly) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, "t", 1.0f);
    h.advance(0.5);
    // The 0.5 s already counted is kept, so the new interval ends 1.5 s from here. Replacing the
    // callback would give 100, and leaving the interval at 1 s would give 2 calls.
    scene->schedule([&](float) { fires += 100; }, "t", 2.0f);  // same key: no second timer
    h.advance(1.5);
    EXPECT_EQ(fires, 1);  // fired once at 2.0 s total with the first callback
    EXPECT_EQ(h.director().getScheduler().timerCount(), 1u);
}

// Timers a and b fall due in the same step, and a was scheduled first, so b is withdrawn before
// its turn comes.
TEST(Scheduler, CallbackMayUnscheduleItselfAndOthers) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    int a = 0, b = 0, updates = 0;
    struct Updating : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    auto other = engine::createWithInit<Updating>();
    other->count = &updates;
    scene->addChild(other);
    scene->schedule(
        [&](float) {
            ++a;
            // The captures are read again after this call, so the running callback has to stay
            // intact until it returns.
            scene->unschedule("a");
            scene->unschedule("b");
            other->unscheduleUpdate();
        },
        "a", 0.1f);
    scene->schedule([&](float) { ++b; }, "b", 0.1f);
    other->scheduleUpdate();
    h.advance(1.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(updates, 6);  // frames 1 to 6: updates run before the timer that stops them
    EXPECT_EQ(h.director().getScheduler().timerCount(), 0u);
}

// Only time on stage and unpaused adds up: 0.4 s and then 0.1 s reach the 0.5 s delay, while the 2
// s before and the 5 s between count for nothing.
TEST(Scheduler, OffStageAndPausedNodesDoNotCount) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    auto node = Node::create();
    int fires = 0;
    node->scheduleOnce([&](float) { ++fires; }, 0.5f, "once");
    h.advance(2.0);  // not on stage yet
    EXPECT_EQ(fires, 0);
    scene->addChild(node);
    h.advance(0.4);
    node->pause();
    h.advance(5.0);
    EXPECT_EQ(fires, 0);
    node->resume();
    h.advance(0.1);
    EXPECT_EQ(fires, 1);
}

// Pausing the director stops the clock for the whole scene, so after resuming the timer still
// needs its full second.
TEST(Scheduler, DirectorPauseFreezesTimers) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, "t", 1.0f);
    h.director().pause();
    h.advance(5.0);
    EXPECT_EQ(fires, 0);
    h.director().resume();
    h.advance(1.0);
    EXPECT_EQ(fires, 1);
}

// The local handle outlives the removal, so the node is taken off the stage first and destroyed at
// the end of the block.
TEST(Scheduler, RemovedNodeNeverCallsBack) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    int fires = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->schedule([&](float) { ++fires; }, "t", 0.1f);
        node->scheduleUpdate();
        node->removeFromParent();
    }  // freed here
    h.advance(1.0);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(h.director().getScheduler().timerCount(), 0u);
}

}  // namespace

// Ended timers lend their entries to the next ones: what the new timer counts (delay, repeats,
// the time elapsed) starts from nothing, whatever the old one had counted.
TEST(Scheduler, ATimerSetAfterOthersEndedCountsFromItsOwnStart) {
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    std::vector<float> ticks;
    // Repeated so that later rounds can pick up an entry that an earlier timer has already used.
    for (int round = 0; round < 3; ++round) {
        scene->schedule([](float) {}, "busy", 0.05f, kRepeatForever, 0.3f);
        h.advance(0.5);
        scene->unschedule("busy");
        h.frames(1);  // the step compacts the ended entry away
        ticks.clear();
        // Two calls are due, at 0.5 s and 0.75 s. A leftover delay, repeat count or elapsed time
        // from the busy timer would shift them or change their number.
        scene->schedule([&](float dt) { ticks.push_back(dt); }, "twice", 0.25f, 1, 0.5f);
        h.advance(0.49);
        EXPECT_TRUE(ticks.empty()) << "round " << round;
        h.advance(1.0);
        ASSERT_EQ(ticks.size(), 2u) << "round " << round;  // at 0.5 s, then 0.25 s later
        // The first call receives the whole delay as its dt, the second the interval.
        EXPECT_NEAR(ticks[0], 0.5f, 1e-4);
        EXPECT_NEAR(ticks[1], 0.25f, 1e-4);
        // A timer that has used up its repeats drops its key without an unschedule call.
        EXPECT_FALSE(scene->isScheduled("twice"));
    }
}

// The scheduler holds the node around its timer's call, as before: a callback that drops the
// last handle to its own node still runs to its end, and the node goes once it returns.
TEST(Scheduler, ANodeWhoseTimerDropsItsLastHandleLivesUntilTheCallbackReturns) {
    struct Counted : Node {
        bool* gone = nullptr;
        ~Counted() override { *gone = true; }
    };
    Harness h;
    auto scene = Scene::create();
    h.director().runWithScene(scene);
    bool gone = false, aliveAtTheEnd = false;
    auto owned = engine::createWithInit<Counted>();
    owned->gone = &gone;
    scene->addChild(owned);
    Counted* raw = owned.get();
    owned.reset();  // the scene holds it alone
    raw->scheduleOnce(
        [&](float) {
            scene->removeChild(raw);  // the last handle: only the scheduler's hold is left
            // Testing gone first matters: raw is only followed if the destructor hasn't run.
            aliveAtTheEnd = !gone && raw->referenceCount() > 0;
        },
        0.1f, "drop");
    h.advance(0.2);
    EXPECT_TRUE(aliveAtTheEnd);
    EXPECT_TRUE(gone);
}
