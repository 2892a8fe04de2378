/*
 * Builds a group from action handles or ready parts and passes the group's time on to its members
 * each frame. init and initWithParts fill members_ and take the longest duration as the total;
 * startWithTarget raises a running flag per member, which advanceTo lowers at the member's end and
 * stop lowers for those left. Calls into a part may end or restart the group, so the start and
 * advance loops note the run number first and leave once it is no longer current.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Ptr<Spawn> Spawn::create(const std::vector<Ptr<FiniteTimeAction>>& parts) {
    return create(parts.data(), parts.size());
}

Ptr<Spawn> Spawn::create(std::initializer_list<Ptr<FiniteTimeAction>> parts) {
    return create(parts.begin(), parts.size());
}

Ptr<Spawn> Spawn::create(const Ptr<FiniteTimeAction>* parts, size_t count) {
    return createWithInit<Spawn>(parts, count);
}

bool Spawn::init(const std::vector<Ptr<FiniteTimeAction>>& parts) {
    return init(parts.data(), parts.size());
}

bool Spawn::init(const Ptr<FiniteTimeAction>* parts, size_t count) {
    members_.clear();
    // Null handles are counted out first, so the storage fits exactly: {a, null, b} reserves 2.
    members_.reserve(static_cast<size_t>(std::count_if(
        parts, parts + count, [](const Ptr<FiniteTimeAction>& p) { return bool(p); })));
    double longest = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!parts[i]) continue;
        ActionPart part(parts[i]);
        longest = std::max(longest, part.duration);
        members_.push_back(Member{std::move(part), false});
    }
    // With no usable part the total is 0, and init still succeeds.
    setTotal(longest);
    return true;
}

// Used by clone, whose copies are already ActionParts. Unlike init it filters nothing, so each
// part must hold an action.
bool Spawn::initWithParts(std::vector<ActionPart> parts) {
    members_.clear();
    members_.reserve(parts.size());
    double longest = 0;
    for (auto& p : parts) {
        longest = std::max(longest, p.duration);
        members_.push_back(Member{std::move(p), false});
    }
    setTotal(longest);
    return true;
}

Ptr<Action> Spawn::clone() const {
    std::vector<ActionPart> parts;
    parts.reserve(members_.size());
    for (const auto& m : members_)
        parts.push_back(m.part.cloned());
    Ptr<Spawn> copy(new Spawn());
    copy->initWithParts(std::move(parts));
    return copy;
}

Ptr<Action> Spawn::reverse() const {
    std::vector<Ptr<FiniteTimeAction>> reversed;
    reversed.reserve(members_.size());
    for (const auto& m : members_) {
        Ptr<FiniteTimeAction> r = reverseFinite(*m.part.action);
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    const uint64_t run = currentRun();
    // All flags drop before the first start. If a start ends this run, the members not yet reached
    // must read as not running, or stop and advanceTo would touch actions that never started.
    for (auto& m : members_)
        m.running = false;
    for (auto& m : members_) {
        m.running = true;
        m.part.action->startWithTarget(target);
        if (!isCurrentRun(run)) return;
    }
}

void Spawn::addFootprint(ActionFootprint& footprint) const {
    ActionGroup::addFootprint(footprint);
    footprint.add(members_.data(), members_.size() * sizeof(Member));
    for (const auto& m : members_)
        m.part.action->addFootprint(footprint);
}

void Spawn::stop() {
    for (auto& m : members_) {
        if (!m.running) continue;
        // Lowered before the call, so a nested stop skips this member.
        m.running = false;
        if (m.part.action->isRunning()) m.part.action->stop();
    }
    ActionGroup::stop();
}

void Spawn::driveTo(double time, double, bool atEnd) {
    setElapsed(time);
    advanceTo(time, atEnd);
}

void Spawn::advanceTo(double time, bool atEnd) {
    const uint64_t run = currentRun();
    for (auto& m : members_) {
        if (!m.running) continue;
        // The longest parts end with the spawn; shorter ones at their own end.
        const double d = m.part.duration;
        // With a total of 3, a part of length 3 waits for atEnd whatever the rounding of time,
        // while a part of length 1 passes once time is within kTimeEpsilon of 1.
        const bool passed = d <= 0 || (d >= getTotal() ? atEnd : time + kTimeEpsilon >= d);
        if (!passed) {
            m.part.driveTo(time, false);
            if (!isCurrentRun(run)) return;
            continue;
        }
        // The part gets its own length, not the group's time: at 1.02 a part of length 1 is driven
        // to exactly 1.
        m.part.driveTo(d, true);
        if (!isCurrentRun(run)) return;
        m.running = false;
        if (m.part.action->isRunning()) m.part.action->stop();
        if (!isCurrentRun(run)) return;
    }
}

}  // namespace engine
