// Sequences: when each step starts and stops, zero-length steps, carried time, stopping.
#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Journal;
using action_tests::Probe;
using action_tests::Stage;
using Events = std::vector<std::string>;

namespace {

// One step of a timeline. The test turns it into a Probe, and the name is what appears in the
// journal events.
struct StepSpec {
    const char* name;
    float duration;
};

struct TimelineCase {
    const char* title;
    std::vector<StepSpec> steps;
    // Must reach the end of the sequence, because the test also expects that nothing is still
    // running.
    int frames;
    // The complete journal in order, as "name event@frame" with frames counted from 1.
    Events expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the title for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.title;
}

const TimelineCase kTimelines[] = {
    {"two halves: the second starts on the frame the first ends",
     {{"A", 0.5f}, {"B", 0.5f}},
     70,
     {"A start@1", "A stop@30", "B start@30", "B stop@60"}},
    {"zero-length steps at the start, in the middle, in a row and at the end",
     {{"Z0", 0}, {"A", 0.5f}, {"Z1", 0}, {"Z2", 0}, {"B", 0.25f}, {"Z3", 0}},
     60,
     {"Z0 start@1", "Z0 stop@1", "A start@1", "A stop@30", "Z1 start@30", "Z1 stop@30",
      "Z2 start@30", "Z2 stop@30", "B start@30", "B stop@45", "Z3 start@45", "Z3 stop@45"}},
    {"only zero-length steps: all in the first frame",
     {{"Z0", 0}, {"Z1", 0}, {"Z2", 0}},
     1,
     {"Z0 start@1", "Z0 stop@1", "Z1 start@1", "Z1 stop@1", "Z2 start@1", "Z2 stop@1"}},
    {"odd lengths: leftover time carries, so 0.11 s + 0.39 s ends on frame 30",
     {{"A", 0.11f}, {"B", 0.39f}},
     40,
     {"A start@1", "A stop@7", "B start@7", "B stop@30"}},
    {"steps shorter than a frame end in the frame they start, and still count",
     {{"A", 0.001f}, {"B", 0.0001f}, {"C", 0.5f}},
     40,
     {"A start@1", "A stop@1", "B start@1", "B stop@1", "C start@1", "C stop@31"}},
};

class SequenceTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(SequenceTimeline, StartsAndStopsEachStepOnItsFrame) {
    const TimelineCase& c = GetParam();
    Stage s;
    Journal& j = s.journal;
    std::vector<Ptr<FiniteTimeAction>> steps;
    // The order of the specs is the order of the steps.
    for (const auto& spec : c.steps)
        steps.push_back(Probe::create(spec.duration, spec.name, &j));
    s.node->runAction(Sequence::create(steps));
    s.h.frames(c.frames);
    // Compares the whole list, so an extra event or a wrong order within one frame fails as well.
    EXPECT_EQ(j.events, c.expected) << c.title;
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

// Cases are named by index because the titles hold spaces and punctuation that test names may not
// contain.
INSTANTIATE_TEST_SUITE_P(Steps, SequenceTimeline, ::testing::ValuesIn(kTimelines),
                         [](const auto& p) { return std::to_string(p.index); });

TEST(Sequence, EndsOnTheFrameItsTotalIsReached) {
    Stage s;
    s.node->runAction(
        Sequence::create(MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {0, 30})));
    s.h.frames(59);
    // The sequence counts as one running action however many steps it has.
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    s.h.frames(1);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s.node->getPosition(), Vec2(30, 30));
}

TEST(Sequence, TheNextStepGetsTheRestOfTheFrame) {
    Stage s;
    Journal& j = s.journal;
    auto b = Probe::create(0.5f, "B", &j);
    s.node->runAction(Sequence::create(Probe::create(0.11f, "A", &j), b));
    s.h.frames(7);  // A ended at 0.11 s, inside frame 7
    // Frame 7 ends at 0.11667 s, 0.00667 s past the end of A. B must already have used that rest,
    // which is 0.0133 of its 0.5 s; a step that began at zero on the next frame would show 0 here.
    EXPECT_NEAR(b->lastT, (7.0 / 60 - 0.11) / 0.5, 1e-5);
}

TEST(Sequence, AStepReadsTheNodeWhenItIsReached) {
    Stage s;
    s.node->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, {200, 0})}));
    s.h.frames(10);
    // The move must take its start from here. The delay ends on frame 30 and 45 frames are run in
    // all, so the move is halfway from 100 to 200, at 150. Had it read the node when the sequence
    // started, at 0, it would show 100.
    s.node->setPosition(100, 0);  // after the sequence started, before the move is reached
    s.h.frames(35);
    EXPECT_NEAR(s.node->getPositionX(), 150, 1e-3);
}

