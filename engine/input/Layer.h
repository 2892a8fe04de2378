// Layer: a full-window node that scenes build on. Its content size is the window and its
// anchor (0.5, 0.5), but its position stays at the parent's origin, so scaling a layer
// shrinks it about the centre of the screen.
//
// A layer has two input switches of its own. setTouchEnabled(true) registers a one-by-one
// touch listener on the layer (scene-graph priority, not swallowing unless asked) that calls
// the virtual onTouchBegan/Moved/Ended/Cancelled; setKeypadEnabled(true) registers a keyboard
// listener that calls onKeyPressed/onKeyReleased. They are independent of any listener a
// subclass registers itself: a subclass that also binds its own keyboard listener to
// onKeyReleased hears each release twice once the keypad is on.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;

    /// Registers (or removes) the layer's own touch listener.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    /// Whether the layer's touch listener hides the touches it claims from those below it.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Registers (or removes) the layer's own keyboard listener.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const;

    /// Touch handlers of the layer's own listener. Began returns true to claim the touch
    /// (the default claims it, so an override of moved or ended alone still hears them).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// Key handlers of the layer's keypad listener.
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

  protected:
    /// Makes the layer's touch listener; the default binds the four handlers above with the
    /// swallowing switch. Subclasses with other touch rules override it.
    virtual Ptr<EventListenerTouchOneByOne> createTouchListener();
    /// The registered touch listener, or nullptr.
    EventListenerTouchOneByOne* getTouchListener() const;

  private:
    Ptr<EventListenerTouchOneByOne> touchListener_;
    Ptr<EventListenerKeyboard> keypadListener_;
    bool swallowsTouches_ = false;
};

}  // namespace engine
