// A scene built on the scene skeleton for the toolkit's and overlays' tests, and the fixture that
// runs it.
//
//   SceneFixture game;                       // a GameHarness with the wide layout of launch
//   TestScene* scene = game.runTestScene();  // "TestScene", on stage at once
//   game.advance(1.0);
//   EXPECT_EQ(scene->mover->getPositionX(), ...);
//
// The test scene does what a lesson does in its init (black strip, analytics, the key-back
// timer, particle layer at z 49, settings panel at z 1001, listeners) and keeps something
// going that a pause must freeze: a sprite sliding right at 60 points a second, looping music
// and a looping sound effect. It records what reaches its handlers.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/KeyCode.h"
#include "engine/media/Sprite.h"
#include "game/app/Globals.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/SceneLayer.h"
#include "support/GameHarness.h"

namespace testing_support {

class TestScene : public SceneClass<TestScene> {
  public:
    static constexpr const char* kClassName = "TestScene";
    static constexpr float kMoverSpeed = 60;  // points per second, to the right

    /// A scene holding a TestScene that reports `name` as its class name.
    static engine::Ptr<engine::Scene> sceneNamed(const std::string& name) {
        auto scene = engine::Scene::create();
        scene->addChild(engine::createWithInit<TestScene>(name));
        return scene;
    }

    using SceneClass<TestScene>::init;
    bool init(const std::string& name) {
        name_ = name;
        return init();
    }
    bool init() override {
        if (!SceneLayer::init()) return false;
        addBlackStrip();
        sendScreenName();
        scheduleEnableKeyBack();
        addParticleLayer(49);
        addSettingPanal(1001);
        auto sprite = engine::Sprite::create("sun.png");
        sprite->setPosition(100, 300);
        addChild(sprite, 3);
        mover = sprite.get();
        mover->runAction(engine::MoveBy::create(10, {10 * kMoverSpeed, 0}));
        auto& audio = engine::AudioEngine::instance();
        audio.playMusic("music.mp3", true);
        rainId = audio.playEffect("rain.mp3", true);
        registerSceneListeners();
        return true;
    }
    const char* getClassName() const override { return name_.c_str(); }

    void onKeyReleased(engine::KeyCode key, engine::Event*) override { keys.push_back(key); }
    bool onTouchesBegan(engine::Touch*, engine::Event*) override {
        note("began");
        return true;
    }
    void onTouchesMoved(engine::Touch*, engine::Event*) override { note("moved"); }
    void onTouchesEnded(engine::Touch*, engine::Event*) override { note("ended"); }

    engine::Sprite* mover = nullptr;
    unsigned rainId = 0;
    std::vector<engine::KeyCode> keys;
    std::vector<std::string> touches;  // "began", "moved", "ended" in order
    std::vector<engine::Vec2> points;  // touchPoint at each of them

  private:
    void note(const char* phase) {
        touches.emplace_back(phase);
        points.push_back(touchPoint);
    }
    std::string name_ = kClassName;
};

class SceneFixture : public GameHarness {
  public:
    SceneFixture() {
        // What launch sets for the whole run.
        I5_Width = 44;
        isIphone5 = true;
        setLevelScreenFactory(nullptr);
    }

    /// Runs a TestScene named `name` at once and returns it.
    TestScene* runTestScene(const std::string& name = TestScene::kClassName) {
        runScene(TestScene::sceneNamed(name));
        return runningLayer<TestScene>();
    }
};

}  // namespace testing_support
