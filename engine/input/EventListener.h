// Event listeners: what a node (or anything else) registers with the event dispatcher.
//
//   auto listener = EventListenerTouchOneByOne::create();
//   listener->onTouchBegan = [this](Touch* t, Event*) { return hit(t); };  // true claims it
//   listener->onTouchEnded = [this](Touch* t, Event*) { release(t); };
//   listener->setSwallowTouches(true);  // a claimed touch reaches no one after this listener
//   dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
//
// A touch listener hears the moves, the end and the cancel of a touch only if its began
// handler claimed that touch. A keyboard listener hears every key press and release.
// Listeners are reference counted; the dispatcher holds the registered ones, and a node's
// listeners go away with the node (cleanup or destruction).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"

namespace engine {

class EventDispatcher;
class Node;
class Touch;

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    /// A disabled listener is skipped; its registration and priority stay.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Paused with its node (Node::pause, onExit); a paused listener receives nothing.
    bool isPaused() const { return paused_; }
    /// True between being added to the dispatcher and being removed.
    bool isRegistered() const { return registered_; }
    /// The node a scene-graph-priority listener is attached to; nullptr for a fixed one.
    Node* getAssociatedNode() const { return node_; }
    /// The fixed priority; 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned: the node removes its listeners before it goes
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // registration order, for ties
};

/// One touch at a time per handler call: each touch is offered to the listener on its own.
class EventListenerTouchOneByOne : public EventListener {
  public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static Ptr<EventListenerTouchOneByOne> create();

    /// Returns true to claim the touch (then its moves and end come here).
    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

    /// A swallowing listener that claims a touch hides it from every listener after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// Whether this listener claimed the touch with that id and it is still down.
    bool hasClaimed(int touchId) const;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    void claim(int touchId);
    void unclaim(int touchId);

    bool swallow_ = false;
    std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
  public:
    using Callback = std::function<void(KeyCode, Event*)>;

    static Ptr<EventListenerKeyboard> create();

    Callback onKeyPressed;
    Callback onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
