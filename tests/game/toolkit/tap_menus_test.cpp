/*
 * Drives BeganMenu and MenuTouchDown with made-up touches and checks which releases fire the item.
 * TapStage puts a one-item menu over a scene with a listener of its own, gesture() sends down,
 * move and up, and the counters show who heard what. BeganMenu fires when the finger ends at the X
 * where it began and is still on the item; MenuTouchDown allows 10 points on each axis and wants
 * the end inside a band of the window's height. Neither keeps the touch from the scene.
 */
#include "game/toolkit/TapMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/Touches.h"

using engine::MenuItem;
using engine::Ptr;
using engine::Vec2;
using testing_support::touchDown;
using testing_support::touchMove;
using testing_support::touchUp;

namespace {

enum class Kind { Began, TouchDown };

// One 100 x 60 item centred on `at` in a tap menu of the given kind, and a listener on the scene
// under it that counts the touches it hears begin and end.
struct TapStage {
    TapStage(Kind kind, Vec2 at) : scene(engine::Scene::create()) {
        h.director().runWithScene(scene);
        auto sceneListener = engine::EventListenerTouchOneByOne::create();
        sceneListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++sceneBegan;
            // Returning true takes the touch, which is what lets this listener hear its end and
            // count it in sceneEnded.
            return true;
        };
        sceneListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++sceneEnded; };
        h.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(sceneListener,
                                                                                 scene);
        item = MenuItem::create([this](MenuItem*) { ++fires; });
        item->setContentSize({100, 60});
        // Both branches of the conditional need one common type, so each menu is wrapped as
        // Ptr<engine::Menu>.
        menu = kind == Kind::Began ? Ptr<engine::Menu>(BeganMenu::create(item.get()))
                                   : Ptr<engine::Menu>(MenuTouchDown::create(item.get()));
        // The item keeps its place at the menu's origin, so moving the menu centres the item on
        // `at`: for {300, 400} it covers x 250 to 350 and y 370 to 430.
        menu->setPosition(at);
        scene->addChild(menu);
    }

    /// Down at `from`, one move half way, up at `to`.
    void gesture(Vec2 from, Vec2 to) {
        touchDown(from.x, from.y);
        // A drag from (260, 400) to (900, 400) moves through (580, 400), already off the item.
        const Vec2 half = from.lerp(to, 0.5f);
        touchMove(half.x, half.y);
        touchUp(to.x, to.y);
    }

    // Members are built in this order and destroyed in reverse, so the harness is up before
    // Scene::create() runs and outlives the scene, item and menu.
    testing_support::Harness h;
    Ptr<engine::Scene> scene;
    Ptr<MenuItem> item;
    Ptr<engine::Menu> menu;
    int fires = 0;
    int sceneBegan = 0;
    int sceneEnded = 0;
};

// One gesture and whether it must fire. The points are in the same coordinates as the menu's
// position.
struct TapCase {
    const char* name;
    Kind kind;
    Vec2 item;  // where the item is centred
    Vec2 from, to;
    bool fires;
};

// The test framework finds this by argument-dependent lookup and shows the case's name in place of
// its raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

// The window is 768 high: MenuTouchDown's band is 75 < y < 701.25.
const TapCase kTapCases[] = {
    {"began: same X, still", Kind::Began, {300, 400}, {300, 400}, {300, 400}, true},
    {"began: same X, dragged up and down the item",
     Kind::Began,
     {300, 400},
     {300, 372},
     {300, 428},
     true},
    {"began: same X, but the finger left the item",
     Kind::Began,
     {300, 400},
     {300, 400},
     {300, 600},
     false},
    {"began: a quarter point sideways", Kind::Began, {300, 400}, {300, 400}, {300.25f, 400}, false},
    {"began: a long drag", Kind::Began, {300, 400}, {260, 400}, {900, 400}, false},
    {"down: 10 points on both axes", Kind::TouchDown, {300, 400}, {300, 400}, {310, 390}, true},
    {"down: 10 points the other way", Kind::TouchDown, {300, 400}, {300, 400}, {290, 410}, true},
    {"down: 11 points in X", Kind::TouchDown, {300, 400}, {300, 400}, {311, 400}, false},
    {"down: 11 points in Y", Kind::TouchDown, {300, 400}, {300, 400}, {300, 389}, false},
    {"down: ends on the lower band edge", Kind::TouchDown, {300, 80}, {300, 80}, {300, 75}, false},
    {"down: ends just above the lower band",
     Kind::TouchDown,
     {300, 80},
     {300, 80},
     {300, 75.5f},
     true},
    {"down: ends on the upper band edge",
     Kind::TouchDown,
     {300, 700},
     {300, 700},
     {300, 701.25f},
     false},
    {"down: ends just below the upper band",
     Kind::TouchDown,
     {300, 700},
     {300, 700},
     {300, 701},
     true},
};

