// The event dispatcher: touch and keyboard listeners and their delivery.
//
// (Delivery is filled in by the input module; the node-facing part is fixed here because
// every node's lifecycle calls it.)
#pragma once

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Drops every listener attached to `target` (cleanup and destruction of a node).
    void removeEventListenersForTarget(Node* target);
    /// Listeners of a paused node receive nothing until it resumes.
    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);

    /// Off: no touch and no key reaches anyone.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    bool enabled_ = true;
};

}  // namespace engine
