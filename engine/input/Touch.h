// Touch: one finger (or the mouse) on the screen, from touch-down to release.
//
// Locations are in design space (origin bottom-left, y up) unless the name says "InView":
// those are in the real frame, origin top-left, in the frame's pixels. The event dispatcher
// makes a Touch when a finger goes down, moves it, and lets go of it after the end; a
// handler that wants to keep one past that holds a Ptr<Touch>.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    /// A touch that starts at `location` (design space) and `locationInView` (frame).
    static Ptr<Touch> create(int id, Vec2 location, Vec2 locationInView);

    /// The platform's id for this finger; the same for the whole touch.
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    /// Where the touch was before its latest move (its start until it moves).
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where the touch went down.
    Vec2 getStartLocation() const { return start_; }
    /// The latest move: location minus previous location.
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }

    /// Moves the touch (the dispatcher calls this before delivering a move or an end).
    void moveTo(Vec2 location, Vec2 locationInView);

  private:
    Touch(int id, Vec2 location, Vec2 locationInView);

    int id_;
    Vec2 location_, previous_, start_;
    Vec2 view_, previousView_, startView_;
};

}  // namespace engine
