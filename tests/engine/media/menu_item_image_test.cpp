/*
 * Checks that a picture-based menu item takes its size from the image file it shows and fires its
 * callback for a tap on the picture but not for one beside it, and that flip and progress actions
 * change a sprite and a bar. Both tests start a Harness and run a scene before they add nodes to
 * it.
 */
#include "engine/media/MenuItemImage.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/input/Menu.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"
#include "support/Touches.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;

namespace {

TEST(MenuItemImage, FiresFromItsPictureAndSwapsItByFileName) {
    Harness h;
    MediaFiles files("menu_item_image");
    files.writePng("on.png", MediaFiles::flat(40, 30, 0, 255, 0));
    files.writePng("off.png", MediaFiles::flat(60, 50, 255, 0, 0));
    auto scene = h.runScene(Scene::create());
    int fired = 0;
    auto item = MenuItemImage::create("on.png", "on.png", [&](MenuItem*) { ++fired; });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    auto menu = Menu::createWithItem(item);
    menu->setPosition(100, 100);
    scene->addChild(menu);
    // The first tap is 10 across and 5 up from the menu's position, inside the 40 x 30 picture
    // even when it is centred there. The second is 100 away on both axes, so the count must stay
    // at 1.
    testing_support::tap(110, 105);
    testing_support::tap(200, 200);
    EXPECT_EQ(fired, 1);
    item->setNormalImageFile("off.png");
    EXPECT_EQ(item->getContentSize(), Size(60, 50));
}

TEST(ActionsOnMedia, FlipAndProgressActionsReachSpritesAndBars) {
    Harness h;
    auto scene = h.runScene(Scene::create());
    auto sprite = Sprite::create();
    auto bar = ProgressTimer::create(Sprite::create());
    scene->addChild(sprite);
    scene->addChild(bar);
    sprite->runAction(FlipX::create(true));
    bar->runAction(ProgressFromTo::create(1.0f, 0, 100));
    h.advance(0.5);
    EXPECT_TRUE(sprite->isFlippedX());
    // Half of the one-second run from 0 to 100 gives 50. The tolerance of 2 lets the midpoint be
    // off by 0.02 s, while the end value must be 100 up to float rounding.
    EXPECT_NEAR(bar->getPercentage(), 50, 2);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

}  // namespace
