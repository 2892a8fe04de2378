/*
 * Wraps one action and scales the dt of every step before handing it on, so the inner action alone
 * decides when the pair is done.
 */
#include "engine/actions/Speed.h"

#include <algorithm>

namespace engine {

Ptr<Speed> Speed::create(Ptr<Action> action, float speed) {
    return createWithInit<Speed>(std::move(action), speed);
}

bool Speed::init(Ptr<Action> action, float speed) {
    if (!action) return false;
    inner_ = std::move(action);
    setSpeed(speed);
    return true;
}

Ptr<Action> Speed::clone() const {
    return create(inner_->clone(), speed_);
}

Ptr<Action> Speed::reverse() const {
    Ptr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return create(r, speed_);
}

void Speed::setSpeed(float speed) {
    // The argument order matters for NaN: std::max returns its first argument when the comparison
    // fails, so NaN becomes 0 as well.
    speed_ = std::max(0.0f, speed);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    inner_->addFootprint(footprint);
}

void Speed::stop() {
    // An inner action that has already ended is not stopped twice.
    if (inner_->isRunning()) inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    inner_->step(dt * speed_);
}

}  // namespace engine
