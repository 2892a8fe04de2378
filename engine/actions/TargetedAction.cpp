/*
 * Runs an inner action on a fixed node while taking its timing from the node this action was
 * started on. Both update and driveTo end in updateTo, which turns progress into the inner
 * action's own time.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<TargetedAction> TargetedAction::create(Node* target, Ptr<FiniteTimeAction> action) {
    return createWithInit<TargetedAction>(target, std::move(action));
}

bool TargetedAction::init(Node* target, Ptr<FiniteTimeAction> action) {
    // Later methods use both handles unchecked, so neither may be null.
    if (!target || !action) return false;
    forced_ = target;
    inner_ = ActionPart(std::move(action));
    initWithDuration(static_cast<float>(inner_.duration));
    return true;
}

Ptr<Action> TargetedAction::clone() const {
    return create(forced_.get(), cloneFinite(*inner_.action));
}

Ptr<Action> TargetedAction::reverse() const {
    Ptr<FiniteTimeAction> r = reverseFinite(*inner_.action);
    if (!r) return nullptr;
    return create(forced_.get(), r);
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_.action->startWithTarget(forced_.get());
}

void TargetedAction::addFootprint(ActionFootprint& footprint) const {
    ActionInterval::addFootprint(footprint);
    inner_.action->addFootprint(footprint);
}

void TargetedAction::stop() {
    if (inner_.action->isRunning()) inner_.action->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    // Plain progress carries no end flag, so reaching 1 counts as the end.
    updateTo(t, t >= 1.0f);
}

void TargetedAction::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    updateTo(partProgress(time, length, atEnd), atEnd);
}

void TargetedAction::updateTo(float t, bool atEnd) {
    // An inner action that stopped early is left alone. Progress 0.25 of a 2 second action drives
    // it to 0.5.
    if (inner_.action->isRunning()) inner_.driveTo(static_cast<double>(t) * inner_.duration, atEnd);
}

}  // namespace engine
