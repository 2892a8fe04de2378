/*
 * Speaks numbered lines through the given callback, at once or from a timer on the owner node,
 * whose key is built from the line's number so that cancel() and pending() find it.
 */
#include "game/flow/Lines.h"

#include "engine/scene/Node.h"
#include "game/app/TextHelpers.h"

namespace flow {

std::string Lines::timerKey(int n) {
    return getFormatedString(kKeyFormat, n);
}

Lines::Lines(engine::Node& owner, Speak speak) : owner_(owner), speak_(std::move(speak)) {}

void Lines::say(int n) {
    if (speak_) speak_(n);
}

void Lines::say(int n, After delay, std::function<bool()> skip) {
    owner_.scheduleOnce(
        [this, n, skip = std::move(skip)](float) {
            // Asked when the timer fires, not when the line was scheduled.
            if (skip && skip()) return;
            say(n);
        },
        delay.seconds, timerKey(n));
}

bool Lines::sayOnce(int n) {
    // insert() reports false for a number already in the set.
    if (!said_.insert(n).second) return false;
    say(n);
    return true;
}

void Lines::cancel(int n) {
    owner_.unschedule(timerKey(n));
}

bool Lines::pending(int n) const {
    return owner_.isScheduled(timerKey(n));
}

}  // namespace flow
