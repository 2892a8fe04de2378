// The fixture of the screens' tests: a fresh run of the game (GameHarness), launched into the
// screen under test, with stand-in scenes for the levels the screens open.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/MenuItem.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/SceneRegistry.h"
#include "game/toolkit/SceneLayer.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace screens_test {

/// A scene class that only has a name: what a level the build lacks stands in for.
class StandInLayer : public SceneLayer {
  public:
    explicit StandInLayer(std::string name) : name_(std::move(name)) {}
    const char* getClassName() const override { return name_.c_str(); }

  private:
    std::string name_;
};

class ScreenTest : public ::testing::Test {
  protected:
    /// Launches the game (the whole launch sequence) with T's scene first; T's layer.
    template <class T>
    T* launchInto() {
        GameApp::setFirstSceneFactory(&T::scene);
        game.launch();
        return game.runningLayer<T>();
    }

    /// Registers a stand-in for the scene class `name`; counts the scenes it makes.
    void standIn(const std::string& name) {
        SceneRegistry::instance().add(name, [this, name] {
            ++made[name];
            auto scene = engine::Scene::create();
            auto layer = engine::makeRef<StandInLayer>(name);
            layer->init();
            scene->addChild(layer);
            return scene;
        });
    }

    /// The class of the scene on stage, or of the one a running transition leads to.
    std::string heading() const { return runningSceneClassName(); }
    /// The running transition, if any.
    engine::TransitionScene* transition() const {
        return dynamic_cast<engine::TransitionScene*>(
            engine::Director::instance().getRunningScene());
    }

    /// Taps the centre of `node` where it shows on screen.
    static void tapOn(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
        testing_support::tap(p.x, p.y);
    }

    /// The image file an item shows.
    static std::string shownImage(const engine::MenuItemSprite* item) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(item->getNormalImage());
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
    }

    /// How many times the game played `file` as a sound effect.
    size_t effectPlays(const std::string& file) { return game.audio().effectPlays(file).size(); }
    /// The host calls whose trace line starts with `prefix`.
    size_t hostCalls(const std::string& prefix) {
        size_t n = 0;
        for (const auto& line : game.host().lines())
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    /// The log lines holding `fragment`.
    size_t logLinesWith(std::string_view fragment) {
        size_t n = 0;
        for (const auto& line : game.log().lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    testing_support::GameHarness game;
    std::map<std::string, int> made;
};

}  // namespace screens_test
