// Drag and drop and the hit tests around it: the item rides the finger, meets its target or
// goes home; the first item under the finger; a drop box that travels with its marker.
#include "game/flow/Drag.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/flow/Picking.h"
#include "support/Harness.h"

namespace {

using namespace engine;
using testing_support::Harness;

enum class Held { None, Card, Soil, Flower };
// While an item is held, the drag compares equal to the item's number plus the index it was picked
// with: Flower with index 2 reads as 101 + 2 = 103. None has no row, and an empty drag reads as 0.
constexpr flow::DragCode<Held> kCodes[] = {{Held::Card, 1}, {Held::Soil, 4}, {Held::Flower, 101}};

class DragTest : public ::testing::Test {
  protected:
    // The scene is run by the harness so that advancing its time also moves actions, such as the
    // glide home.
    DragTest() {
        auto scene = Scene::create();
        auto l = Layer::create();
        scene->addChild(l);
        layer = l.get();
        h.runScene(scene);
    }
    // A 20 x 20 square at `at`, z `z`.
    Sprite* square(Vec2 at, int z = 0) {
        // The content size is set by hand because the hit tests need a box and no picture is
        // loaded. Positions name the centre: a square at (100, 100) covers 90 to 110 on both axes.
        auto s = Sprite::create();
        s->setContentSize({20, 20});
        s->setPosition(at);
        layer->addChild(s, z);
        // The layer keeps the sprite alive as its child, so the plain pointer outlives the local
        // reference.
        return s.get();
    }
    Harness h;
    Layer* layer = nullptr;
};

TEST_F(DragTest, TheItemRidesTheFingerOnTheAxesItFollows) {
    struct Case {
        flow::Carry carry;
        Vec2 expected;
    };
    // With the finger at (300, 200), an offset of (0, 80) gives (300, 280). An axis that is not
    // followed keeps the 50 it started with, whatever the offset.
    const Case cases[] = {
        {{.offset = {0, 80}}, {300, 280}},
        {{.offset = {80, 0}, .followY = false}, {380, 50}},
        {{.followX = false}, {50, 200}},
    };
    for (const Case& c : cases) {
        Sprite* pile = square({50, 50}, 3);
        flow::Drag<Held> drag{kCodes};
        drag.pick(Held::Soil, 0, pile, c.carry);
        drag.follow({300, 200});
        EXPECT_EQ(pile->getPosition(), c.expected);
    }
}

TEST_F(DragTest, WhileHeldItTakesItsZAndRotationAndReadsAsItsNumber) {
    Sprite* flower = square({10, 10}, 16);
    flow::Drag<Held> dragItem{kCodes};
    EXPECT_TRUE(dragItem == 0);
    EXPECT_FALSE(dragItem.holding());
    // The offset counts from the finger: at (100, 100) the flower stands at (100 + 10, 100 + 40).
    dragItem.pick(Held::Flower, 2, flower, {.offset = {10, 40}, .z = 20, .rotation = 90});
    EXPECT_TRUE(dragItem == 103);
    EXPECT_TRUE(dragItem.holding(Held::Flower));
    EXPECT_FALSE(dragItem.holding(Held::Card));
    dragItem.follow({100, 100});
    EXPECT_EQ(flower->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(flower->getRotation(), 90);
    EXPECT_EQ(flower->getPosition(), Vec2(110, 140));
    dragItem.drop();  // delivered: it stays where it is
    EXPECT_TRUE(dragItem == 0);
    EXPECT_EQ(flower->getPosition(), Vec2(110, 140));
}

TEST_F(DragTest, AMissSendsTheItemHomeAtOnceOrMoving) {
    Sprite* can = square({200, 200}, 8);
    flow::Drag<Held> drag{kCodes};
    // Home where it rests, not where it was picked.
    drag.pick(Held::Card, 0, can, {.offset = {90, 5}, .z = 16, .rotation = 30},
              flow::Home{.position = {100, 270}, .rotation = 0});
    drag.follow({400, 400});
    // Without a duration the item is home when the call returns, so no time is advanced before the
    // checks.
    drag.sendHome();
    EXPECT_EQ(can->getPosition(), Vec2(100, 270));
    EXPECT_FLOAT_EQ(can->getRotation(), 0);
    EXPECT_EQ(can->getLocalZOrder(), 16);  // the home gave no z
    EXPECT_FALSE(drag.holding());

    Sprite* orange = square({50, 50}, 16);
    // No home is given here, so the place where it was picked, (50, 50), serves as home.
    drag.pick(Held::Flower, 0, orange, {.z = 52});
    drag.follow({300, 300});
    drag.sendHome(0.2f, ScaleTo::create(0, 0));
    // The drag is free as soon as the item is sent off, while the item itself is still on its way.
    EXPECT_FALSE(drag.holding());
    h.advance(0.1);
    EXPECT_NE(orange->getPosition(), Vec2(50, 50));
    // 0.25 s in all, past the 0.2 s glide; by then the extra action has also shrunk the item to
    // nothing.
    h.advance(0.15);
    EXPECT_EQ(orange->getPosition(), Vec2(50, 50));
    EXPECT_FLOAT_EQ(orange->getScaleX(), 0);
}

TEST_F(DragTest, TheFirstItemUnderTheFingerInTheOrderGiven) {
    Sprite* a = square({100, 100});
    Sprite* b = square({105, 100});  // overlaps a
    Sprite* c = square({300, 100});
    // The result is an index into this array. At x = 104 the finger is inside both a (90 to 110)
    // and b (95 to 115), so the order decides and gives 0; with a filter that turns down 0 the
    // search goes on to 1. No hit gives -1.
    const std::array<Sprite*, 3> items{a, b, c};
    EXPECT_EQ(flow::firstUnder(items, {104, 100}), 0);
    EXPECT_EQ(flow::firstUnder(items, {104, 100}, [](int i) { return i == 0; }), 1);
    EXPECT_EQ(flow::firstUnder(items, {300, 100}), 2);
    EXPECT_EQ(flow::firstUnder(items, {500, 500}), -1);
    EXPECT_TRUE(flow::meets(a, b));
    EXPECT_FALSE(flow::meets(a, c));
    EXPECT_TRUE(flow::contains(c, {305, 95}));
}

TEST_F(DragTest, ADropBoxTravelsWithItsMarker) {
    Sprite* frame = square({600, 600});
    // The marker's position counts from the frame's lower left corner, so moving the frame moves
    // the marker and the box taken from it.
    auto marker = Sprite::create();
    marker->setPosition({10, 10});
    frame->addChild(marker);
    Sprite* card = square({600, 600});
    // The marker stands at the frame's corner (590, 590) + (10, 10).
    EXPECT_EQ(flow::boxAt(marker.get(), {200, 200}, layer).origin, Vec2(600, 600));
    EXPECT_TRUE(flow::meets(card, flow::boxAt(marker.get(), {200, 200}, layer)));
    // The marker is now at x = -410 + 10 = -400, far from the card, which stayed at 590 to 610.
    // The box has to be worked out anew at each test, because one kept from before would still
    // match.
    frame->setPositionX(-400);  // the frame glided off screen
    EXPECT_FALSE(flow::meets(card, flow::boxAt(marker.get(), {200, 200}, layer)));
}

TEST(DoneSet, CountsUntilAllAreDone) {
    flow::DoneSet<3> leaves;
    EXPECT_FALSE(leaves.all());
    leaves.mark(0);
    leaves.mark(2);
    // Marking the same index again does not count twice: the count stays 2.
    leaves.mark(2);
    EXPECT_EQ(leaves.count(), 2u);
    EXPECT_TRUE(leaves.done(2));
    EXPECT_FALSE(leaves.done(1));
    EXPECT_FALSE(leaves.all());
    leaves.mark(1);
    EXPECT_TRUE(leaves.all());
}

}  // namespace
