// STAND-INS, TO BE DELETED: the few shared toolkit, overlay and app pieces the garden calls,
// reduced to what the lesson needs, until the real ones land in game/toolkit and
// game/overlays. Each has the real piece's name and call shape, in namespace `standin`, so
// switching over is: include the real headers, drop `standin::` and delete this file.
#pragma once

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Layer.h"

namespace standin {

/// The caption text of a dictionary key (the real one reads "MultiLanguage.plist").
inline std::string ZuvMultiLanguageString(const std::string& key) {
    return key;
}

/// Analytics screen report (the real one calls the host).
inline void sendScreen(const std::string&) {}

/// The empty top layer every scene adds.
class BlackStrip : public engine::Layer {
  public:
    static engine::Ptr<BlackStrip> create() { return engine::createWithInit<BlackStrip>(); }
};

/// The hint ring: only where it is, for the lesson's checks.
class HintAnimation : public engine::Layer {
  public:
    static engine::Ptr<HintAnimation> create() { return engine::createWithInit<HintAnimation>(); }
    void RoundHint(engine::Vec2 position, float) {
        shown = true;
        at = position;
    }
    void HideRoundHint() { shown = false; }
    bool shown = false;
    engine::Vec2 at;
};

/// The burst layer: plays the burst's sound after the delay.
class ParticleSetup : public engine::Layer {
  public:
    static engine::Ptr<ParticleSetup> create() { return engine::createWithInit<ParticleSetup>(); }
    void ResetParticle(bool isLevelComplete, engine::Vec2, float delay) {
        scheduleOnce(
            [isLevelComplete](float) {
                engine::AudioEngine::instance().playEffect(
                    isLevelComplete ? "Level Complete particle.mp3" : "particle 1.mp3");
            },
            delay, "ResetTimer" + std::to_string(++bursts_));
    }

  private:
    int bursts_ = 0;
};

/// The settings panel: its menu control only.
class SettingPanal : public engine::Layer {
  public:
    static engine::Ptr<SettingPanal> create() { return engine::createWithInit<SettingPanal>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto menu = engine::Menu::create();
        menu->setPosition(975, 700);
        addChild(menu, 502);
        menu_ = menu.get();
        return true;
    }
    engine::Node* getMenuControl() const { return menu_; }

  private:
    engine::Node* menu_ = nullptr;
};

/// The breathing pulse, tagged 5556.
inline void ScaleInOutEffect(engine::Node* node) {
    using namespace engine;
    const float sx = node->getScaleX(), sy = node->getScaleY();
    auto pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, sx + 0.1f, sy + 0.2f),
                                                        ScaleTo::create(0.5f, sx, sy + 0.1f)));
    pulse->setTag(5556);
    node->runAction(pulse);
}

/// A timed sound step: plays at its place in a sequence.
struct SoundAction {
    static engine::Ptr<engine::FiniteTimeAction> create(const std::string& file, float duration,
                                                        int loop) {
        using namespace engine;
        return Sequence::create(
            CallFunc::create([file, loop] { AudioEngine::instance().playEffect(file, loop != 0); }),
            DelayTime::create(duration));
    }
};

/// A delayed image swap, run by the target on its own.
struct ImageChange {
    static engine::Ptr<engine::FiniteTimeAction> create(const std::string& file, float delay) {
        using namespace engine;
        return CallFuncN::create([file, delay](Node* target) {
            target->runAction(
                Sequence::create(DelayTime::create(delay), CallFuncN::create([file](Node* n) {
                                     if (auto* sprite = dynamic_cast<Sprite*>(n))
                                         sprite->setTexture(file);
                                 })));
        });
    }
};

/// The tap-only menu (here the engine's menu).
struct BeganMenu {
    static engine::Ptr<engine::Menu> create(engine::MenuItem* item) {
        return engine::Menu::create({item});
    }
};

}  // namespace standin
