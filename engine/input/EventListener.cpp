/*
 * Makes the two kinds of listener and keeps a touch listener's list of claimed touch ids, the
 * record of which touches it took.
 */
#include "engine/input/EventListener.h"

#include <algorithm>

namespace engine {

Ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return Ptr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
    // The check keeps ids unique, so claiming touch 3 twice still leaves one entry.
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

void EventListenerTouchOneByOne::unclaim(int touchId) {
    std::erase(claimed_, touchId);
}

Ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return Ptr<EventListenerKeyboard>(new EventListenerKeyboard());
}

}  // namespace engine
