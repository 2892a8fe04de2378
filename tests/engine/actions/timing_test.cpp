// Single actions stepped in 1/60 s frames: what the node shows after a number of frames.
#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Stage;
using action_tests::TestNode;

namespace {

// The property a case looks at. read() turns each into a float, which lets one table hold them
// all.
enum class Reading { X, Y, ScaleX, ScaleY, Rotation, Opacity, Red, Visible, FlippedX, Percent };

float read(const TestNode& n, Reading r) {
    switch (r) {
        case Reading::X:
            return n.getPositionX();
        case Reading::Y:
            return n.getPositionY();
        case Reading::ScaleX:
            return n.getScaleX();
        case Reading::ScaleY:
            return n.getScaleY();
        case Reading::Rotation:
            return n.getRotation();
        case Reading::Opacity:
            return n.getOpacity();
        case Reading::Red:
            return n.getColor().r;
        case Reading::Visible:
            // Visibility becomes 1 or 0. Two blinks in 1 s take 30 frames each, so the blink cases
            // read 0 at frame 10, within the hidden first 15 frames, and 1 at frame 20.
            return n.isVisible() ? 1.0f : 0.0f;
        case Reading::FlippedX:
            return n.isFlippedX() ? 1.0f : 0.0f;
        case Reading::Percent:
            return n.getPercentage();
    }
    // Not reached while the switch covers each Reading.
    return 0;
}

// One row: prepare the node, run the action for some frames, read one property.
struct TimingCase {
    const char* name;
    // Runs before the action is added, because many of the actions take their start value from the
    // node.
    void (*setup)(TestNode&);
    // A plain function pointer, so the lambdas in the table may not capture anything. Each call
    // builds a new action, which keeps the tests sharing a row independent.
    Ptr<Action> (*make)();
    // At 60 frames per second; 0 reads the node right after runAction(), before any step.
    int frames;
    Reading reading;
    float expected;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

// For rows that start from the node's default state.
void nothing(TestNode&) {}
void at10x20(TestNode& n) {
    n.setPosition(10, 20);
}
// Not 1, so that a factor and an absolute scale give different results: by 3 ends on 6, and by
// 0.25 on 0.5.
void scaled2(TestNode& n) {
    n.setScale(2);
}
// RotateTo takes the shorter way round, and its readings lead up to the target number as given.
// Halfway therefore reads target minus half the turn: 350 to 10 turns +20 and reads 10 - 10 = 0,
// not 360; 10 to 350 turns -20 and reads 350 + 10 = 360. Exactly half a turn counts as +180, so a
// target of -180 reads -180 - 90 = -270.
void turned350(TestNode& n) {
    n.setRotation(350);
}
// Used for RotateBy as well, where the angle is not shortened: half of 360 added to 10 gives 190.
void turned10(TestNode& n) {
    n.setRotation(10);
}
// Two full turns, which must not be unwound: the way to 90 is +90, so halfway reads 45.
void turned720(TestNode& n) {
    n.setRotation(720);
}
// Shows that FadeIn starts from the current value and not from 0. Halfway from 100 to 255 is
// 177.5, and the table expects it rounded to 178.
void opacity100(TestNode& n) {
    n.setOpacity(100);
}
void opacity200(TestNode& n) {
    n.setOpacity(200);
}
// High enough for TintBy to run into the limit: 200 + 100 stops at 255, while 200 - 150 gives 50.
void red200(TestNode& n) {
    n.setColor({200, 10, 10});
}
// Show and ToggleVisibility need a hidden node, as Show would change nothing on a visible one.
void hidden(TestNode& n) {
    n.setVisible(false);
}
// ProgressTo starts from this value, so halfway to 100 is 60. ProgressFromTo brings its own start
// and ignores it: a quarter of the way from 100 to 0 is 75.
void percent20(TestNode& n) {
    n.percent = 20;
}

// The expected values follow from start + change * frames / (60 * duration). Rows that run past
// the duration check that the end value stays, and rows with a duration of 0 check the first step.
// Both parameterized tests below use the whole table, so a new row is also tested as a clone.
const TimingCase kCases[] = {
    {"MoveBy halfway", at10x20,
     []() -> Ptr<Action> {
         // 30 frames are half of the 1 s, so X is 10 + 50.
         return MoveBy::create(1, {100, 0});
     },
     30, Reading::X, 60},
    {"MoveBy at the end", at10x20,
     []() -> Ptr<Action> {
         return MoveBy::create(1, {100, 0});
     },
     60, Reading::X, 110},
    {"MoveBy stays at its end", at10x20,
     []() -> Ptr<Action> {
         return MoveBy::create(1, {100, 0});
     },
     90, Reading::X, 110},
    {"MoveTo a quarter", at10x20,
     []() -> Ptr<Action> {
         // A quarter of the way from 20 to 100 is 40.
         return MoveTo::create(1, {50, 100});
     },
     15, Reading::Y, 40},
    {"MoveTo lands exactly", at10x20,
     []() -> Ptr<Action> {
         // 0.7 s is exactly 42 frames. A move that needed one frame more would still be about 2.5
         // short here.
         return MoveTo::create(0.7f, {0.3f, 123.4f});
     },
     42, Reading::Y, 123.4f},
    {"duration 0 waits for the next frame", at10x20,
     []() -> Ptr<Action> {
         // No frame is run, so this fails if a zero-length action already writes to the node when
         // it is added.
         return MoveTo::create(0, {99, 99});
     },
     0, Reading::X, 10},
    {"duration 0 lands in one frame", at10x20,
     []() -> Ptr<Action> {
         return MoveTo::create(0, {99, 99});
     },
     1, Reading::X, 99},
    {"ScaleTo uniform halfway", nothing, []() -> Ptr<Action> { return ScaleTo::create(1, 2); }, 30,
     Reading::ScaleY, 1.5f},
    {"ScaleTo per axis X", nothing, []() -> Ptr<Action> { return ScaleTo::create(1, -1, 0.5f); },
     60, Reading::ScaleX, -1},
    {"ScaleTo per axis Y", nothing, []() -> Ptr<Action> { return ScaleTo::create(1, -1, 0.5f); },
     30, Reading::ScaleY, 0.75f},
    {"ScaleBy multiplies the start", scaled2, []() -> Ptr<Action> { return ScaleBy::create(1, 3); },
     60, Reading::ScaleX, 6},
    {"ScaleBy per axis", scaled2, []() -> Ptr<Action> { return ScaleBy::create(1, 1, 0.25f); }, 60,
     Reading::ScaleY, 0.5f},
    {"RotateTo 350 -> 10 turns +20", turned350,
     []() -> Ptr<Action> { return RotateTo::create(1, 10); }, 30, Reading::Rotation, 0},
    {"RotateTo 350 -> 10 ends on 10", turned350,
     []() -> Ptr<Action> { return RotateTo::create(1, 10); }, 60, Reading::Rotation, 10},
    {"RotateTo 10 -> 350 turns -20", turned10,
     []() -> Ptr<Action> { return RotateTo::create(1, 350); }, 30, Reading::Rotation, 360},
    {"RotateTo 720 -> 90 turns +90", turned720,
     []() -> Ptr<Action> { return RotateTo::create(1, 90); }, 30, Reading::Rotation, 45},
    {"RotateTo half a turn goes clockwise", nothing,
     []() -> Ptr<Action> { return RotateTo::create(1, 180); }, 30, Reading::Rotation, 90},
    {"RotateTo -180 goes clockwise too", nothing,
     []() -> Ptr<Action> { return RotateTo::create(1, -180); }, 30, Reading::Rotation, -270},
    {"RotateBy full turn", turned10, []() -> Ptr<Action> { return RotateBy::create(1, 360); }, 30,
     Reading::Rotation, 190},
    {"FadeIn from the current opacity", opacity100,
     []() -> Ptr<Action> { return FadeIn::create(1); }, 30, Reading::Opacity, 178},
    {"FadeIn ends at 255", opacity100, []() -> Ptr<Action> { return FadeIn::create(1); }, 60,
     Reading::Opacity, 255},
    {"FadeOut from the current opacity", opacity200,
     []() -> Ptr<Action> { return FadeOut::create(1); }, 30, Reading::Opacity, 100},
    {"FadeOut ends at 0", opacity200, []() -> Ptr<Action> { return FadeOut::create(0.5f); }, 30,
     Reading::Opacity, 0},
    {"FadeTo", opacity200, []() -> Ptr<Action> { return FadeTo::create(0.01f, 255); }, 1,
     Reading::Opacity, 255},
    {"TintTo halfway", red200, []() -> Ptr<Action> { return TintTo::create(1, 0, 0, 0); }, 30,
     Reading::Red, 100},
    {"TintBy down", red200, []() -> Ptr<Action> { return TintBy::create(1, -150, 0, 0); }, 60,
     Reading::Red, 50},
    {"TintBy stops at 255", red200, []() -> Ptr<Action> { return TintBy::create(1, 100, 0, 0); },
     60, Reading::Red, 255},
    {"JumpBy at the top of the jump", at10x20,
     []() -> Ptr<Action> {
         // At half time the arc is at its full height above the straight path: 20 + 50 = 70.
         return JumpBy::create(1, {100, 0}, 50, 1);
     },
     30, Reading::Y, 70},
    {"JumpBy lands", at10x20,
     []() -> Ptr<Action> {
         return JumpBy::create(1, {100, 0}, 50, 1);
     },
     60, Reading::Y, 20},
    {"JumpBy two jumps: first top", at10x20,
     []() -> Ptr<Action> {
         // Each of the two jumps takes half the time, so the first top comes after a quarter, at
         // frame 15.
         return JumpBy::create(1, {0, 0}, 50, 2);
     },
     15, Reading::Y, 70},
    {"JumpBy two jumps: between them", at10x20,
     []() -> Ptr<Action> {
         // Halfway the first jump has ended and the second has not left the ground, so Y is back
         // at 20.
         return JumpBy::create(1, {0, 0}, 50, 2);
     },
     30, Reading::Y, 20},
    {"JumpTo with duration 0 lands at once", at10x20,
     []() -> Ptr<Action> {
         // No height may be left over when the jump is over in its first step; Y is the target's
         // 40.
         return JumpTo::create(0, {300, 40}, 250, 1);
     },
     1, Reading::Y, 40},
    {"Blink: hidden in the first half of a blink", nothing,
     []() -> Ptr<Action> { return Blink::create(1, 2); }, 10, Reading::Visible, 0},
    {"Blink: shown in the second half", nothing,
     []() -> Ptr<Action> { return Blink::create(1, 2); }, 20, Reading::Visible, 1},
    {"Blink gives back the visibility", nothing,
     []() -> Ptr<Action> { return Blink::create(1, 2); }, 60, Reading::Visible, 1},
    {"Show", hidden, []() -> Ptr<Action> { return Show::create(); }, 1, Reading::Visible, 1},
    {"Hide", nothing, []() -> Ptr<Action> { return Hide::create(); }, 1, Reading::Visible, 0},
    {"ToggleVisibility", hidden, []() -> Ptr<Action> { return ToggleVisibility::create(); }, 1,
     Reading::Visible, 1},
    {"Place", at10x20,
     []() -> Ptr<Action> {
         return Place::create({5, 6});
     },
     1, Reading::Y, 6},
    {"FlipX", nothing, []() -> Ptr<Action> { return FlipX::create(true); }, 1, Reading::FlippedX,
     1},
    {"DelayTime changes nothing", at10x20, []() -> Ptr<Action> { return DelayTime::create(1); }, 60,
     Reading::X, 10},
    {"ProgressTo from the current percentage", percent20,
     []() -> Ptr<Action> { return ProgressTo::create(1, 100); }, 30, Reading::Percent, 60},
    {"ProgressFromTo", percent20, []() -> Ptr<Action> { return ProgressFromTo::create(1, 100, 0); },
     15, Reading::Percent, 75},
};

class ActionTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ActionTiming, ShowsTheExpectedValue) {
    const TimingCase& c = GetParam();
    Stage s;
    // Has to come before runAction(), as an action may read its start values as soon as it is
    // added.
    c.setup(*s.node);
    s.node->runAction(c.make());
    s.h.frames(c.frames);
    EXPECT_NEAR(read(*s.node, c.reading), c.expected, 1e-3) << c.name;
}

// Only the clone is run. It must carry over all the settings of the original, and the original
// must stay idle.
TEST_P(ActionTiming, ACloneDoesTheSame) {
    const TimingCase& c = GetParam();
    Stage s;
    c.setup(*s.node);
    Ptr<Action> original = c.make();
    s.node->runAction(original->clone());
    s.h.frames(c.frames);
    EXPECT_NEAR(read(*s.node, c.reading), c.expected, 1e-3) << c.name;
    EXPECT_FALSE(original->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Frames, ActionTiming, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::to_string(p.index); });

TEST(ActionTiming, EndsOnTheFrameItsDurationIsReached) {
    for (float duration : {0.5f, 1.0f, 2.5f}) {
        Stage s;
        s.node->runAction(MoveBy::create(duration, {10, 0}));
        // Rounded rather than cut off, so a product slightly below a whole number does not lose a
        // frame. The three durations give 30, 60 and 150 frames.
        const int frames = static_cast<int>(std::lround(duration * 60));
        // Stops one frame short to show that the action ends neither early nor late.
        s.h.frames(frames - 1);
        EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u) << duration;
        s.h.frames(1);
        EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u) << duration;
    }
}

