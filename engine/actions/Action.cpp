/*
 * Turns frame time into progress for timed and instant actions. startWithTarget() sets the target
 * that marks an action as running and rewinds it. After that step() feeds update() frame by frame,
 * or a group sets the time itself through driveTo().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    // originalTarget_ stays set, so the manager can still find the action's owner.
    target_ = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}
void Action::addFootprint(ActionFootprint& footprint) const {
    footprint.add(this, ActionFootprint::kObjectBytes);
}

void FiniteTimeAction::driveTo(double time, double length, bool atEnd) {
    update(partProgress(time, length, atEnd));
}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.0f, d);
    elapsed_ = 0;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // The same test as isDone(), so the frame that finishes the action applies exactly 1.
    if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

void ActionInterval::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    update(partProgress(time, length, atEnd));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
