/*
 * Runs a percentage from one value to another, setting it through the PercentageTarget found when
 * the action starts.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createWithInit<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    from_ = fromPercent;
    to_ = toPercent;
    return initWithDuration(duration);
}

Ptr<Action> ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

Ptr<Action> ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for a node that is no PercentageTarget; update and ProgressTo's start
    // test for that.
    bar_ = dynamic_cast<PercentageTarget*>(target);
}

void ProgressFromTo::update(float t) {
    if (target_ && bar_) bar_->setPercentage(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

Ptr<ProgressTo> ProgressTo::create(float duration, float percent) {
    return createWithInit<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    return ProgressFromTo::init(duration, 0, percent);
}

// The inherited clone would fix the start percentage; this one reads it from the bar again.
Ptr<Action> ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Replaces the 0 from init: a bar at 20 going to 100 shows 40 at t = 0.25.
    if (bar_) from_ = bar_->getPercentage();
}

}  // namespace engine
