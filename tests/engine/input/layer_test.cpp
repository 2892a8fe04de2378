/*
 * Tests how a layer's keypad and touch switches connect it to the event dispatcher. SceneLayer
 * records what its handlers receive; each test puts one on a Stage, sends synthetic keys or
 * touches, and compares the records with the exact deliveries expected. Counts matter here, since
 * a second listener on the same handler shows up only as an extra entry.
 */
#include "engine/input/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stage.h"
#include "engine/input/EventDispatcher.h"
#include "support/Touches.h"

using engine::Event;
using engine::KeyCode;
using engine::Layer;
using engine::Ptr;
using engine::Touch;
using input_test::Stage;
using testing_support::keyPress;
using testing_support::keyRelease;
using testing_support::tap;
using testing_support::touchDown;
using testing_support::touchMove;
using testing_support::touchUp;
using Names = std::vector<std::string>;

namespace {

// A scene layer as the game writes them: its own keyboard listener bound to onKeyReleased,
// and the keypad switched on later.
class SceneLayer : public Layer {
  public:
    static Ptr<SceneLayer> create() { return engine::createWithInit<SceneLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
        engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            keys, this);
        // The 2 second delay leaves a stretch in which only the listener added above is active;
        // the keypad test crosses it with advance(2.0).
        scheduleOnce([this](float) { setKeypadEnabled(true); }, 2.0f, "keypad");
        return true;
    }
    void onKeyPressed(KeyCode, Event*) override { ++pressed; }
    void onKeyReleased(KeyCode key, Event*) override { released.push_back(key); }
    bool onTouchBegan(Touch*, Event*) override {
        log.push_back("began");
        return true;
    }
    void onTouchMoved(Touch*, Event*) override { log.push_back("moved"); }
    void onTouchEnded(Touch*, Event*) override { log.push_back("ended"); }

    int pressed = 0;
    std::vector<KeyCode> released;
    Names log;
};

TEST(Layer, TheKeypadSwitchAndTheLayersOwnListenerEachReachTheReleaseHandler) {
    Stage s;
    auto layer = SceneLayer::create();
    s.scene->addChild(layer);

    keyRelease(KeyCode::Back);
    EXPECT_EQ(layer->released.size(), 1u);  // the own listener only

    s.h.advance(2.0);
    ASSERT_TRUE(layer->isKeypadEnabled());
    layer->setKeypadEnabled(true);  // already on: still one keypad listener
    // One press adds 1 to pressed, since only the keypad listener handles presses. The release
    // arrives twice, once through each listener, so released grows from 1 to 3.
    keyPress(KeyCode::Back);
    keyRelease(KeyCode::Back);
    EXPECT_EQ(layer->pressed, 1);
    EXPECT_EQ(layer->released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back, KeyCode::Back}));

    layer->setKeypadEnabled(false);
    // With the keypad off again the release arrives once, taking the count from 3 to 4.
    keyRelease(KeyCode::Menu);
    EXPECT_EQ(layer->released.back(), KeyCode::Menu);
    EXPECT_EQ(layer->released.size(), 4u);
}

TEST(Layer, TheTouchSwitchDeliversToTheHandlersAndCanSwallow) {
    Stage s;
    auto layer = SceneLayer::create();
    s.listen(s.scene, "below");  // the scene draws first: it is under the layer
    s.scene->addChild(layer);

    tap(10, 10);
    EXPECT_TRUE(layer->log.empty());

    layer->setTouchEnabled(true);
    touchDown(10, 10);
    touchMove(20, 10);
    touchUp(20, 10);
    EXPECT_EQ(layer->log, (Names{"began", "moved", "ended"}));
    EXPECT_EQ(s.heard("began"), (Names{"below", "below"}));

    // Set while the touch switch is already on, so the change has to reach touches from now on:
    // the next tap leaves the scene's count at 2.
    layer->setSwallowsTouches(true);
    tap(10, 10);
    EXPECT_EQ(s.heard("began").size(), 2u);

    layer->setTouchEnabled(false);
    layer->log.clear();
    tap(10, 10);
    EXPECT_TRUE(layer->log.empty());
    EXPECT_EQ(s.heard("began").size(), 3u);
}

TEST(Layer, CleanupTurnsBothSwitchesOff) {
    Stage s;
    auto layer = SceneLayer::create();
    s.scene->addChild(layer);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    // The local Ptr keeps the layer alive, so the switches and the listeners must go through
    // removal from the tree and not through destruction.
    layer->removeFromParent();
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    EXPECT_EQ(s.dispatcher().getListenerCount(), 0u);
}

}  // namespace