TEST(ActionTiming, StoppingLeavesTheNodeWhereItWas) {
    Stage s;
    s.node->runAction(Spawn::create({MoveBy::create(1, {60, 0}), FadeOut::create(1)}));
    s.h.frames(20);
    s.node->stopAllActions();
    // Time for the rest of the 1 s to pass. A third was played before the stop, so X stays at 20
    // and opacity at 255 - 85 = 170; a stop neither finishes the actions nor undoes them.
    s.h.frames(40);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 20);
    EXPECT_EQ(s.node->getOpacity(), 170);
}

// A plain Node shows none of these effects, so what can be checked is that the steps still end. 10
// frames cover the 6 that the progress step takes.
TEST(ActionTiming, FlipsAndProgressDoNothingOnAPlainNode) {
    Stage s;
    auto plain = Node::create();
    s.scene->addChild(plain);
    plain->runAction(
        Sequence::create({FlipX::create(true), FlipY::create(true), ProgressTo::create(0.1f, 50)}));
    s.h.frames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST(ActionTiming, ActionsOfANodeOffStageWaitUntilItEnters) {
    Stage s;
    auto later = Node::create();
    later->runAction(MoveBy::create(1, {60, 0}));
    // This half second must not count. Once the node is on the stage the next 30 frames move it 30
    // units, exactly half of the move.
    s.h.frames(30);
    EXPECT_FLOAT_EQ(later->getPositionX(), 0);
    s.scene->addChild(later);
    s.h.frames(30);
    EXPECT_NEAR(later->getPositionX(), 30, 1e-3);
}

// A move that something else displaces carries on from there with its length and direction;
// the next "To" step reads the position when it begins and still ends on its point.
TEST(ActionTiming, MovesAddUpWithOtherMoves) {
    Stage s;
    s.node->setPosition(100, 100);
    s.node->runAction(
        Sequence::create({MoveTo::create(1.5f, {400, 100}), MoveTo::create(1.5f, {400, 300})}));
    // The first MoveTo already fixed its change of +300 in x when it was added at (100, 100).
    // Moved to (500, 180), the node therefore ends this step at (800, 180) and not at (400, 100).
    s.node->setPosition(500, 180);
    s.h.advance(1.5);
    EXPECT_NEAR(s.node->getPositionX(), 800, 1e-3);
    EXPECT_NEAR(s.node->getPositionY(), 180, 1e-3);
    s.h.advance(1.5);
    // The second step takes its start at (800, 180), so nothing displaces it and it lands on its
    // own target.
    EXPECT_EQ(s.node->getPosition(), Vec2(400, 300));

    s.node->setPosition(0, 0);
    // Both actions change the position in the same frames, so each must add its share and not
    // overwrite the other's. The jump height is back to 0 at the end, which leaves 60 and 30.
    s.node->runAction(
        Spawn::create({MoveBy::create(1, {60, 0}), JumpBy::create(1, {0, 30}, 10, 1)}));
    s.h.advance(1);
    EXPECT_NEAR(s.node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(s.node->getPositionY(), 30, 1e-3);
}

TEST(ActionTiming, ReversesUndoTheirAction) {
    Stage s;
    s.node->setPosition(10, 10);
    s.node->setScale(2);
    s.node->setRotation(30);
    // Each entry lasts 0.5 s in total: the sequence 0.2 + 0.3, the spawn as long as its longer
    // part. The tint goes down because the node is white; one going up would be cut off at 255 and
    // its reverse would end below white.
    Ptr<FiniteTimeAction> forwards[] = {
        MoveBy::create(0.5f, {40, -20}),
        ScaleBy::create(0.5f, 3, 0.5f),
        RotateBy::create(0.5f, 200),
        JumpBy::create(0.5f, {5, 5}, 20, 2),
        TintBy::create(0.5f, -100, -50, 0),
        Sequence::create({MoveBy::create(0.2f, {1, 2}), ScaleBy::create(0.3f, 2)}),
        Spawn::create({MoveBy::create(0.1f, {3, 0}), RotateBy::create(0.5f, -45)}),
    };
    // The entries run one after the other on the same node, so one that fails to return also
    // spoils the start of the next.
    for (auto& f : forwards) {
        // Made before the forward action has run, so the reverse has to follow from the settings
        // alone.
        Ptr<Action> back = f->reverse();
        ASSERT_TRUE(back);
        s.node->runAction(Sequence::create(
            {f, Ptr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(back.get()))}));
        // 0.5 s forwards and 0.5 s back.
        s.h.frames(60);
        EXPECT_NEAR(s.node->getPositionX(), 10, 1e-3);
        EXPECT_NEAR(s.node->getPositionY(), 10, 1e-3);
        EXPECT_NEAR(s.node->getScaleX(), 2, 1e-5);
        EXPECT_NEAR(s.node->getScaleY(), 2, 1e-5);
        EXPECT_NEAR(s.node->getRotation(), 30, 1e-3);
        EXPECT_EQ(s.node->getColor(), Color3B::white());
    }
    // Scaling by 0 has no inverse factor, and a MoveTo does not know where it will start, so both
    // give an empty handle. Code that reverses an arbitrary action has to check the result.
    EXPECT_FALSE(ScaleBy::create(1, 0)->reverse());
    EXPECT_FALSE(MoveTo::create(1, {1, 1})->reverse());
}

}  // namespace
