#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Ptr<Sequence> Sequence::create(const std::vector<Ptr<FiniteTimeAction>>& steps) {
    return create(steps.data(), steps.size());
}

Ptr<Sequence> Sequence::create(std::initializer_list<Ptr<FiniteTimeAction>> steps) {
    return create(steps.begin(), steps.size());
}

Ptr<Sequence> Sequence::create(const Ptr<FiniteTimeAction>* steps, size_t count) {
    return createWithInit<Sequence>(steps, count);
}

bool Sequence::init(const std::vector<Ptr<FiniteTimeAction>>& steps) {
    return init(steps.data(), steps.size());
}

bool Sequence::init(const Ptr<FiniteTimeAction>* steps, size_t count) {
    // Straight into the list, its room taken once: a round's sequence takes only its own
    // blocks, which come back from the ones of the round before.
    steps_.clear();
    steps_.reserve(static_cast<size_t>(std::count_if(
        steps, steps + count, [](const Ptr<FiniteTimeAction>& s) { return bool(s); })));
    bool timed = false;
    double at = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!steps[i]) continue;
        ActionPart part(steps[i]);
        const double d = part.duration;
        if (d > 0) {
            lastTimed_ = steps_.size();
            timed = true;
        }
        steps_.push_back(Step{std::move(part), at});
        at += d;
    }
    if (!timed) lastTimed_ = steps_.size();
    setTotal(at);
    return true;
}

bool Sequence::initWithParts(std::vector<ActionPart> parts) {
    steps_.clear();
    steps_.reserve(parts.size());
    lastTimed_ = parts.size();
    double at = 0;
    for (auto& p : parts) {
        const double d = p.duration;
        if (d > 0) lastTimed_ = steps_.size();
        steps_.push_back(Step{std::move(p), at});
        at += d;
    }
    setTotal(at);
    return true;
}

Ptr<Action> Sequence::clone() const {
    std::vector<ActionPart> parts;
    parts.reserve(steps_.size());
    for (const auto& s : steps_)
        parts.push_back(s.part.cloned());
    Ptr<Sequence> copy(new Sequence());
    copy->initWithParts(std::move(parts));
    return copy;
}

Ptr<Action> Sequence::reverse() const {
    std::vector<Ptr<FiniteTimeAction>> reversed;
    reversed.reserve(steps_.size());
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        Ptr<FiniteTimeAction> r = reverseFinite(*it->part.action);
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    current_ = 0;
    started_ = false;
    ActionFootprint::noteChange();
    // The first step is reached as the sequence starts.
    if (!steps_.empty()) {
        started_ = true;
        steps_[0].part.action->startWithTarget(target);
    }
}

void Sequence::addFootprint(ActionFootprint& footprint) const {
    ActionGroup::addFootprint(footprint);
    footprint.add(steps_.data(), steps_.size() * sizeof(Step));
    // Only the step reached: the others wait (or have passed), and a frame does not touch them.
    if (current_ < steps_.size()) steps_[current_].part.action->addFootprint(footprint);
}

void Sequence::stop() {
    if (started_) {
        started_ = false;
        FiniteTimeAction* running = steps_[current_].part.action.get();
        if (running->isRunning()) running->stop();
    }
    ActionGroup::stop();
}

void Sequence::driveTo(double time, double, bool atEnd) {
    setElapsed(time);
    advanceTo(time, atEnd);
}

void Sequence::advanceTo(double time, bool atEnd) {
    const uint64_t run = currentRun();
    while (current_ < steps_.size()) {
        const Step& s = steps_[current_];
        if (!started_) {
            started_ = true;
            s.part.action->startWithTarget(target_);
            if (!isCurrentRun(run)) return;
        }
        bool passed = true;  // a zero-length step passes as soon as it is reached
        if (s.part.duration > 0) {
            // The last timed step passes only at the very end, not while an easing curve
            // carries the sequence beyond it, so the zero-length steps after it wait too.
            passed =
                current_ == lastTimed_ ? atEnd : time + kTimeEpsilon >= s.start + s.part.duration;
        }
        if (!passed) {
            s.part.driveTo(time - s.start, false);
            return;
        }
        s.part.driveTo(s.part.duration, true);
        if (!isCurrentRun(run)) return;
        started_ = false;
        if (s.part.action->isRunning()) s.part.action->stop();
        if (!isCurrentRun(run)) return;
        ++current_;  // past the last step: nothing left to run
        ActionFootprint::noteChange();
    }
}

}  // namespace engine
