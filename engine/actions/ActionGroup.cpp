/*
 * Gives groups one way to move: step(), driveTo() and update() each settle on a time and pass it
 * to the subclass's advanceTo(). Until setTotal() has run, total_ is 0 and the group counts as
 * done. The free functions copy or reverse actions and restore their type.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

namespace engine {

ActionPart::ActionPart(Ptr<FiniteTimeAction> a) : action(std::move(a)) {
    // Read from the member, as a is already moved from.
    duration = action->getDuration();
}

ActionPart ActionPart::cloned() const {
    return ActionPart(cloneFinite(*action));
}

void ActionGroup::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart from a callback gets a new number, so the interrupted run stops touching parts.
    ++run_;
}

bool ActionGroup::isDone() const {
    return elapsed_ + kTimeEpsilon >= total_;
}

void ActionGroup::step(float dt) {
    elapsed_ += dt;
    const bool done = isDone();
    // With total_ 1.0, elapsed 0.99 and dt 0.02 advance to 1.0, not 1.01.
    advanceTo(done ? total_ : std::max(0.0, elapsed_), done);
}

void ActionGroup::driveTo(double time, double, bool atEnd) {
    elapsed_ = time;
    advanceTo(time, atEnd);
}

void ActionGroup::update(float t) {
    advanceTo(static_cast<double>(t) * total_, t >= 1.0f);
}

void ActionGroup::setTotal(double total) {
    total_ = std::max(0.0, total);
    duration_ = static_cast<float>(total_);
}

Ptr<FiniteTimeAction> cloneFinite(const FiniteTimeAction& a) {
    Ptr<Action> c = a.clone();
    return Ptr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(c.get()));
}

Ptr<FiniteTimeAction> reverseFinite(const FiniteTimeAction& a) {
    Ptr<Action> r = a.reverse();
    // A null reverse passes through the cast as null.
    return Ptr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(r.get()));
}

Ptr<ActionInterval> cloneInterval(const ActionInterval& a) {
    Ptr<Action> c = a.clone();
    return Ptr<ActionInterval>(dynamic_cast<ActionInterval*>(c.get()));
}

Ptr<ActionInterval> reverseInterval(const ActionInterval& a) {
    Ptr<Action> r = a.reverse();
    return Ptr<ActionInterval>(dynamic_cast<ActionInterval*>(r.get()));
}

}  // namespace engine
