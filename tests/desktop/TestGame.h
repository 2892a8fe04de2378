// A tiny game for the desktop program's tests: three screens that exercise every kind of
// trace event.
//
//   TestSplash  plays nothing; after 0.5 s logs "splash over", starts the music and replaces
//               itself with TestHome.
//   TestHome    shows a red quarter in the bottom-left corner of the screen and leaves the
//               top-left quarter see-through (alpha 0, black on screen, as round the round-fade's
//               disc); logs the level global when built; a touch that ends on it plays an effect,
//               stores "Tapped" (and flushes), and pushes TestPuzzle; it logs every drag move.
//   TestPuzzle  pops itself on the back key.
// For the monkey's recovery, TestGameWithDeadEnds also has:
//   TestStuck   takes every touch and key and does nothing: no way out.
//   TestExit    an exit button (a 20 x 20 box) opens a confirmation whose Yes (another box)
//               replaces the scene with TestHome; recoveryTaps() names the one showing.
// The binding reports one host call at launch and pauses the director and the effects in the
// background, as the real application does.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/lib/GameBinding.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Layer.h"
#include "engine/input/LayerColor.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"

namespace desktop_test {

template <class L>
engine::Ptr<engine::Scene> sceneWith() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::createWithInit<L>().get());
    return scene;
}

/// Counts the frames the director stepped while a test scene was on stage.
inline int g_framesSeen = 0;

class TestPuzzle : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        return true;
    }
    void onKeyReleased(engine::KeyCode key, engine::Event*) override {
        if (key == engine::KeyCode::Back) engine::Director::instance().popScene();
    }
};

/// Writes colour and alpha 0 over its rectangle, as the round-fade's mask does round its disc.
class SeeThrough : public engine::Node {
  public:
    void draw(engine::Renderer& renderer, const engine::VisitState& self) override {
        const engine::Size size = getContentSize();
        const engine::Vec2 corners[4] = {
            self.world.apply({0, 0}), self.world.apply({size.width, 0}),
            self.world.apply({0, size.height}), self.world.apply({size.width, size.height})};
        renderer.addQuad(nullptr, corners, 0, 0, 1, 1, engine::Color4B(0, 0, 0, 0),
                         engine::BlendFunc::disable(), engine::ColorMask{}, getGlobalZOrder());
    }
};

class TestHome : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        engine::logLine("level %d", Bunch_Level_Selected);
        addChild(engine::LayerColor::create({255, 0, 0, 255}, 512, 384).get());
        auto clear = engine::makeRef<SeeThrough>();
        clear->setContentSize({512, 384});
        clear->setPosition(0, 384);
        addChild(clear.get());
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }
    void update(float) override { ++g_framesSeen; }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override {
        engine::logLine("move %.0f %.0f", static_cast<double>(touch->getLocation().x),
                        static_cast<double>(touch->getLocation().y));
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override {
        engine::AudioEngine::instance().playEffect("tap.mp3");
        auto& store = engine::KeyValueStore::instance();
        store.setBoolForKey("Tapped", true);
        store.flush();
        engine::Director::instance().pushScene(sceneWith<TestPuzzle>());
    }
};

class TestStuck : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

class TestExit : public engine::Layer {
  public:
    static constexpr engine::Vec2 kExit{900, 700}, kYes{300, 200};
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override {
        if (!asked_) {
            asked_ = inBox(touch->getLocation(), kExit);
        } else if (inBox(touch->getLocation(), kYes)) {
            engine::Director::instance().replaceScene(sceneWith<TestHome>());
        }
    }
    engine::Vec2 shownButton() const { return asked_ ? kYes : kExit; }

  private:
    static bool inBox(engine::Vec2 p, engine::Vec2 middle) {
        return std::abs(p.x - middle.x) <= 10 && std::abs(p.y - middle.y) <= 10;
    }
    bool asked_ = false;
};

class TestSplash : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        scheduleUpdate();
        scheduleOnce(
            [](float) {
                engine::logLine("splash over");
                engine::AudioEngine::instance().playMusic("main screen.mp3", true);
                engine::Director::instance().replaceScene(sceneWith<TestHome>());
            },
            0.5f, "leave");
        return true;
    }
    void update(float) override { ++g_framesSeen; }
};

class TestGame : public desktop::GameBinding {
  public:
    void launch(const desktop::LaunchPlan& plan) override {
        g_framesSeen = 0;
        if (host_) host_("Analytics.setTrackerId \"test\"");
        if (plan.beforeFirstScene) plan.beforeFirstScene();
        auto& director = engine::Director::instance();
        director.runWithScene(plan.firstScene == "TestHome"     ? sceneWith<TestHome>()
                              : plan.firstScene == "TestPuzzle" ? sceneWith<TestPuzzle>()
                              : plan.firstScene == "TestStuck"  ? sceneWith<TestStuck>()
                              : plan.firstScene == "TestExit"   ? sceneWith<TestExit>()
                                                                : sceneWith<TestSplash>());
    }
    void enterBackground() override {
        engine::Director::instance().pause();
        engine::AudioEngine::instance().pauseAllEffects();
    }
    void enterForeground() override {
        engine::Director::instance().resume();
        engine::AudioEngine::instance().resumeAllEffects();
    }
    std::vector<std::string> sceneNames() const override {
        return {"TestSplash", "TestHome", "TestPuzzle"};
    }
    void setHostObserver(std::function<void(const std::string&)> observer) override {
        host_ = std::move(observer);
    }

  private:
    std::function<void(const std::string&)> host_;
};

class TestGameWithDeadEnds final : public TestGame {
  public:
    std::vector<std::string> sceneNames() const override {
        return {"TestSplash", "TestHome", "TestPuzzle", "TestStuck", "TestExit"};
    }
    std::vector<engine::Vec2> recoveryTaps() const override {
        const engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return {};
        if (const auto* exit = dynamic_cast<const TestExit*>(scene->getChildren().front().get()))
            return {exit->shownButton()};
        return {};
    }
};

inline std::unique_ptr<desktop::GameBinding> makeTestGame() {
    return std::make_unique<TestGame>();
}
inline std::unique_ptr<desktop::GameBinding> makeTestGameWithDeadEnds() {
    return std::make_unique<TestGameWithDeadEnds>();
}

}  // namespace desktop_test
