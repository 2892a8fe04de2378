// Events handed to listeners: a touch event (one touch and its phase) or a key event.
//
// Events live on the dispatcher's stack for the length of one delivery; a handler must not
// keep a pointer to one.
#pragma once

#include "engine/input/KeyCode.h"

namespace engine {

class Node;
class Touch;

class Event {
  public:
    enum class Type { Touch, Keyboard };

    Type getType() const { return type_; }
    /// The node of the listener being called; nullptr for a fixed-priority listener.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  protected:
    explicit Event(Type type) : type_(type) {}

  private:
    Type type_;
    Node* currentTarget_ = nullptr;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventTouch : public Event {
  public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

  private:
    TouchPhase phase_;
    Touch* touch_;
};

class EventKeyboard : public Event {
  public:
    using KeyCode = engine::KeyCode;
    EventKeyboard(KeyCode key, bool pressed)
        : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace engine
