/*
 * Returns a released item to its home; the template's sendHome() has already dropped it, so the
 * drag no longer points at it here.
 */
#include "game/flow/Drag.h"

#include "engine/actions/Actions.h"

namespace flow {

void sendItemHome(engine::Node* item, const Home& home, float seconds,
                  engine::Ptr<engine::FiniteTimeAction> then) {
    if (!item) return;
    if (home.z && item->getParent()) item->getParent()->reorderChild(item, *home.z);
    if (home.rotation) item->setRotation(*home.rotation);
    // No move is needed, so `then` runs right after the jump.
    if (seconds <= 0) {
        item->setPosition(home.position);
        if (then) item->runAction(then);
        return;
    }
    auto move = engine::MoveTo::create(seconds, home.position);
    if (then)
        item->runAction(engine::Sequence::create(move, then));
    else
        item->runAction(move);
}

}  // namespace flow
