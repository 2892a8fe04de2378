// The event dispatcher: touch and keyboard listeners and their delivery.
//
// The engine context owns the one dispatcher (EventDispatcher::get(), also
// Director::getEventDispatcher()); nodes reach it as their NodeListeners (NodeContext.h). It orders
// scene-graph listeners by the tree of the scene on stage (NodeContext::getRunningScene()) and maps
// frame points with the stage's window. The platform layer feeds it touches and keys
// (dispatchTouchInView / dispatchTouch / dispatchKey); it offers each event to the registered
// listeners of that kind in this order:
//   1. fixed-priority listeners with a negative priority, lowest first;
//   2. scene-graph listeners, topmost node first: the reverse of the drawing order (higher
//      global z on top; within one global z, later in the tree walk, by local z and arrival,
//      is on top, and a node is above its children of negative z and below the others);
//   3. fixed-priority listeners with priority 0 or more, lowest first.
// Ties (several listeners with one node or one priority) go in the order they were added.
//
// Who hears what:
// - A scene-graph listener only while its node is in the running scene, not paused
//   (Node::pause and onExit pause it) and enabled.
// - Touch: began is offered down the order until a swallowing listener claims it; moves,
//   the end and the cancel go only to the listeners that claimed the touch.
// - Keys: every listener in the order.
// - The dispatcher switched off (setEnabled(false)) delivers nothing, not even the end of a
//   touch that began before; switching it off inside a handler stops that delivery too.
// Handlers may add and remove listeners and nodes freely: a delivery works on the list as it
// was when the event arrived, skips listeners removed meanwhile, and a listener added during
// a delivery first hears the next event. The listener and its node are kept alive for the
// length of each handler call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/NodeContext.h"

namespace engine {

class Node;

class EventDispatcher final : public NodeListeners {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The engine context's dispatcher, or nullptr when none is alive.
    static EventDispatcher* current();
    /// The same; with none, logs why and stops the program.
    static EventDispatcher& get();
    /// Makes `dispatcher` the current one (null: none). The engine context calls it.
    static void setCurrent(EventDispatcher* dispatcher);

    // ---- Registration ------------------------------------------------------------------
    /// Attaches `listener` to `node`: ordered by where the node draws, paused with it, removed
    /// with it. The dispatcher holds the listener until it is removed. A listener can be
    /// registered once at a time.
    void addEventListenerWithSceneGraphPriority(Ptr<EventListener> listener, Node* node);
    /// A listener that belongs to no node: negative priorities hear events before the
    /// scene-graph listeners, 0 and above after them.
    void addEventListenerWithFixedPriority(Ptr<EventListener> listener, int priority);
    /// Changes a fixed-priority listener's priority.
    void setPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    /// Drops every listener attached to `target` (cleanup and destruction of a node), and to
    /// its descendants when `recursive`.
    void removeEventListenersForTarget(Node* target, bool recursive = false) override;
    void removeAllEventListeners();
    /// Listeners of a paused node receive nothing until it resumes.
    void pauseEventListenersForTarget(Node* target, bool recursive = false) override;
    void resumeEventListenersForTarget(Node* target, bool recursive = false) override;
    /// Registered listeners (all kinds).
    size_t getListenerCount() const { return listeners_.size(); }

    /// Off: no touch and no key reaches anyone.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // ---- Input from the platform -------------------------------------------------------
    /// A touch phase at a point of the real frame (origin top-left, frame pixels).
    void dispatchTouchInView(TouchPhase phase, int touchId, Vec2 viewPoint);
    /// A touch phase at a point of design space (origin bottom-left).
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
    /// Cancels every touch that is down (the window lost focus, the app went away).
    void cancelAllTouches();
    void dispatchKey(KeyCode key, bool pressed);
    /// The touch with that id while it is down, or nullptr.
    Touch* getActiveTouch(int touchId) const;

  private:
    void dispatch(TouchPhase phase, int touchId, Vec2 location, Vec2 viewPoint);
    void deliverTouch(TouchPhase phase, Touch* touch);
    void deliverKey(KeyCode key, bool pressed);
    static constexpr int kAnyTouch = -1;
    /// The registered listeners of one kind in delivery order, held for one delivery; with
    /// `claimedTouch`, only the touch listeners that claimed that touch.
    std::vector<Ptr<EventListener>> orderedListeners(EventListener::Type type,
                                                     int claimedTouch = kAnyTouch) const;
    bool canReceive(const EventListener& listener) const;
    void add(Ptr<EventListener> listener, Node* node, int priority);
    template <class Pred>
    void removeWhere(Pred pred);
    template <class Fn>
    void forTargets(Node* target, bool recursive, Fn fn);

    std::vector<Ptr<EventListener>> listeners_;  // in registration order
    std::vector<Ptr<Touch>> touches_;            // the touches that are down
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
