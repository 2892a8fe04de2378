/*
 * Plays one inner action round after round, starting it, driving it by the time within the round
 * and stopping it before the next. Repeat derives its round from the total time it is given, while
 * RepeatForever keeps its own clock and carries the surplus over. Starting, driving or stopping
 * the inner action may stop or restart the repeat itself, so both loops check after such calls
 * that their run is still the current one.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

// ---- Repeat ----------------------------------------------------------------------------

Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> action, unsigned times) {
    return createWithInit<Repeat>(std::move(action), times);
}

bool Repeat::init(Ptr<FiniteTimeAction> action, unsigned times) {
    if (!action) return false;
    inner_ = ActionPart(std::move(action));
    times_ = times;
    setTotal(inner_.duration * times);
    return true;
}

Ptr<Action> Repeat::clone() const {
    return create(cloneFinite(*inner_.action), times_);
}

Ptr<Action> Repeat::reverse() const {
    Ptr<FiniteTimeAction> r = reverseFinite(*inner_.action);
    if (!r) return nullptr;
    return create(r, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    round_ = 0;
    started_ = false;
    if (times_ > 0) {  // the first round is reached as the repeat starts
        // Set before the call, so that a stop made during the inner start also reaches the inner
        // action.
        started_ = true;
        inner_.action->startWithTarget(target);
    }
}

void Repeat::addFootprint(ActionFootprint& footprint) const {
    ActionGroup::addFootprint(footprint);
    inner_.action->addFootprint(footprint);
}

void Repeat::stop() {
    if (started_) {
        // Cleared first, so a nested stop does not stop the inner action a second time.
        started_ = false;
        if (inner_.action->isRunning()) inner_.action->stop();
    }
    ActionGroup::stop();
}

void Repeat::driveTo(double time, double, bool atEnd) {
    setElapsed(time);
    advanceTo(time, atEnd);
}

void Repeat::advanceTo(double time, bool atEnd) {
    const uint64_t run = currentRun();
    const double d = inner_.duration;
    while (round_ < times_) {
        if (!started_) {
            started_ = true;
            inner_.action->startWithTarget(target_);
            if (!isCurrentRun(run)) return;
        }
        const double roundStart = d * round_;
        const bool last = round_ + 1 == times_;
        // With d = 0.5 and 3 times, a jump from 0 to time 1.2 finishes rounds 0 and 1 and drives
        // the last one to 0.2. The last round waits for atEnd, however far time runs, and a round
        // without length passes at once. Since round_ only grows here, a time that moves back does
        // not reopen a finished round.
        const bool passed = d <= 0 || (last ? atEnd : time + kTimeEpsilon >= roundStart + d);
        if (!passed) {
            inner_.driveTo(time - roundStart, false);
            return;
        }
        inner_.driveTo(d, true);
        if (!isCurrentRun(run)) return;
        started_ = false;
        if (inner_.action->isRunning()) inner_.action->stop();
        if (!isCurrentRun(run)) return;
        ++round_;
    }
}

// ---- RepeatForever ---------------------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(Ptr<FiniteTimeAction> action) {
    return createWithInit<RepeatForever>(std::move(action));
}

bool RepeatForever::init(Ptr<FiniteTimeAction> action) {
    if (!action) return false;
    inner_ = ActionPart(std::move(action));
    return true;
}

Ptr<Action> RepeatForever::clone() const {
    return create(cloneFinite(*inner_.action));
}

Ptr<Action> RepeatForever::reverse() const {
    Ptr<FiniteTimeAction> r = reverseFinite(*inner_.action);
    if (!r) return nullptr;
    return create(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Marks a new run, so a step still in progress can tell that the repeat was restarted under
    // it.
    ++run_;
    time_ = 0;
    started_ = true;  // the first round is reached as the repeat starts
    inner_.action->startWithTarget(target);
}

void RepeatForever::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    inner_.action->addFootprint(footprint);
}

void RepeatForever::stop() {
    if (started_) {
        started_ = false;
        if (inner_.action->isRunning()) inner_.action->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    const double d = inner_.duration;
    time_ += dt;
    // Most frames fall inside the round that runs.
    if (started_ && d > 0 && time_ + ActionInterval::kTimeEpsilon < d) {
        inner_.driveTo(time_, false);
        return;
    }
    // isRunning alone is not enough: after a stop and a restart it is true again, but time_ and
    // started_ belong to the new run.
    const uint64_t run = run_;
    auto current = [&] { return isRunning() && run == run_; };
    for (int rounds = 0;; ++rounds) {
        if (!started_) {
            started_ = true;
            inner_.action->startWithTarget(target_);
            if (!current()) return;
        }
        // With d = 0.5, a time_ of 0.4 and a dt of 0.3 end the round and drive the next to 0.2.
        // The tolerance can end a round slightly early, which is why the remainder is kept from
        // going below 0.
        if (d > 0 && time_ + ActionInterval::kTimeEpsilon < d) {
            inner_.driveTo(time_, false);
            return;
        }
        inner_.driveTo(d, true);
        if (!current()) return;
        started_ = false;
        if (inner_.action->isRunning()) inner_.action->stop();
        if (!current()) return;
        // The overflow goes to the next round; a round of length 0 takes a whole frame.
        time_ = d > 0 ? std::max(0.0, time_ - d) : 0.0;
        // Leaves with started_ false, so the next step begins a new round.
        if (d <= 0 || rounds + 1 >= kMaxRoundsPerStep) {
            if (d > 0) time_ = 0;  // too far behind: drop the rest rather than stall
            return;
        }
    }
}

}  // namespace engine
