// Spawn, Repeat, RepeatForever, Speed and TargetedAction.
#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Journal;
using action_tests::Probe;
using action_tests::Stage;
using Events = std::vector<std::string>;

namespace {

// The length is the largest of 0.5, 1 and 0 s. The parts start in list order in the first frame,
// and the zero-length one also stops there, without waiting for the others.
TEST(Spawn, LastsAsLongAsItsLongestPartAndEndsShorterOnesAtTheirEnd) {
    Stage s;
    Journal& j = s.journal;
    auto spawn = Spawn::create(
        {Probe::create(0.5f, "A", &j), Probe::create(1, "B", &j), Probe::create(0, "Z", &j)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    s.node->runAction(spawn);
    // One frame short of the full 60: the spawn must still count as running although two of its
    // parts have ended.
    s.h.frames(59);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    s.h.frames(1);
    EXPECT_EQ(j.events, (Events{"A start@1", "B start@1", "Z start@1", "Z stop@1", "A stop@30",
                                "B stop@60"}));
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Spawn, RunsItsPartsTogether) {
    Stage s;
    // After 15 frames the turn is half done, at -180, while the 0.25 s scaling has just ended and
    // must hold its value for the rest of the spawn.
    s.node->runAction(Spawn::create(RotateBy::create(0.5f, -360), ScaleTo::create(0.25f, 0.5f)));
    s.h.frames(15);
    EXPECT_NEAR(s.node->getRotation(), -180, 1e-3);
    EXPECT_FLOAT_EQ(s.node->getScale(), 0.5f);
    s.h.frames(15);
    EXPECT_FLOAT_EQ(s.node->getRotation(), -360);
}

TEST(Spawn, StoppingStopsOnlyThePartsStillRunning) {
    Stage s;
    Journal& j = s.journal;
    s.node->runAction(Spawn::create(Probe::create(0.25f, "A", &j), Probe::create(1, "B", &j)));
    // A ended in frame 15. The stop comes between frames 20 and 21, and the probe records the
    // upcoming one, hence "B stop@21"; A must not be stopped a second time.
    s.h.frames(20);
    s.node->stopAllActions();
    EXPECT_EQ(j.events, (Events{"A start@1", "B start@1", "A stop@15", "B stop@21"}));
}

// Expected starts and stops are kept apart because they differ by one while a round is still open.
struct RepeatCase {
    const char* name;
    unsigned times;
    float innerDuration;
    int frames;
    int expectedStarts;
    int expectedStops;
    bool expectedRunning;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class RepeatCount : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatCount, RestartsTheInnerActionEachRound) {
    const RepeatCase& c = GetParam();
    Stage s;
    Journal& j = s.journal;
    s.node->runAction(Repeat::create(Probe::create(c.innerDuration, "P", &j), c.times));
    s.h.frames(c.frames);
    int starts = 0, stops = 0;
    for (const auto& e : j.events) {
        // Searching backwards from position 0 can match only at the beginning of the event, and
        // the comparison adds 1 or 0.
        starts += e.rfind("P start", 0) == 0;
        stops += e.rfind("P stop", 0) == 0;
    }
    EXPECT_EQ(starts, c.expectedStarts) << c.name;
    EXPECT_EQ(stops, c.expectedStops) << c.name;
    EXPECT_EQ(s.node->getNumberOfRunningActions(), c.expectedRunning ? 1u : 0u) << c.name;
}

// A round of 0.25 s is 15 frames, so three end in frame 45: one frame earlier there are 3 starts
// but only 2 stops. The suite's last argument names the cases by index, since test names may not
// hold the spaces and points of the case names.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RepeatCount,
    ::testing::Values(RepeatCase{"3 x 0.25 s, after 44 frames", 3, 0.25f, 44, 3, 2, true},
                      RepeatCase{"3 x 0.25 s, after 45 frames", 3, 0.25f, 45, 3, 3, false},
                      RepeatCase{"5 x length 0, all in one frame", 5, 0, 1, 5, 5, false},
                      RepeatCase{"once", 1, 0.5f, 30, 1, 1, false},
                      RepeatCase{"0 times does nothing", 0, 0.5f, 5, 0, 0, false}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Repeat, EachRoundReadsTheNodeAfresh) {
    Stage s;
    // The scale goes 1, 2, 4, 8 only because each round reads the node when it starts; three
    // rounds that all reused the first reading would end at 2.
    s.node->runAction(Repeat::create(ScaleBy::create(0.25f, 2), 3));
    s.h.frames(45);
    EXPECT_FLOAT_EQ(s.node->getScale(), 8);
}

// Rounds of 0.11 s end at 0.11, 0.22, 0.33, 0.44 s: frames 7, 14, 20 and 27 when the
// overflow of each frame carries into the next round (restarting from 0 would give 28).
TEST(RepeatForever, CarriesTheOverflowIntoTheNextRound) {
    Stage s;
    Journal& j = s.journal;
    s.node->runAction(RepeatForever::create(Probe::create(0.11f, "P", &j)));
    s.h.frames(27);
    Events stops;
    for (const auto& e : j.events)
        if (e.rfind("P stop", 0) == 0) stops.push_back(e);
    EXPECT_EQ(stops, (Events{"P stop@7", "P stop@14", "P stop@20", "P stop@27"}));
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
}

// A zero-length round uses up no time, so carrying the overflow on would never leave the frame. An
// endless repeat therefore stops after one round a frame, while a counted Repeat runs all its
// zero-length rounds at once.
TEST(RepeatForever, ARoundOfLengthZeroRunsOncePerFrame) {
    Stage s;
    int calls = 0;
    s.node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    s.h.frames(10);
    EXPECT_EQ(calls, 10);
}

TEST(RepeatForever, APulseAlternatesFromTheScaleItStartedWith) {
    Stage s;
    const float sx = s.node->getScaleX(), sy = s.node->getScaleY();
    // Both steps name absolute scales. The y scale starts at 1.0 but each round ends at 1.1, so
    // later rounds start from a different y and still reach the same peak.
    auto pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, sx + 0.1f, sy + 0.2f),
                                                        ScaleTo::create(0.5f, sx, sy + 0.1f)));
    pulse->setTag(5556);
    s.node->runAction(pulse);
    for (int round = 0; round < 3; ++round) {
        s.h.frames(30);
        EXPECT_FLOAT_EQ(s.node->getScaleX(), 1.1f);
        EXPECT_FLOAT_EQ(s.node->getScaleY(), 1.2f);
        s.h.frames(30);
        EXPECT_FLOAT_EQ(s.node->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(s.node->getScaleY(), 1.1f);
    }
    // An endless repeat does not finish by itself; it is found here by the tag set on the outer
    // action.
    s.node->stopActionByTag(5556);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Speed, ScalesTheTimeOfTheInnerAction) {
    Stage s;
    // At speed 1 the move covers one unit a frame, so 15 frames at double speed give 30.
    auto fast = Speed::create(MoveBy::create(1, {60, 0}), 2);
    s.node->runAction(fast);
    s.h.frames(15);
    EXPECT_NEAR(s.node->getPositionX(), 30, 1e-3);
    // A new speed applies only to the time still to come: 30 frames at half speed add 15 to the 30
    // already covered.
    fast->setSpeed(0.5f);
    s.h.frames(30);
    EXPECT_NEAR(s.node->getPositionX(), 45, 1e-3);
    fast->setSpeed(-3);  // counts as 0: waits
    s.h.frames(30);
    EXPECT_NEAR(s.node->getPositionX(), 45, 1e-3);
    fast->setSpeed(1);
    // The remaining 15 units take 15 frames at speed 1, so the time spent waiting was not counted.
    s.h.frames(15);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 60);
}

