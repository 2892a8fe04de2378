/*
 * Sizes a node to the window and turns its two input switches into listeners registered with the
 * dispatcher. Switching on builds a fresh listener whose lambdas forward to the layer's virtual
 * handlers; switching off removes and releases it. No flag stores the state of a switch: it is
 * read from the listener's registration, so a removal made elsewhere counts too.
 */
#include "engine/input/Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/NodeContext.h"

namespace engine {

Ptr<Layer> Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorIgnoredForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeContext::get().getWinSize());
    return true;
}

// ---- Touch -----------------------------------------------------------------------------

Ptr<EventListenerTouchOneByOne> Layer::createTouchListener() {
    auto listener = EventListenerTouchOneByOne::create();
    // The lambdas capture a plain `this`: the layer holds the listener, so a counted pointer here
    // would form a cycle that keeps both alive. The calls are virtual and reach a subclass's
    // overrides.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listener->setSwallowTouches(swallowsTouches_);
    return listener;
}

EventListenerTouchOneByOne* Layer::getTouchListener() const {
    return isTouchEnabled() ? touchListener_.get() : nullptr;
}

bool Layer::isTouchEnabled() const {
    // Cleanup drops the node's listeners behind our back; the switch follows.
    return touchListener_ && touchListener_->isRegistered();
}

void Layer::setTouchEnabled(bool enabled) {
    // After a cleanup has dropped the listener, enabling passes this test and replaces the stale
    // object, while disabling returns here and leaves it held.
    if (enabled == isTouchEnabled()) return;
    EventDispatcher& dispatcher = EventDispatcher::get();
    if (enabled) {
        touchListener_ = createTouchListener();
        // An override of createTouchListener may return null; nothing is registered then and
        // isTouchEnabled() stays false.
        if (touchListener_) dispatcher.addEventListenerWithSceneGraphPriority(touchListener_, this);
    } else {
        dispatcher.removeEventListener(touchListener_);
        touchListener_.reset();
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowsTouches_ = swallow;
    // Updates a listener that already exists; one made later takes the stored flag in
    // createTouchListener.
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

// ---- Keypad ----------------------------------------------------------------------------

bool Layer::isKeypadEnabled() const {
    return keypadListener_ && keypadListener_->isRegistered();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == isKeypadEnabled()) return;
    EventDispatcher& dispatcher = EventDispatcher::get();
    if (enabled) {
        keypadListener_ = EventListenerKeyboard::create();
        keypadListener_->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
        keypadListener_->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
        dispatcher.addEventListenerWithSceneGraphPriority(keypadListener_, this);
    } else {
        dispatcher.removeEventListener(keypadListener_);
        keypadListener_.reset();
    }
}

void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
