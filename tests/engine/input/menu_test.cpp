/*
 * Tests a menu's tracking of one finger, from touch down through moves to the release that fires
 * an item, and the choice of image in a sprite item. Gestures go in as screen points through the
 * touch helpers and show up as callback counts, selection and the menu's state. Where a menu keeps
 * its default position its origin lies at (512, 384), so an item at x = -100 is touched at 412.
 */
#include "engine/input/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Stage.h"
#include "engine/input/Layer.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Scene.h"
#include "support/Touches.h"

using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Ptr;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using input_test::Stage;
using testing_support::tap;
using testing_support::touchCancel;
using testing_support::touchDown;
using testing_support::touchMove;
using testing_support::touchUp;
using Names = std::vector<std::string>;

namespace {

// A 100 x 60 item at (0, 0) of a menu placed at (300, 200): it covers x 250..350, y 170..230.
struct OneButton {
    // The callback captures this and reads item only when it fires, so the struct must stay where
    // it was built; a copy or move would leave the callback pointing at the old object. Without a
    // parent the menu goes straight under the scene.
    explicit OneButton(Stage& s, Node* parent = nullptr) {
        item = MenuItem::create([this](MenuItem* sender) {
            ++fires;
            EXPECT_EQ(sender, item.get());
        });
        item->setContentSize({100, 60});
        menu = Menu::create({item});
        menu->setPosition(300, 200);
        (parent ? parent : s.scene.get())->addChild(menu);
    }
    Ptr<MenuItem> item;
    Ptr<Menu> menu;
    int fires = 0;
};

struct FireCase {
    const char* name;
    std::function<void(Stage&, OneButton&)> gesture;
    int fires;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const FireCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuFires : public ::testing::TestWithParam<FireCase> {};

TEST_P(MenuFires, OnlyOnAReleaseInsideAnActiveItem) {
    Stage s;
    Node* container = s.add();
    OneButton b(s, container);
    GetParam().gesture(s, b);
    EXPECT_EQ(b.fires, GetParam().fires);
    // Checked after each gesture, fired or not: no path may leave the item selected or the menu
    // still tracking.
    EXPECT_FALSE(b.item->isSelected());
    EXPECT_EQ(b.menu->getState(), Menu::State::Waiting);
}

void tapCentre() {
    tap(300, 200);
}

// The edge belongs to the item: 300 + 50 = 350 and 200 + 30 = 230 still fire, while x = 351 does
// not. Tests are named by index, because GoogleTest does not allow the spaces and commas of the
// case names in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFires,
    ::testing::Values(FireCase{"tap inside", [](Stage&, OneButton&) { tapCentre(); }, 1},
                      FireCase{"tap on the corner", [](Stage&, OneButton&) { tap(350, 230); }, 1},
                      FireCase{"tap just outside", [](Stage&, OneButton&) { tap(351, 200); }, 0},
                      FireCase{"down inside, moved out, released out",
                               [](Stage&, OneButton&) {
                                   touchDown(300, 200);
                                   touchMove(400, 200);
                                   touchUp(400, 200);
                               },
                               0},
                      FireCase{"down inside, released out with no move",
                               [](Stage&, OneButton&) {
                                   // No move reports that the finger has left, so the release
                                   // point itself has to be tested against the item: y = 300 is
                                   // beyond the edge at 230.
                                   touchDown(300, 200);
                                   touchUp(300, 300);
                               },
                               0},
                      FireCase{"down outside, moved in, released in",
                               [](Stage&, OneButton&) {
                                   touchDown(400, 200);
                                   touchMove(300, 200);
                                   touchUp(300, 200);
                               },
                               0},
                      FireCase{"out and back in before the release",
                               [](Stage&, OneButton&) {
                                   touchDown(300, 200);
                                   touchMove(500, 500);
                                   touchMove(260, 180);
                                   touchUp(260, 180);
                               },
                               1},
                      FireCase{"cancelled",
                               [](Stage&, OneButton&) {
                                   touchDown(300, 200);
                                   touchCancel();
                               },
                               0},
                      FireCase{"item disabled",
                               [](Stage&, OneButton& b) {
                                   b.item->setEnabled(false);
                                   tapCentre();
                               },
                               0},
                      FireCase{"menu disabled",
                               [](Stage&, OneButton& b) {
                                   b.menu->setEnabled(false);
                                   tapCentre();
                               },
                               0},
                      FireCase{"menu disabled while the finger is down",
                               [](Stage&, OneButton& b) {
                                   // Disabling has to take effect on a touch already under way,
                                   // and that touch must still end with the item unselected and
                                   // the menu waiting.
                                   touchDown(300, 200);
                                   b.menu->setEnabled(false);
                                   touchUp(300, 200);
                               },
                               0},
                      FireCase{"item invisible",
                               [](Stage&, OneButton& b) {
                                   b.item->setVisible(false);
                                   tapCentre();
                               },
                               0},
                      FireCase{"menu invisible",
                               [](Stage&, OneButton& b) {
                                   b.menu->setVisible(false);
                                   tapCentre();
                               },
                               0},
                      FireCase{"an ancestor hidden",
                               [](Stage&, OneButton& b) {
                                   // The menu's own visible flag stays true here, so visibility
                                   // has to be judged along the chain of parents.
                                   b.menu->getParent()->setVisible(false);
                                   tapCentre();
                               },
                               0},
                      FireCase{"item turned 45 degrees, tap in its box but off the item",
                               [](Stage&, OneButton& b) {
                                   // A 100 x 100 square turned by 45 degrees is a diamond reaching
                                   // 70.7 from its centre, with a bounding box of about 229..371
                                   // by 129..271. The tap is 60 off in both directions: inside
                                   // that box, but 60 + 60 = 120 exceeds 70.7, so it misses the
                                   // diamond.
                                   b.item->setContentSize({100, 100});
                                   b.item->setRotation(45);
                                   tap(360, 260);
                               },
                               0},
                      FireCase{"item turned 45 degrees, tap on it",
                               [](Stage&, OneButton& b) {
                                   // The offsets are now 30 and 30, and their sum of 60 is under
                                   // 70.7, so the point is on the diamond.
                                   b.item->setContentSize({100, 100});
                                   b.item->setRotation(45);
                                   tap(330, 230);
                               },
                               1},
                      FireCase{"item scaled to nothing",
                               [](Stage&, OneButton& b) {
                                   // A zero scale has no inverse, so a touch cannot be mapped back
                                   // into the item; even the centre must count as a miss.
                                   b.item->setScale(0);
                                   tapCentre();
                               },
                               0},
                      FireCase{"menu leaves the stage mid-touch, then takes the next tap",
                               [](Stage& s, OneButton&) {
                                   // The release arrives while the other scene is on stage and
                                   // fires nothing. The one expected callback comes from the tap
                                   // after the return, which also shows that the interrupted touch
                                   // no longer holds the menu.
                                   touchDown(300, 200);
                                   s.h.director().pushScene(Scene::create());
                                   s.h.frames(1);
                                   touchUp(300, 200);
                                   s.h.director().popScene();
                                   s.h.frames(1);
                                   tapCentre();
                               },
                               1}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Menu, IsSetUpAsAFullWindowLayerAtTheCentre) {
    Stage s;
    auto a = MenuItem::create(), b = MenuItem::create(), c = MenuItem::create();
    auto menu = Menu::create({a, b, c});
    EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
    EXPECT_EQ(menu->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With the anchor ignored, the position places the corner of the menu and not its middle, so
    // an item at (0, 0) appears at the centre of the window.
    EXPECT_TRUE(menu->isAnchorIgnoredForPosition());
    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
    EXPECT_EQ(menu->convertToWorldSpace({0, 0}), Vec2(512, 384));
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    // Items get their place in the list as z order, which puts a later item above an earlier one
    // where they overlap.
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_EQ(c->getLocalZOrder(), 2);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST(Menu, AMovingFingerReTracksTheItemUnderItAndTheTopmostWins) {
    Stage s;
    Names fired;
    auto make = [&](const char* name, float x) {
        auto item = MenuItem::create([&fired, name](MenuItem*) { fired.push_back(name); });
        item->setContentSize({100, 100});
        item->setPosition(x, 0);
        return item;
    };
    auto left = make("left", -100), right = make("right", 100), over = make("over", 100);
    auto menu = Menu::create({left, right, over});  // `over` covers `right`, drawn above it
    s.scene->addChild(menu);

    touchDown(412, 384);
    EXPECT_EQ(menu->getSelectedItem(), left.get());
    EXPECT_TRUE(left->isSelected());
    touchMove(612, 384);
    EXPECT_FALSE(left->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), over.get());
    touchMove(512, 384);  // between the items
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(over->isSelected());
    // The finger picks up an item again after the gap, and the release fires the item under it at
    // that time, though the touch began on left.
    touchMove(600, 400);
    touchUp(600, 400);
    EXPECT_EQ(fired, (Names{"over"}));
    EXPECT_FALSE(right->isSelected());
}

// The scene's own listener, registered before the menu and not swallowing, sits under the menu.
TEST(Menu, SwallowsItsTouchesButATouchBegunElsewhereIsFollowedAcrossIt) {
    Stage s;
    auto layer = Layer::create();
    s.scene->addChild(layer);
    s.listen(layer, "scene");
    OneButton b(s, layer);

    // (100, 100) misses the button at 250..350 by 170..230, so the menu does not claim the touch.
    // The scene then receives the whole of it, including the part over the button.
    touchDown(100, 100);
    touchMove(300, 200);
    EXPECT_FALSE(b.item->isSelected());
    touchUp(300, 200);
    EXPECT_EQ(s.log, (Names{"scene:began", "scene:moved", "scene:ended"}));
    EXPECT_EQ(b.fires, 0);

    s.log.clear();
    tap(300, 200);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(b.fires, 1);
}

// A tap-only menu that lets its touches through, fires only when the finger did not move.
class StillTapMenu : public Menu {
  public:
    static Ptr<StillTapMenu> create(MenuItem* item) {
        return engine::createWithInit<StillTapMenu>(std::vector<MenuItem*>{item});
    }
    bool init(const std::vector<MenuItem*>& items) override {
        if (!Menu::init(items)) return false;
        setSwallowsTouches(false);
        return true;
    }
    // The item is fetched before stopTracking ends the tracking, and the Ptr keeps it alive while
    // its callback runs, by which time the menu is already at rest. The comparison of positions is
    // exact, so a shift of any size prevents the fire.
    void onTouchEnded(engine::Touch* touch, engine::Event*) override {
        Ptr<MenuItem> item = getSelectedItem();
        stopTracking();
        if (item && touch->getLocation() == touch->getStartLocation()) item->activate();
    }
};

TEST(Menu, DerivedMenusChangeTheSwallowingAndTheFireRule) {
    Stage s;
    auto layer = Layer::create();
    s.scene->addChild(layer);
    s.listen(layer, "scene");
    int fires = 0;
    auto item = MenuItem::create([&](MenuItem*) { ++fires; });
    item->setContentSize({100, 100});
    auto menu = StillTapMenu::create(item);
    layer->addChild(menu);

    tap(512, 384);
    // The drag ends at x = 540, still on the item that spans 462..562, so Menu's usual rule would
    // fire it. Here the end differs from the start, and fires stays at 1.
    testing_support::drag({512, 384}, {540, 384}, 0.1f);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(s.heard("moved").size(), 6u);
    EXPECT_EQ(s.heard("began"), (Names{"scene", "scene"}));
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST(Menu, ACallBackMayRemoveTheMenuOrTheWholeScene) {
    Stage s;
    int fires = 0;
    {
        // The callback drops its own item and menu while they are still handling the touch, and
        // the local Ptr is gone by then as the block has ended. The dispatch has to finish without
        // touching anything already destroyed.
        auto item = MenuItem::create([&](MenuItem* sender) {
            ++fires;
            sender->getParent()->removeFromParent();  // the scene held the last reference
            s.scene->removeAllChildren();
        });
        item->setContentSize({100, 100});
        s.scene->addChild(Menu::create({item}));
    }
    tap(512, 384);
    tap(512, 384);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(s.dispatcher().getListenerCount(), 0u);
}

// ---- MenuItemSprite --------------------------------------------------------------------

struct LookCase {
    bool enabled, selected, hasSelectedImage, hasDisabledImage;
    const char* shown;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << (c.enabled ? "enabled" : "disabled") << (c.selected ? ", selected" : "")
        << (c.hasSelectedImage ? ", selected image" : "")
        << (c.hasDisabledImage ? ", disabled image" : "");
}

class MenuItemSpriteLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(MenuItemSpriteLook, ShowsOneImageFallingBackToTheNormalOne) {
    Stage s;
    const LookCase& c = GetParam();
    auto normal = Node::create(), selected = Node::create(), disabled = Node::create();
    normal->setContentSize({80, 40});
    auto item = MenuItemSprite::create(normal, c.hasSelectedImage ? selected.get() : nullptr,
                                       c.hasDisabledImage ? disabled.get() : nullptr);
    item->setEnabled(c.enabled);
    if (c.selected) item->selected();
    std::string shown;
    // Counts an image only if it is a child of the item and visible. The names are joined, so two
    // images showing at once would give a text such as "normalselected" and fail, and none would
    // give an empty one.
    for (auto [name, image] : {std::pair{"normal", normal.get()},
                               {"selected", selected.get()},
                               {"disabled", disabled.get()}})
        if (image->getParent() == item.get() && image->isVisible()) shown += name;
    EXPECT_EQ(shown, c.shown);
}

// A missing image falls back to the normal one, as in the third and last cases. In the fifth the
// item is both disabled and selected, and the disabled look wins.
INSTANTIATE_TEST_SUITE_P(Cases, MenuItemSpriteLook,
                         ::testing::Values(LookCase{true, false, true, true, "normal"},
                                           LookCase{true, true, true, true, "selected"},
                                           LookCase{true, true, false, true, "normal"},
                                           LookCase{false, false, true, true, "disabled"},
                                           LookCase{false, true, true, true, "disabled"},
                                           LookCase{false, false, true, false, "normal"}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST(MenuItemSprite, TakesItsSizeFromTheNormalImageAndPassesOnColourAndOpacity) {
    Stage s;
    EXPECT_FALSE(MenuItemSprite::create(nullptr, nullptr));
    auto normal = Node::create();
    normal->setContentSize({80, 40});
    normal->setAnchorPoint({0.5f, 0.5f});
    auto item = MenuItemSprite::create(normal, normal);  // one node for two looks
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(item->getChildrenCount(), 1u);
    // The node plays both the old look and the new one, so hiding the old look must not hide it.
    item->selected();
    EXPECT_TRUE(normal->isVisible());

    auto bigger = Node::create();
    bigger->setContentSize({120, 90});
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getContentSize(), Size(120, 90));
    EXPECT_EQ(normal->getParent(), item.get());  // still the selected look

    auto menu = Menu::create({item});
    // Both values pass through two levels, from menu to item to image, and must reach an image
    // that joined the item later.
    menu->setOpacity(100);
    menu->setColor({255, 0, 255});
    EXPECT_EQ(bigger->getDisplayedOpacity(), 100);
    EXPECT_EQ(bigger->getDisplayedColor(), (engine::Color3B{255, 0, 255}));
}

}  // namespace
