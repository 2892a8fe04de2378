/*
 * Sets up a layer that listens without taking anything away from the nodes below. The sprite's
 * place and scale both follow the current fit factors, and one shared lambda writes touchPoint_ at
 * the start, the moves and the end of a touch.
 */
#include "game/overlays/BlackStrip.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Sprite.h"
#include "game/app/ScreenFit.h"

using engine::Event;
using engine::Touch;

engine::Ptr<BlackStrip> BlackStrip::create() {
    return engine::createWithInit<BlackStrip>();
}

bool BlackStrip::init() {
    if (!Layer::init()) return false;
    const FitFactors fit = currentFitFactors();
    auto strip = engine::Sprite::create();
    strip->setPosition(512 * fit.fx, 45 * fit.fy);
    strip->setScale(fit.fx, fit.fy);
    addChild(strip, 10000);
    // A plain pointer is enough, as the layer holds the sprite as its child.
    strip_ = strip.get();

    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode, Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);

    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    auto record = [this](Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); };
    // This handler must answer with a bool, which record does not, hence the wrapper.
    touches->onTouchBegan = [record](Touch* touch, Event* event) {
        record(touch, event);
        return true;
    };
    touches->onTouchMoved = record;
    touches->onTouchEnded = record;
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}
