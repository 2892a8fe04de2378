// Cardinal and Catmull-Rom paths.
#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Stage;

namespace {

// Four points make three segments when open and four when closed. The first is the origin on
// purpose: relative paths can use the points directly as offsets, and the smoothness test treats a
// position near the start as a direction.
const std::vector<Vec2> kPoints = {{0, 0}, {100, 0}, {100, 100}, {0, 120}};

void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// The curve runs from p1 to p2, while p0 and p3 merely shape the tangents. The end points are
// compared exactly, so the formula must give them without rounding error at any of the three
// tensions.
TEST(CardinalSpline, SegmentFormulaPassesThroughItsInnerPoints) {
    const Vec2 p0{-10, 5}, p1{0, 0}, p2{30, 40}, p3{80, 10};
    for (float tension : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(cardinalSplineAt(p0, p1, p2, p3, tension, 0), p1);
        EXPECT_EQ(cardinalSplineAt(p0, p1, p2, p3, tension, 1), p2);
    }
    // Tension 1: no tangents, so the path stays on the chord.
    const Vec2 mid = cardinalSplineAt(p0, p1, p2, p3, 1, 0.3f);
    // p1 is the origin, so y / x is the slope of the chord to (30, 40). This check would not work
    // with another p1.
    EXPECT_NEAR(mid.y / mid.x, 40.0f / 30.0f, 1e-5);
}

struct PathCase {
    const char* name;
    SplinePath path;
    bool relative;
    // Entry 0 records the start for the reader; the test begins comparing at entry 1.
    std::vector<Vec2> expectedAtEachSecond;  // from second 0
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class SplineThroughPoints : public ::testing::TestWithParam<PathCase> {};

// One second per segment, read on whole seconds.
TEST_P(SplineThroughPoints, ReachesEachControlPointOnItsShareOfTheTime) {
    const PathCase& c = GetParam();
    Stage s;
    // Away from the origin, so the two kinds differ: an absolute path ignores it, while a relative
    // one adds it, as in 500 + 100 = 600 for the second point.
    s.node->setPosition(500, 300);
    // Also passed as the duration, which gives each segment one second, or 60 frames.
    const float segments = c.path == SplinePath::Closed ? 4.0f : 3.0f;
    // Both branches are converted to Ptr<Action> because the conditional operator needs one common
    // type.
    s.node->runAction(c.relative
                          ? Ptr<Action>(CardinalSplineBy::create(segments, kPoints, 0.2f, c.path))
                          : Ptr<Action>(CardinalSplineTo::create(segments, kPoints, 0.2f, c.path)));
    for (size_t second = 1; second < c.expectedAtEachSecond.size(); ++second) {
        s.h.frames(60);
        expectNear(s.node->getPosition(), c.expectedAtEachSecond[second]);
    }
    // The last comparison falls on the frame where the duration is used up, so the action must
    // have ended there too.
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplineThroughPoints,
    ::testing::Values(PathCase{"open, absolute",
                               SplinePath::Open,
                               false,
                               {{0, 0}, {100, 0}, {100, 100}, {0, 120}}},
                      PathCase{"closed, absolute: back to the first point",
                               SplinePath::Closed,
                               false,
                               {{0, 0}, {100, 0}, {100, 100}, {0, 120}, {0, 0}}},
                      PathCase{"open, relative to the start",
                               SplinePath::Open,
                               true,
                               {{500, 300}, {600, 300}, {600, 400}, {500, 420}}},
                      PathCase{"closed, relative to the start",
                               SplinePath::Closed,
                               true,
                               {{500, 300}, {600, 300}, {600, 400}, {500, 420}, {500, 300}}}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(CardinalSpline, AClosedPathIsSmoothWhereItCloses) {
    auto loop = CardinalSplineTo::create(4, kPoints, 0, SplinePath::Closed);
    // Just before and just after the first point the path heads the same way.
    const Vec2 before = loop->pointAt(0.999f), after = loop->pointAt(0.001f);
    // The path closes at the origin, so the way in is origin minus before, and after is itself the
    // way out. A dot product above 0.99 allows a bend of about 8 degrees.
    const Vec2 dirIn = (Vec2{} - before).normalized(), dirOut = after.normalized();
    EXPECT_GT(dirIn.dot(dirOut), 0.99f);
}

TEST(CardinalSpline, ALastPointEqualToTheFirstClosesTheLoop) {
    std::vector<Vec2> withEnd = kPoints;
    withEnd.push_back(kPoints.front());
    auto a = CardinalSplineTo::create(12, kPoints, 0, SplinePath::Closed);
    auto b = CardinalSplineTo::create(12, withEnd, 0, SplinePath::Closed);
    // The repeated end point is dropped. Kept, it would add a fifth segment of no length and shift
    // the timing: t = 0.4 would fall at 2.0 segments instead of 1.6.
    EXPECT_EQ(b->getPoints().size(), kPoints.size());
    for (float t : {0.1f, 0.4f, 0.8f})
        expectNear(a->pointAt(t), b->pointAt(t), 1e-5f);
}

TEST(CardinalSpline, ReverseRetracesThePath) {
    for (SplinePath path : {SplinePath::Open, SplinePath::Closed}) {
        auto forward = CardinalSplineTo::create(3, kPoints, 0.3f, path);
        Ptr<Action> r = forward->reverse();
        // A plain pointer into r, which has to stay alive while back is used.
        auto* back = dynamic_cast<CardinalSplineTo*>(r.get());
        ASSERT_TRUE(back);
        // Includes 0 and 1, so the ends of the reversed path are checked along with its inside.
        for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f})
            expectNear(back->pointAt(t), forward->pointAt(1 - t), 1e-3f);
    }
    Stage s;
    s.node->setPosition(7, 7);
    auto by = CardinalSplineBy::create(1, kPoints, 0.3f);
    // reverse() returns a Ptr<Action>, while a sequence takes finite-time steps, hence the cast.
    s.node->runAction(Sequence::create(
        by, Ptr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(by->reverse().get()))));
    s.h.frames(60);
    // The relative path ends at its last point, (7, 7) + (0, 120). The reversed one has to start
    // from there and use offsets that lead back.
    expectNear(s.node->getPosition(), {7, 127});
    s.h.frames(60);
    expectNear(s.node->getPosition(), {7, 7});
}

TEST(CatmullRom, IsTheCardinalSplineWithTensionZero) {
    auto cr = CatmullRomTo::create(3, kPoints);
    auto cs = CardinalSplineTo::create(3, kPoints, 0);
    for (float t : {0.1f, 0.45f, 0.9f})
        expectNear(cr->pointAt(t), cs->pointAt(t), 1e-6f);
    Ptr<Action> copy = CatmullRomBy::create(2, kPoints, SplinePath::Closed)->clone();
    // A clone must keep its own class and not come back as the more general spline.
    EXPECT_TRUE(dynamic_cast<CatmullRomBy*>(copy.get()));
    // A path without points yields an empty handle, so callers have to check for it.
    EXPECT_FALSE(CardinalSplineTo::create(1, {}, 0));
}

}  // namespace
