#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {

void addTriangle(RenderQueue& q, float globalZ, const ColorMask& mask = {}) {
    const Vertex v[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    const uint16_t idx[3] = {0, 1, 2};
    q.addTriangles(nullptr, v, idx, BlendFunc::alphaNonPremultiplied(), mask, globalZ);
}

TEST(RenderQueue, DrawsByGlobalZThenInSubmissionOrder) {
    RenderQueue q;
    const float zs[] = {0, -1, 0, 2, -1, 0};
    for (float z : zs)
        addTriangle(q, z);
    std::vector<size_t> order;
    for (const RenderCommand* c : q.drawingOrder())
        order.push_back(static_cast<size_t>(c->firstVertex / 3));
    EXPECT_EQ(order, (std::vector<size_t>{1, 4, 0, 2, 5, 3}));
}

TEST(RenderQueue, QueueMaskNarrowsEachCommandsMask) {
    RenderQueue q;
    q.setChannelMask({true, false, false, true});
    addTriangle(q, 0, {false, true, true, true});
    q.setChannelMask({});
    addTriangle(q, 0, {false, true, true, true});
    const auto order = q.drawingOrder();
    EXPECT_EQ(order[0]->mask, (ColorMask{false, false, false, true}));
    EXPECT_EQ(order[1]->mask, (ColorMask{false, true, true, true}));
}

TEST(RenderQueue, DropsADrawWhoseIndicesPointPastItsVertices) {
    LogCapture log;
    RenderQueue q;
    const Vertex v[3] = {};
    const uint16_t bad[3] = {0, 1, 3};
    q.addTriangles(nullptr, v, bad, BlendFunc::alphaNonPremultiplied(), {}, 0);
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(log.contains("dropped"));
}

// Lines become quads as wide as the line, reaching half a width past their ends.
TEST(RenderQueue, LinesCoverTheirWidth) {
    SoftwareRenderer r(10, 10);
    r.beginFrame();
    // Width 2 around y = 5 (y up) is rows 4 and 5 from the top; x runs 1..9 with the ends.
    const Vec2 pts[2] = {{2, 5}, {8, 5}};
    r.addLines(pts, Color4F(1, 1, 1, 1), 2, 0);
    r.endFrame();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 9 && y >= 4 && y < 6;
            EXPECT_EQ(r.canvas().at(x, y).r, inside ? 255 : 0) << x << "," << y;
        }
}

}  // namespace
