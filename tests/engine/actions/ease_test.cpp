// Easing curves and eased actions.
#include <gtest/gtest.h>

#include <cmath>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Journal;
using action_tests::Probe;
using action_tests::Stage;

namespace {

// The end-point and mirror checks below loop over this list, so a curve left out of it is not
// covered by them.
constexpr EaseCurve kAllCurves[] = {
    EaseCurve::In,
    EaseCurve::Out,
    EaseCurve::InOut,
    EaseCurve::SineIn,
    EaseCurve::SineOut,
    EaseCurve::SineInOut,
    EaseCurve::ExponentialIn,
    EaseCurve::ExponentialOut,
    EaseCurve::ExponentialInOut,
    EaseCurve::QuadraticIn,
    EaseCurve::QuadraticOut,
    EaseCurve::QuadraticInOut,
    EaseCurve::CubicIn,
    EaseCurve::CubicOut,
    EaseCurve::CubicInOut,
    EaseCurve::BackIn,
    EaseCurve::BackOut,
    EaseCurve::BackInOut,
    EaseCurve::BounceIn,
    EaseCurve::BounceOut,
    EaseCurve::BounceInOut,
    EaseCurve::ElasticIn,
    EaseCurve::ElasticOut,
    EaseCurve::ElasticInOut,
};

// Asks easeParamOf which kind of parameter the curve takes, so that one loop can run curves with a
// rate, a period or no parameter at all.
float paramFor(EaseCurve c) {
    switch (easeParamOf(c)) {
        case EaseParam::Rate:
            return 2.0f;
        case EaseParam::Period:
            return 0.3f;
        case EaseParam::None:
            return 0.0f;
    }
    // Reached only if easeParamOf returns a value outside the cases above; it keeps every path
    // returning a number.
    return 0;
}

TEST(EaseCurves, StartAtZeroEndAtOneAndMirrorTheirPartner) {
    for (EaseCurve c : kAllCurves) {
        const float p = paramFor(c);
        const auto i = static_cast<int>(c);
        // Both ends are compared exactly, because an eased action has to land on its target
        // without a rounding error; only the points between get a tolerance.
        EXPECT_EQ(easeValue(c, 0, p), 0.0f) << i;
        EXPECT_EQ(easeValue(c, 1, p), 1.0f) << i;
        for (float t : {0.1f, 0.3f, 0.5f, 0.77f, 0.95f}) {
            // The partner curve is read backwards from its end. With rate 2 at t = 0.5, In gives
            // 0.25 and Out gives 0.75, and 1 - 0.75 is 0.25 again.
            const float mirrored = 1 - easeValue(mirroredCurve(c), 1 - t, p);
            EXPECT_NEAR(easeValue(c, t, p), mirrored, 2e-5) << i << " at " << t;
        }
    }
}

TEST(EaseCurves, KnownValues) {
    struct Point {
        EaseCurve curve;
        float param, t, value;
    };
    // The values can be worked out by hand: InOut with rate 3 at 0.25 is half of (2 * 0.25)^3, so
    // 0.125 / 2 = 0.0625, and CubicOut at 0.5 is 1 - 0.5^3 = 0.875. Curves without a parameter get
    // 0.
    constexpr Point kPoints[] = {
        {EaseCurve::In, 2, 0.5f, 0.25f},
        {EaseCurve::Out, 2, 0.5f, 0.75f},
        {EaseCurve::InOut, 3, 0.25f, 0.0625f},
        {EaseCurve::SineOut, 0, 0.5f, 0.70710678f},
        {EaseCurve::SineInOut, 0, 0.5f, 0.5f},
        {EaseCurve::QuadraticIn, 0, 0.5f, 0.25f},
        {EaseCurve::CubicOut, 0, 0.5f, 0.875f},
        {EaseCurve::ExponentialInOut, 0, 0.5f, 0.5f},
        {EaseCurve::BounceOut, 0, 1 / 2.75f, 1.0f},  // the first landing
        {EaseCurve::BounceOut, 0, 0.5f, 0.765625f},
        {EaseCurve::BackIn, 0, 0.5f, -0.0876975f},
    };
    for (const Point& p : kPoints)
        EXPECT_NEAR(easeValue(p.curve, p.t, p.param), p.value, 1e-5)
            << static_cast<int>(p.curve) << " at " << p.t;
}

TEST(EaseCurves, BackAndElasticLeaveTheRangeOnPurpose) {
    auto extremes = [](EaseCurve c, float p) {
        // Starting from the range's own limits means that a curve which stays inside it reports
        // exactly 0 and 1, which the exact comparisons below rely on. The loop samples only
        // between the ends, from 0.001 to 0.999.
        float lo = 0, hi = 1;
        for (int k = 1; k < 1000; ++k) {
            const float v = easeValue(c, k / 1000.0f, p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_NEAR(extremes(EaseCurve::BackOut, 0).second, 1.1f, 0.005f);
    // BackIn mirrors BackOut, so the peak of about 1.1 becomes a dip to 1 - 1.1 = -0.1.
    EXPECT_NEAR(extremes(EaseCurve::BackIn, 0).first, -0.1f, 0.005f);
    EXPECT_GT(extremes(EaseCurve::ElasticOut, 0.3f).second, 1.3f);
    EXPECT_EQ(extremes(EaseCurve::BounceOut, 0).second, 1.0f);
    EXPECT_EQ(extremes(EaseCurve::SineInOut, 0).first, 0.0f);
}

TEST(EasedAction, OvershootsAndLandsExactly) {
    Stage s;
    s.node->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 2)));
    float highest = 0;
    // At 60 frames a second 0.5 s is 30 frames; the loop stops one short, so the landing is
    // checked on its own.
    for (int f = 0; f < 29; ++f) {
        s.h.frames(1);
        highest = std::max(highest, s.node->getScale());
    }
    // The scale goes from 1 to 2, so a curve value of 1.1 shows as a scale of 2.1.
    EXPECT_GT(highest, 2.05f);
    s.h.frames(1);
    EXPECT_EQ(s.node->getScale(), 2.0f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

// A pop as the scenes build it: two scalings in one sequence, the whole eased with back-out.
// The curve passes 1 and comes back: the last step is carried past its end (below m) and
// back, and lands exactly on m; a call-back at the end runs at the end.
TEST(EasedAction, AnEasedSequenceCarriesItsLastStepPastItsEnd) {
    Stage s;
    const float m = 0.8f;
    s.node->setScale(0.3f);
    uint64_t calledInFrame = 0;
    float scaleWhenCalled = 0;
    // The steps go to 0.88 and then to 0.8, in 24 frames together. At a curve value of 1.1 the
    // second step is at (1.1 - 0.5) / 0.5 = 1.2 of its own length, which gives 0.88 - 0.08 * 1.2 =
    // 0.784.
    auto pop = Sequence::create(ScaleTo::create(0.2f, 1.1f * m), ScaleTo::create(0.2f, m),
                                CallFuncN::create([&](Node* n) {
                                    // The total counts finished frames, so the frame being stepped
                                    // is one more, as in Probe.
                                    calledInFrame = s.h.director().getTotalFrames() + 1;
                                    scaleWhenCalled = n->getScale();
                                }));
    pop->setTag(555);
    s.node->runAction(EaseBackOut::create(pop));
    float lowest = 10;
    for (int f = 0; f < 24; ++f) {
        s.h.frames(1);
        // The climb from 0.3 is itself below m and would satisfy the check for a dip, so only the
        // 16th frame onwards counts.
        if (f > 14) lowest = std::min(lowest, s.node->getScale());
    }
    EXPECT_LT(lowest, m - 0.01f);
    EXPECT_FLOAT_EQ(s.node->getScale(), m);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    // The curve first passes 1 near t = 0.37, about frame 9; a call-back fired on that first
    // crossing would be recorded there and not in frame 24.
    EXPECT_EQ(calledInFrame, 24u);
    EXPECT_FLOAT_EQ(scaleWhenCalled, m);
}

// Curves that leave [0, 1], wobble around 1 (an elastic curve even lands exactly on 1 in
// the middle here) or bounce near 0 still start and stop each step of an eased sequence once,
// and the steps that end it, a zero-length one included, pass only at the real end.
TEST(EasedAction, EachStepOfAnEasedSequenceStartsAndStopsOnce) {
    using Wrap = Ptr<ActionInterval> (*)(Ptr<ActionInterval>);
    // The return type is spelled out so that each lambda converts to the plain function pointer
    // Wrap. The last entry nests two eases, so the inner curve is fed values beyond 1.
    const Wrap kWraps[] = {
        [](Ptr<ActionInterval> a) -> Ptr<ActionInterval> { return EaseBackInOut::create(a); },
        [](Ptr<ActionInterval> a) -> Ptr<ActionInterval> { return EaseElasticOut::create(a); },
        [](Ptr<ActionInterval> a) -> Ptr<ActionInterval> { return EaseBounceIn::create(a); },
        [](Ptr<ActionInterval> a) -> Ptr<ActionInterval> {
            return EaseBackOut::create(EaseElasticInOut::create(a));
        },
    };
    for (Wrap wrap : kWraps) {
        // A new stage for each curve starts with an empty journal and counts its frames from 1
        // again.
        Stage s;
        Journal& j = s.journal;
        s.node->runAction(
            wrap(Sequence::create(Probe::create(0.2f, "A", &j), Probe::create(0.2f, "B", &j),
                                  Probe::create(0, "Z", &j))));
        // The sequence ends in frame 24; the six extra frames would show a step that started or
        // stopped again afterwards.
        s.h.frames(30);
        EXPECT_EQ(j.count("A start@1"), 1);
        EXPECT_EQ(j.count("B stop@24"), 1);
        EXPECT_EQ(j.count("Z stop@24"), 1);
        // Three probes with one start and one stop each make six events, so a repeat in any frame
        // breaks this count.
        EXPECT_EQ(j.events.size(), 6u);
    }
}

TEST(EasedAction, ReverseIsTheMirroredEaseOfTheReversedAction) {
    Stage s;
    auto out = EaseBackOut::create(MoveBy::create(0.5f, {100, 0}));
    Ptr<Action> back = out->reverse();
    auto* eased = dynamic_cast<ActionEase*>(back.get());
    // The lines below use the pointer, so a failed cast has to end the test here.
    ASSERT_TRUE(eased);
    EXPECT_EQ(eased->getCurve(), EaseCurve::BackIn);
    // The cast gives a plain pointer, which is wrapped in a Ptr again for the sequence. The move
    // out and the move back take 30 frames each.
    s.node->runAction(Sequence::create(out, Ptr<FiniteTimeAction>(eased)));
    s.h.frames(60);
    EXPECT_NEAR(s.node->getPositionX(), 0, 1e-4);

    auto elastic = EaseElasticOut::create(MoveBy::create(1, {1, 0}), 0.45f);
    Ptr<Action> copy = elastic->clone();
    // The period given at creation has to survive the copy.
    EXPECT_FLOAT_EQ(dynamic_cast<ActionEase*>(copy.get())->getParam(), 0.45f);
    // A MoveTo has no reverse, and the ease passes that on as a null result, so callers must check
    // what reverse() returns.
    EXPECT_FALSE(EaseSineIn::create(MoveTo::create(1, {1, 1}))->reverse());
}

}  // namespace
