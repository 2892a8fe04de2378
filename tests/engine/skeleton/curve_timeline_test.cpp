// Curve timelines keep their keys, curves and Bezier tables in one block, sized up front from
// the number of curves, taken from the heap or from the animation's arena. However the block
// was come by, and whether it had to grow on the way, the timeline samples the same.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/skeleton/Animation.h"

namespace {

using engine::BoneProperty;
using engine::BoneTimeline;
using engine::TimelineArena;

constexpr float kTimes[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f};
constexpr float kValues[][2] = {{0, 1}, {10, -4}, {3, 3}, {-8, 2}, {5, 0}, {1, 1}};
constexpr size_t kKeys = std::size(kTimes);
constexpr size_t kTables = 4;  // the Bezier tables build() makes

// Two channels; key 0 a shared normalised Bezier, key 1 stepped, key 2 linear, key 3 one
// absolute Bezier per channel, key 4 a normalised one, and a curve on the last key (unused).
void build(BoneTimeline& t) {
    for (size_t k = 0; k < kKeys; ++k)
        t.setKey(k, kTimes[k], kValues[k]);
    t.setBezier(0, -1, 0.25f, 0.1f, 0.75f, 0.9f);
    t.setStepped(1);
    t.setAbsoluteBezier(3, 0, 0.8f, -6.0f, 0.9f, 4.0f);
    t.setAbsoluteBezier(3, 1, 0.85f, 2.5f, 0.95f, 0.5f);
    t.setBezier(4, -1, 0.5f, 0.0f, 0.5f, 1.0f);
    t.setBezier(5, -1, 0.1f, 0.2f, 0.3f, 0.4f);
}

std::vector<float> samples(const BoneTimeline& t) {
    std::vector<float> out;
    for (int i = 0; i <= 200; ++i) {
        float v[2];
        t.sampleAll(float(i) * 0.01f, v);
        out.insert(out.end(), v, v + 2);
    }
    return out;
}

TEST(CurveTimeline, EveryWayOfStoringSamplesTheSame) {
    auto reference =
        std::make_unique<BoneTimeline>(kKeys, 0, BoneProperty::Translate, false, kTables);
    build(*reference);
    const std::vector<float> expected = samples(*reference);

    struct Case {
        const char* name;
        size_t tables;  // too few: the block grows while the curves are set
        bool arena;
    };
    constexpr Case kCases[] = {
        {"heap, too few tables", 0, false},
        {"heap, one table short", kTables - 1, false},
        {"arena, exact", kTables, true},
        {"arena, too few tables", 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TimelineArena arena;
        std::unique_ptr<BoneTimeline> t(
            c.arena ? new (arena)
                          BoneTimeline(kKeys, 0, BoneProperty::Translate, false, c.tables, &arena)
                    : new BoneTimeline(kKeys, 0, BoneProperty::Translate, false, c.tables));
        build(*t);
        const std::vector<float> got = samples(*t);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "sample " << i;
    }
}

TEST(CurveTimeline, TablesFollowTheirCurves) {
    // Key 0 eases in and out (one curve for both values); key 1's x has a Bezier with its
    // control points on the diagonal, a straight line, so the table must give back the
    // linear in-between, as its y (no curve) does.
    BoneTimeline t(3, 0, BoneProperty::Translate, false, 2);
    const float values[][2] = {{0, 0}, {10, 20}, {30, -20}};
    for (size_t k = 0; k < 3; ++k)
        t.setKey(k, float(k), values[k]);
    t.setBezier(0, -1, 0.25f, 0.0f, 0.75f, 1.0f);
    t.setBezier(1, 0, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3);
    struct Probe {
        float time, x, y, tolerance;
    };
    constexpr Probe kProbes[] = {
        {0.0f, 0, 0, 1e-6f},         {0.5f, 5, 10, 1e-4f}, {1.0f, 10, 20, 1e-6f},
        {0.1f, 0.43f, 0.85f, 0.05f},  // eased: far below the straight line's 1 and 2
        {1.25f, 15, 10, 1e-4f},      {1.5f, 20, 0, 1e-4f}, {2.0f, 30, -20, 1e-6f},
    };
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.time);
        float v[2];
        t.sampleAll(p.time, v);
        EXPECT_NEAR(v[0], p.x, p.tolerance);
        EXPECT_NEAR(v[1], p.y, p.tolerance * 2);
    }
}

}  // namespace
