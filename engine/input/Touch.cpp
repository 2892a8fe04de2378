/*
 * Tracks a finger's current, previous and start positions in both spaces; all three begin equal,
 * so the delta is zero at first.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch::Touch(int id, Vec2 location, Vec2 locationInView)
    : id_(id),
      location_(location),
      previous_(location),
      start_(location),
      view_(locationInView),
      previousView_(locationInView),
      startView_(locationInView) {}

Ptr<Touch> Touch::create(int id, Vec2 location, Vec2 locationInView) {
    return Ptr<Touch>(new Touch(id, location, locationInView));
}

void Touch::moveTo(Vec2 location, Vec2 locationInView) {
    // The old values are saved before they are overwritten; the start stays as constructed.
    previous_ = location_;
    previousView_ = view_;
    location_ = location;
    view_ = locationInView;
}

}  // namespace engine
