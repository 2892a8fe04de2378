/*
 * Supplies the common working parts of a screen: steps that create child layers and remember them,
 * listeners that forward input to overridable handlers, and a lookup of the layer now running. A
 * touch passes the gate in touchBegan, is converted into touchPoint, and only then reaches the
 * handler. The gate is one flag, shared by the touch listener and the listed menus.
 */
#include "game/toolkit/SceneLayer.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "game/app/GoogleAnalytics.h"
#include "game/overlays/BlackStrip.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"

using engine::Director;
using engine::Event;
using engine::Touch;

bool SceneLayer::init() {
    if (!Layer::init()) return false;
    // fitted() multiplies by this copy, so a scene runs this init before it places anything. With
    // fx 0.5 and fy 0.8, the design point (100, 200) becomes (50, 160).
    fit = currentFitFactors();
    return true;
}

bool SceneLayer::onTouchesBegan(Touch*, Event*) {
    return true;
}
void SceneLayer::onTouchesMoved(Touch*, Event*) {}
void SceneLayer::onTouchesEnded(Touch*, Event*) {}
// The call is virtual, so a scene that overrides only onTouchesEnded also gets its own clean-up on
// a cancelled touch.
void SceneLayer::onTouchesCancelled(Touch* touch, Event* event) {
    onTouchesEnded(touch, event);
}

void SceneLayer::EnableKeyBack() {
    setKeypadEnabled(true);
}

// ---- Touch gating ------------------------------------------------------------------------

void SceneLayer::setTouchOff() {
    touchOn_ = false;
    for (const auto& menu : gatedMenus_)
        menu->setEnabled(false);
}

void SceneLayer::setTouchOn() {
    // Enables every listed menu, even one the scene had disabled for a reason of its own, because
    // no earlier state is remembered.
    touchOn_ = true;
    for (const auto& menu : gatedMenus_)
        menu->setEnabled(true);
}

// The list holds a counted reference, so a gated menu stays alive as long as this layer does, even
// after it leaves the scene graph. Null is ignored.
void SceneLayer::gateMenuWithTouch(engine::Menu* menu) {
    if (!menu) return;
    gatedMenus_.emplace_back(menu);
    // A menu added while touch is off must start disabled, or it would answer taps until the next
    // setTouchOff().
    if (!touchOn_) menu->setEnabled(false);
}

void SceneLayer::setEventDispatchOff() {
    // The switch belongs to the Director's dispatcher, not to this layer, so leaving the scene
    // does not by itself turn it back on.
    Director::instance().getEventDispatcher().setEnabled(false);
}

void SceneLayer::setEventDispatchOn() {
    Director::instance().getEventDispatcher().setEnabled(true);
}

// ---- Steps of init -----------------------------------------------------------------------

BlackStrip* SceneLayer::addBlackStrip(int z) {
    auto strip = BlackStrip::create();
    addChild(strip, z);
    blackStrip_ = strip.get();
    return blackStrip_;
}

void SceneLayer::sendScreenName() {
    GoogleAnalytics::sendScreen(std::string(kScreenNamePrefix) + getClassName());
}

void SceneLayer::scheduleEnableKeyBack(float delay) {
    scheduleOnce([this](float) { EnableKeyBack(); }, delay, "EnableKeyBack");
}

ParticleSetup* SceneLayer::addParticleLayer(int z) {
    auto particles = ParticleSetup::create();
    addChild(particles, z);
    particleLayer_ = particles.get();
    return particleLayer_;
}

SettingPanal* SceneLayer::addSettingPanal(int z) {
    auto panel = SettingPanal::create();
    // The name is set before the panel joins the tree, so it is already there when the panel
    // enters the scene.
    panel->setSceneClassName(getClassName());
    addChild(panel, z);
    settingPanal_ = panel.get();
    return settingPanal_;
}

HintAnimation* SceneLayer::addHintLayer(int z) {
    auto hints = HintAnimation::create();
    addChild(hints, z);
    hintLayer_ = hints.get();
    return hintLayer_;
}

// Each listener is made only while its pointer is null, so a second call adds nothing and no key
// or touch is delivered twice.
void SceneLayer::registerSceneListeners() {
    engine::EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    if (!keys_) {
        keys_ = engine::EventListenerKeyboard::create();
        keys_->onKeyReleased = [this](engine::KeyCode key, Event* event) {
            onKeyReleased(key, event);
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keys_, this);
    }
    if (!touches_) {
        touches_ = engine::EventListenerTouchOneByOne::create();
        touches_->setSwallowTouches(false);
        touches_->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
        touches_->onTouchMoved = [this](Touch* t, Event* e) {
            convertTouch(t);
            onTouchesMoved(t, e);
        };
        touches_->onTouchEnded = [this](Touch* t, Event* e) {
            convertTouch(t);
            onTouchesEnded(t, e);
        };
        touches_->onTouchCancelled = [this](Touch* t, Event* e) {
            convertTouch(t);
            onTouchesCancelled(t, e);
        };
        dispatcher.addEventListenerWithSceneGraphPriority(touches_, this);
    }
}

bool SceneLayer::touchBegan(Touch* touch, Event* event) {
    // Refusing the touch here shuts out all of it, since a one-by-one listener gets later phases
    // only for touches it claimed. The other call-backs do not test the flag, which lets a drag
    // already under way finish.
    if (!touchOn_) return false;
    convertTouch(touch);
    return onTouchesBegan(touch, event);
}

// All fingers share this one field, so it holds the touch handled last. Each phase converts again
// before its handler runs; a handler that needs the point later must copy it.
void SceneLayer::convertTouch(Touch* touch) {
    touchPoint = convertTouchToNodeSpace(touch);
}

// ---- The running scene -------------------------------------------------------------------

SceneLayer* runningSceneLayer() {
    Director* director = Director::instanceIfAlive();
    if (!director) return nullptr;
    engine::Scene* scene = director->getRunningScene();
    // While a transition runs, it is itself the running scene, so the search moves to the scene
    // coming in. The null test below covers both cases, as the cast of a null scene is null too.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        scene = transition->getInScene();
    if (!scene) return nullptr;
    // Looks at direct children only and takes the first match, which is enough for scenes that
    // hold a single layer, as SceneClass::scene() builds them.
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<SceneLayer*>(child.get())) return layer;
    return nullptr;
}

std::string runningSceneClassName() {
    const SceneLayer* layer = runningSceneLayer();
    return layer ? layer->getClassName() : "";
}