TEST(TargetedAction, RunsOnTheOtherNodeAndKeepsItAlive) {
    Stage s;
    bool died = false;
    float landedAt = -1;
    Ptr<action_tests::TestNode> bird = action_tests::TestNode::create();
    bird->diedFlag = &died;
    s.scene->addChild(bird);
    // The call-back reads the node through a plain pointer, because a Ptr kept for it would hold
    // the node alive and spoil the check on its death. The pointer is still good then, as the
    // running sequence holds the node.
    action_tests::TestNode* raw = bird.get();
    s.node->runAction(Sequence::create(DelayTime::create(0.5f),
                                       TargetedAction::create(bird, MoveBy::create(0.5f, {60, 0})),
                                       CallFunc::create([&] { landedAt = raw->getPositionX(); })));
    // The delay takes 30 frames, and 15 more bring the move to its half.
    s.h.frames(45);
    EXPECT_NEAR(bird->getPositionX(), 30, 1e-3);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 0);

    // The parent and the local Ptr give up their hold here, which leaves the targeted action as
    // the only owner.
    bird->removeFromParent();
    bird.reset();
    s.h.frames(14);  // the move goes on with a node that nobody else holds any more
    EXPECT_FALSE(died);
    s.h.frames(1);  // it lands, and the finished sequence lets go of it
    // The position was noted by the call-back in the last frame, since the node itself is gone by
    // now.
    EXPECT_FLOAT_EQ(landedAt, 60);
    EXPECT_TRUE(died);
}

}  // namespace
