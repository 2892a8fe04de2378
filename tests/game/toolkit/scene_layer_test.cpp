/*
 * Drives a test scene built on the shared layer with simulated touches and key releases, then
 * reads what it heard from the lists it records. Input passes through the engine's dispatcher, so
 * the scene's own menus, the overlays and the layer all get their turn at the same event. Two
 * switches are covered: one that makes a single scene ignore new touches, and one that stops
 * dispatch for everyone. Some results depend on time, since the back key is heard differently once
 * the scene has run for 2 s.
 */
#include "game/toolkit/SceneLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/MenuItem.h"
#include "game/overlays/BlackStrip.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/TapMenus.h"
#include "support/SceneFixture.h"
#include "support/Touches.h"

using engine::KeyCode;
using engine::Vec2;
using testing_support::keyRelease;
using testing_support::SceneFixture;
using testing_support::TestScene;
using testing_support::touchDown;
using testing_support::touchMove;
using testing_support::touchUp;
using Phases = std::vector<std::string>;

namespace {

class SceneSkeleton : public ::testing::Test {
  protected:
    SceneFixture game;
};

TEST_F(SceneSkeleton, InitAddsTheSharedChildrenAndReportsTheScreen) {
    // The layer comes wrapped in a plain scene as its only child, and its shared children exist
    // before that scene is run.
    auto scene = TestScene::scene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<TestScene*>(scene->getChildren()[0].get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBlackStrip()->getLocalZOrder(), 10000);
    EXPECT_EQ(layer->getParticleLayer()->getLocalZOrder(), 49);
    EXPECT_EQ(layer->getSettingPanal()->getLocalZOrder(), 1001);
    for (engine::Node* shared : {static_cast<engine::Node*>(layer->getBlackStrip()),
                                 static_cast<engine::Node*>(layer->getParticleLayer()),
                                 static_cast<engine::Node*>(layer->getSettingPanal())})
        EXPECT_EQ(shared->getParent(), layer);
    // The screen is reported once while the layer is made, without waiting for it to go on stage.
    EXPECT_EQ(game.host().lines(),
              std::vector<std::string>{"host GoogleAnalytics.sendScreen \"Florimo :: TestScene\""});

    game.runScene(scene);
    EXPECT_EQ(runningSceneLayer(), layer);
    EXPECT_EQ(runningSceneClassName(), "TestScene");
}

TEST_F(SceneSkeleton, TheBackKeyReachesTheSceneTwiceOnceKeyBackIsOn) {
    TestScene* scene = game.runTestScene();
    struct Step {
        double at;  // seconds after the scene started
        size_t releasesHeard;
    };
    // A release is heard once at first and twice from 2 s on, when a second way of hearing the key
    // joins in. The steps at 1.95 s and 2.0 s close in on that moment.
    const Step steps[] = {{0.0, 1}, {1.95, 1}, {2.0, 2}, {10.0, 2}};
    double now = 0;
    for (const Step& step : steps) {
        game.advance(step.at - now);
        now = step.at;
        // Cleared at each step, so the count is for one release and not a running total.
        scene->keys.clear();
        keyRelease(KeyCode::Back);
        EXPECT_EQ(scene->keys.size(), step.releasesHeard) << "at " << step.at << " s";
        for (KeyCode k : scene->keys)
            EXPECT_EQ(k, KeyCode::Back);
    }
}

TEST_F(SceneSkeleton, ATouchIsFollowedAcrossMenusAndOverlaysInTheLayersSpace) {
    TestScene* scene = game.runTestScene();
    // The scene's own tap menu lies on the way, and the settings panel's exit button.
    auto item = engine::MenuItem::create();
    item->setContentSize({100, 100});
    auto menu = BeganMenu::create(item.get());
    menu->setPosition(500, 400);
    scene->addChild(menu, 20);
    // With this offset the window point (200, 300) becomes (190, 280) in the layer, and the
    // recorded points below are all shifted the same way.
    scene->setPosition(10, 20);  // the layer's space is not the window's

    // The touch begins away from both the item and the button. Passing over them later must not
    // take it from the scene.
    touchDown(200, 300);
    touchMove(500, 400);  // over the tap menu's item
    touchMove(975, 700);  // over the exit button
    touchUp(500, 410);    // back on the item
    EXPECT_EQ(scene->touches, (Phases{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(scene->points, (std::vector<Vec2>{{190, 280}, {490, 380}, {965, 680}, {490, 390}}));
}

TEST_F(SceneSkeleton, TouchOffIgnoresNewTouchesAndGatedMenusUntilTouchOn) {
    TestScene* scene = game.runTestScene();
    int fired = 0;
    auto item = engine::MenuItem::create([&fired](engine::MenuItem*) { ++fired; });
    item->setContentSize({100, 100});
    auto gated = MenuTouchDown::create(item.get());
    gated->setPosition(500, 400);
    scene->addChild(gated, 20);
    // Ties the menu to the scene's touch switch, so setTouchOff disables it too.
    scene->gateMenuWithTouch(gated);

    touchDown(200, 300);  // began while on: followed to its end
    // Only touches that begin from now on are ignored. The one already down is still followed
    // through its move and its end.
    scene->setTouchOff();
    EXPECT_FALSE(gated->isEnabled());
    touchMove(210, 300);
    touchUp(220, 300);
    EXPECT_EQ(scene->touches, (Phases{"began", "moved", "ended"}));

    testing_support::tap(500, 400);  // began while off: not heard, menu does not fire
    EXPECT_EQ(scene->touches.size(), 3u);
    EXPECT_EQ(fired, 0);

    scene->setTouchOn();
    // A tap in the same place now reaches both: the scene hears it begin and end, and the menu
    // fires once.
    testing_support::tap(500, 400);
    EXPECT_EQ(scene->touches, (Phases{"began", "moved", "ended", "began", "ended"}));
    EXPECT_EQ(fired, 1);
}

TEST_F(SceneSkeleton, DispatchOffHoldsBackTouchesAndKeysForEveryone) {
    TestScene* scene = game.runTestScene();
    // Goes past the 2 s mark, so that a single back release counts twice in the final check.
    game.advance(2.5);
    SceneLayer::setEventDispatchOff();
    testing_support::tap(200, 300);
    keyRelease(KeyCode::Back);
    EXPECT_TRUE(scene->touches.empty());
    EXPECT_TRUE(scene->keys.empty());
    SceneLayer::setEventDispatchOn();
    keyRelease(KeyCode::Back);
    // Two entries come from the one release after switching on. Four would mean that the release
    // made while dispatch was off had been kept and delivered late.
    EXPECT_EQ(scene->keys.size(), 2u);
}

TEST_F(SceneSkeleton, ACancelledTouchEndsLikeALiftedOne) {
    TestScene* scene = game.runTestScene();
    touchDown(200, 300);
    testing_support::touchCancel();
    // A cancelled touch is recorded as "ended", so a scene that waits for the end of a touch is
    // not left hanging.
    EXPECT_EQ(scene->touches, (Phases{"began", "ended"}));
}

TEST_F(SceneSkeleton, TheBlackStripOnlyListens) {
    TestScene* scene = game.runTestScene();
    BlackStrip* strip = scene->getBlackStrip();
    EXPECT_EQ(strip->getStrip()->getPosition(), Vec2(512, 45));
    EXPECT_EQ(strip->getStrip()->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(strip->getStrip()->getLocalZOrder(), 10000);
    touchDown(300, 200);
    touchUp(320, 250);
    // The strip keeps the latest point, here the one where the finger lifted, not where it went
    // down.
    EXPECT_EQ(strip->getTouchPoint(), Vec2(320, 250));
    EXPECT_EQ(scene->touches, (Phases{"began", "ended"}));  // nothing swallowed
}

}  // namespace
