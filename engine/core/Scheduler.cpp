/*
 * Runs per-frame updates and interval timers from one update() call per step, updates first in
 * priority order, then timers in the order they were added. Callbacks may schedule or unschedule
 * freely: removal during a step only marks an entry, and new entries wait for the next step, so
 * the index loops stay valid. compact() erases marked entries once no step is running. Targets are
 * compared by address, and a pause belongs to the target, so it covers all of its timers as well
 * as its update.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Slack for rounding error in summed frame times, so that a timer due exactly on this frame
// doesn't slip to the next one.
constexpr double kTickEpsilon = 1e-6;
constexpr int kMaxFiresPerStep = 1000;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Target and key together identify a timer. Scheduling a live pair again changes only its
// interval: the old callback, delay, repeat count and elapsed time stay, and pausedAtStart is
// ignored. A pair already marked removed doesn't match, so a callback can unschedule its timer and
// schedule it anew in the same step.
void Scheduler::schedule(SchedulerFunc func, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool pausedAtStart) {
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) {
            t->interval = std::max(0.0f, interval);
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->func = std::move(func);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->useDelay = delay > 0.0f;
    // A timer added by a callback lands in the list being walked; this flag makes the running step
    // skip it, and the next update() clears it.
    t->fresh = updating_;
    timers_.push_back(std::move(t));
    // This pauses the whole target, including timers it already had.
    if (pausedAtStart) pausedTargets_.insert(target);
}

// Leaves the target's pause state alone; unscheduleAllForTarget and unscheduleAll are the calls
// that also forget it.
void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            dirty_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

// A target has at most one live update. A second call is ignored, even with another priority, and
// the waiting list is checked too, so two calls within one step still register once.
void Scheduler::scheduleUpdate(SchedulerFunc func, const void* target, int priority,
                               bool pausedAtStart) {
    for (auto& u : updates_)
        if (!u->removed && u->target == target) return;
    for (auto& u : pendingUpdates_)
        if (!u->removed && u->target == target) return;
    auto u = std::make_unique<Update>();
    u->func = std::move(func);
    u->target = target;
    u->priority = priority;
    u->order = nextOrder_++;
    u->fresh = updating_;
    if (pausedAtStart) pausedTargets_.insert(target);
    // Inserting mid-list during a step would shift the running index loop; wait until it ends.
    if (updating_) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    insertUpdate(std::move(u));
}

void Scheduler::insertUpdate(std::unique_ptr<Update> u) {
    // upper_bound places the entry after those of equal priority, so they run in registration
    // order: a new 0 in the list 0, 0, 5 goes to index 2.
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), u,
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    // Waiting entries need no dirty flag, because update() drops the marked ones when it empties
    // this list.
    for (auto& u : pendingUpdates_)
        if (u->target == target) u->removed = true;
    for (auto& u : updates_) {
        if (!u->removed && u->target == target) {
            u->removed = true;
            dirty_ = true;
        }
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            dirty_ = true;
        }
    }
    for (auto& u : pendingUpdates_)
        if (u->target == target) u->removed = true;
    for (auto& u : updates_) {
        if (u->target == target && !u->removed) {
            u->removed = true;
            dirty_ = true;
        }
    }
    pausedTargets_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_)
        t->removed = true;
    for (auto& u : updates_)
        u->removed = true;
    for (auto& u : pendingUpdates_)
        u->removed = true;
    dirty_ = true;
    pausedTargets_.clear();
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused(target);
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : timers_)
        if (!t->removed) ++n;
    return n;
}

void Scheduler::tickTimer(Timer& t, double dt) {
    t.elapsed += dt;
    // The first call isn't counted as a repeat, so repeat = 2 gives three calls in total.
    auto finished = [&t] { return t.repeat != kRepeatForever && t.executed > t.repeat; };
    if (t.useDelay) {
        if (t.elapsed + kTickEpsilon < t.delay) return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        t.executed++;
        SchedulerFunc f = t.func;  // the callback may unschedule (and so reset) this timer
        f(static_cast<float>(t.delay));
        // The timer object still exists even if the callback unscheduled it, since erasing waits
        // for the end of the step.
        if (t.removed) return;
        if (finished()) {
            t.removed = true;
            dirty_ = true;
            return;
        }
    }
    // An interval of 0 means one call per step, passing the time gathered since the last call
    // instead of a fixed interval.
    if (t.interval <= 0) {
        t.executed++;
        float elapsed = static_cast<float>(t.elapsed);
        t.elapsed = 0;
        SchedulerFunc f = t.func;
        f(elapsed);
        if (!t.removed && finished()) {
            t.removed = true;
            dirty_ = true;
        }
        return;
    }
    // A long frame is caught up with several calls, each passing the interval itself. The cap
    // bounds the work when the interval is tiny compared with the step; time beyond it stays in
    // elapsed for later steps.
    for (int fires = 0; fires < kMaxFiresPerStep && t.elapsed + kTickEpsilon >= t.interval;
         ++fires) {
        t.elapsed -= t.interval;
        t.executed++;
        SchedulerFunc f = t.func;
        f(static_cast<float>(t.interval));
        if (t.removed) return;
        if (finished()) {
            t.removed = true;
            dirty_ = true;
            return;
        }
    }
    if (t.elapsed < 0) t.elapsed = 0;  // the epsilon may leave a hair below zero
}

void Scheduler::update(float rawDt) {
    const double dt = static_cast<double>(rawDt) * timeScale_;
    updating_ = true;
    // Entries added before this step become eligible now; those added from here on are flagged
    // fresh again.
    for (auto& u : updates_)
        u->fresh = false;
    for (auto& t : timers_)
        t->fresh = false;

    // Index loops: callbacks may append; appended entries are fresh and wait for next step.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        if (u->removed || u->fresh) continue;
        // Updates at system priority run even while their target is paused. Timers have no such
        // exception, and a paused timer gathers no time.
        if (u->priority != kPrioritySystem && paused(u->target)) continue;
        // The copy keeps the callable alive for the whole call, whatever the callback does to its
        // own entry.
        SchedulerFunc f = u->func;
        f(static_cast<float>(dt));
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->fresh || paused(t->target)) continue;
        tickTimer(*t, dt);
    }
    // Erasing and inserting wait until both loops are done, because either would shift the indices
    // they use.
    updating_ = false;
    compact();
    for (auto& u : pendingUpdates_)
        if (!u->removed) insertUpdate(std::move(u));
    pendingUpdates_.clear();
}

void Scheduler::compact() {
    if (!dirty_) return;
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
    dirty_ = false;
}

}  // namespace engine
