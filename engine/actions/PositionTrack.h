// How position actions share a node (MoveBy, MoveTo, JumpBy, JumpTo, the splines).
//
// Position actions add up: when something else moves the target while one runs (another
// position action, a drag, a setPosition from a callback), the running action carries on from
// where the target was put, keeping the length and direction of its path. Each position
// action keeps one PositionTrack: it notes where it last put the target and, before each
// write, adopts any difference as an offset to its whole path.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {

struct PositionTrack {
    Vec2 offset;  ///< moves made by others since the action started
    Vec2 last;    ///< where this action last put the target

    void start(const Node& target) {
        offset = {};
        last = target.getPosition();
    }
    /// Puts the target at `pathPoint` plus whatever others have moved it by.
    void place(Node& target, Vec2 pathPoint) {
        const Vec2 now = target.getPosition();
        if (now != last) offset += now - last;
        last = pathPoint + offset;
        target.setPosition(last);
    }
};

}  // namespace engine