TEST(Sequence, ZeroLengthMovesInARowTakeEffectInOneFrame) {
    Stage s;
    s.node->setPosition(10, 0);
    std::vector<float> seen;
    // Appends to a local by reference; the clone used below writes to the same vector.
    auto note = CallFuncN::create([&](Node* n) { seen.push_back(n->getPositionX()); });
    s.node->runAction(
        Sequence::create({MoveBy::create(0, {80, 0}), note, MoveBy::create(0, {-160, 0}),
                          Ptr<FiniteTimeAction>(note->clone()), MoveBy::create(0, {80, 0})}));
    s.h.frames(1);
    // 10 + 80 = 90 at the first note, 90 - 160 = -70 at the second, and the last move brings it
    // back to 10. Each zero-length move has to land before the next step looks at the node.
    EXPECT_EQ(seen, (std::vector<float>{90, -70}));
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 10);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

// Z has no length and sits on the border between the inner sequences. It must start and stop on
// frame 15, before B begins, and not be skipped or pushed into the second half.
TEST(Sequence, NestedSequencesKeepTheirBoundaries) {
    Stage s;
    Journal& j = s.journal;
    s.node->runAction(Sequence::create(
        Sequence::create(Probe::create(0.25f, "A", &j), Probe::create(0, "Z", &j)),
        Sequence::create(Probe::create(0.25f, "B", &j), Probe::create(0.5f, "C", &j))));
    s.h.frames(60);
    EXPECT_EQ(j.events, (Events{"A start@1", "A stop@15", "Z start@15", "Z stop@15", "B start@15",
                                "B stop@30", "C start@30", "C stop@60"}));
}

enum class StopBy { AllActions, Tag, Handle };

struct StopCase {
    const char* name;
    StopBy how;
    // The stop comes between frames and is logged under the number of the next one: after 40
    // frames it reads stop@41. With 0 frames A still has a start, because runAction() itself
    // begins the first step.
    int framesBeforeStop;
    Events expected;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class SequenceStop : public ::testing::TestWithParam<StopCase> {};

// All three ways of stopping must give the same journal: a stop for the step in progress, none for
// a step already finished, and no event for one not reached.
TEST_P(SequenceStop, StopsOnlyTheRunningStepAndOnlyOnce) {
    const StopCase& c = GetParam();
    Stage s;
    Journal& j = s.journal;
    auto seq = Sequence::create(
        {Probe::create(0.5f, "A", &j), Probe::create(0.5f, "B", &j), Probe::create(0.5f, "C", &j)});
    // Has to match the number passed to stopActionByTag() below.
    seq->setTag(7);
    s.node->runAction(seq);
    s.h.frames(c.framesBeforeStop);
    switch (c.how) {
        case StopBy::AllActions:
            s.node->stopAllActions();
            break;
        case StopBy::Tag:
            s.node->stopActionByTag(7);
            break;
        case StopBy::Handle:
            s.node->stopAction(seq);
            break;
    }
    // 2 s is longer than the 1.5 s of the three steps, so anything left running would add events
    // by now.
    s.h.frames(120);
    EXPECT_EQ(j.events, c.expected) << c.name;
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceStop,
    ::testing::Values(
        StopCase{"all actions, in the second step",
                 StopBy::AllActions,
                 40,
                 {"A start@1", "A stop@30", "B start@30", "B stop@41"}},
        StopCase{"by tag, in the second step",
                 StopBy::Tag,
                 40,
                 {"A start@1", "A stop@30", "B start@30", "B stop@41"}},
        StopCase{"by handle, in the first step", StopBy::Handle, 10, {"A start@1", "A stop@11"}},
        StopCase{"before the first frame", StopBy::AllActions, 0, {"A start@1", "A stop@1"}}),
    [](const auto& p) { return std::to_string(p.index); });

// Null entries neither count as steps nor add time: three entries give one step of 0.5 s. A
// sequence with no steps at all must end in the first frame instead of staying on the node.
TEST(Sequence, EmptyHandlesAreLeftOutAndEmptySequencesFinish) {
    Stage s;
    auto seq = Sequence::create({nullptr, MoveBy::create(0.5f, {10, 0}), nullptr});
    EXPECT_EQ(seq->getStepCount(), 1u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    s.node->runAction(Sequence::create(std::vector<Ptr<FiniteTimeAction>>{}));
    s.h.frames(1);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Sequence, ACloneRunsOnItsOwn) {
    Stage s;
    auto other = Node::create();
    s.scene->addChild(other);
    auto seq = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}));
    s.node->runAction(seq);
    // The clone is taken while the original is already running on another node. Both play at the
    // same time, so shared progress or a shared target would spoil one of the two end positions.
    other->runAction(seq->clone());
    s.h.frames(60);
    EXPECT_EQ(s.node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}

}  // namespace