class TapMenuFireRule : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapMenuFireRule, FiresOnlyForATap) {
    const TapCase& c = GetParam();
    TapStage stage(c.kind, c.item);
    stage.gesture(c.from, c.to);
    // Being on the item is not enough: "down: 11 points in X" ends at x 311, well inside the right
    // edge at 350, and still must not fire.
    EXPECT_EQ(stage.fires, c.fires ? 1 : 0);
    // Whatever the menu decides, the scene under it hears the whole touch.
    EXPECT_EQ(stage.sceneBegan, 1);
    EXPECT_EQ(stage.sceneEnded, 1);
    // Fired or not, the menu must be ready for the next touch and leave no item highlighted.
    EXPECT_EQ(stage.menu->getState(), engine::Menu::State::Waiting);
    EXPECT_FALSE(stage.item->isSelected());
}

INSTANTIATE_TEST_SUITE_P(Cases, TapMenuFireRule, ::testing::ValuesIn(kTapCases));

TEST(TapMenus, TrackTheItemUnderTheFingerAndIgnoreTouchesOffItems) {
    for (Kind kind : {Kind::Began, Kind::TouchDown}) {
        TapStage stage(kind, {300, 400});
        touchDown(300, 400);
        EXPECT_TRUE(stage.item->isSelected());
        touchMove(600, 400);
        EXPECT_FALSE(stage.item->isSelected());
        // Coming back selects the item again, and the release fires: the distance is taken between
        // the two ends of the touch, so the detour to x 600 does not count against it.
        touchMove(300, 400);
        EXPECT_TRUE(stage.item->isSelected());
        touchUp(300, 400);
        EXPECT_EQ(stage.fires, 1);

        touchDown(700, 100);  // beside the item: the menu does not take it
        EXPECT_EQ(stage.menu->getState(), engine::Menu::State::Waiting);
        touchUp(700, 100);
        EXPECT_EQ(stage.fires, 1);
    }
}

TEST(TapMenus, HiddenOrDisabledMenusTakeNothing) {
    for (Kind kind : {Kind::Began, Kind::TouchDown}) {
        // Variant 0 disables the menu, 1 hides it, and 2 hides only the scene above it, so the
        // menu must heed its parent's visibility as well as its own.
        for (int variant = 0; variant < 3; ++variant) {
            TapStage stage(kind, {300, 400});
            if (variant == 0) stage.menu->setEnabled(false);
            if (variant == 1) stage.menu->setVisible(false);
            if (variant == 2) stage.scene->setVisible(false);
            // A still tap on the item's centre, which fires for both kinds when nothing is hidden
            // or disabled.
            stage.gesture({300, 400}, {300, 400});
            EXPECT_EQ(stage.fires, 0) << "variant " << variant;
        }
    }
}

TEST(TapMenus, CancelUnselectsWithoutFiring) {
    for (Kind kind : {Kind::Began, Kind::TouchDown}) {
        TapStage stage(kind, {300, 400});
        touchDown(300, 400);
        // The touch is still at its starting point, where a release would have fired, so only the
        // cancel can account for the count of 0.
        testing_support::touchCancel();
        EXPECT_FALSE(stage.item->isSelected());
        EXPECT_EQ(stage.menu->getState(), engine::Menu::State::Waiting);
        EXPECT_EQ(stage.fires, 0);
    }
}

TEST(TapMenus, BeganMenuRecordsBothEnds) {
    TapStage stage(Kind::Began, {300, 400});
    stage.gesture({290, 410}, {295, 380});
    // The cast holds because Kind::Began made TapStage create a BeganMenu.
    auto* menu = static_cast<BeganMenu*>(stage.menu.get());
    EXPECT_EQ(menu->getBeganLocation(), Vec2(290, 410));
    // The end is where the finger lifted, not the move before it at (292.5, 395).
    EXPECT_EQ(menu->getEndedLocation(), Vec2(295, 380));
    EXPECT_EQ(menu->getBeganX(), 290);
    EXPECT_EQ(menu->getEndedX(), 295);
}

TEST(TapMenus, ItemsGoInOrderWithRisingZ) {
    testing_support::Harness h;
    std::vector<Ptr<MenuItem>> items{MenuItem::create(), MenuItem::create(), MenuItem::create()};
    // The null in the middle is skipped and does not end the list: three children remain, with z
    // 0, 1 and 2 and no gap.
    auto menu = MenuTouchDown::create(items[0].get(), items[1].get(), nullptr, items[2].get());
    ASSERT_EQ(menu->getChildrenCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->getChildren()[i].get(), items[i].get());
        EXPECT_EQ(items[i]->getLocalZOrder(), i);
    }
    // The first item and the list of further items are counted together, 1 + 1.
    EXPECT_EQ(
        BeganMenu::createWithItems(MenuItem::create(), {MenuItem::create()})->getChildrenCount(),
        2u);
    EXPECT_EQ(BeganMenu::create()->getChildrenCount(), 0u);
    // A new menu sits at the centre of the 1024 x 768 window.
    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
}

}  // namespace
