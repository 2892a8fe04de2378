#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <limits>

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

// The queue only sorts a frame whose commands did not come in order; whichever way, the
// order is by global z, then submission (a z that is not a number counting as 0).
TEST(RenderQueue, OrdersEveryFrameByGlobalZWhereverTheFirstLowerOneComes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        const char* name;
        std::vector<float> zs;
        std::vector<size_t> order;
    } cases[] = {
        {"all in order", {0, 0, 1, 1, 2}, {0, 1, 2, 3, 4}},
        {"a lower one last", {0, 1, 1, 2, 0.5f}, {0, 4, 1, 2, 3}},
        {"a lower one first after ties", {3, 3, 3, -1}, {3, 0, 1, 2}},
        {"not a number among zeros", {0, nan, 0, -1}, {3, 0, 1, 2}},
        {"not a number after a higher one", {1, nan}, {1, 0}},
    };
    RenderQueue q;  // one queue for every frame, as a backend keeps it
    for (const auto& k : cases) {
        q.clearQueue();
        for (float z : k.zs)
            addTriangle(q, z);
        std::vector<size_t> order;
        for (const RenderCommand* c : q.drawingOrder())
            order.push_back(static_cast<size_t>(c->firstVertex / 3));
        EXPECT_EQ(order, k.order) << k.name;
    }
}

// A texture whose last owner lets go of it while its draws are queued lives until the queue
// is cleared, however its draws alternate with other textures'.
TEST(RenderQueue, HoldsEveryQueuedTextureUntilCleared) {
    auto texture = [] { return Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "t"); };
    Ptr<Texture> a = texture(), b = texture();
    RenderQueue q;
    const Vertex quad[4] = {};
    for (const Texture* t : {a.get(), a.get(), b.get(), a.get(), b.get()})
        q.addQuadVertices(t, quad, BlendFunc::alphaNonPremultiplied(), {}, 0);
    EXPECT_GT(a->referenceCount(), 1);
    EXPECT_GT(b->referenceCount(), 1);
    q.clearQueue();
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(b->referenceCount(), 1);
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
