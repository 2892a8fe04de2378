#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Scheduler* g_current = nullptr;
constexpr double kTickEpsilon = 1e-6;
constexpr int kMaxFiresPerStep = 1000;
constexpr size_t kDeadRoom = 32;
// Ended timers kept for the next ones: a scene's own timers, not a whole scene's worth.
constexpr size_t kSpareTimers = 64;
}  // namespace

Scheduler* Scheduler::current() {
    return g_current;
}

void Scheduler::setCurrent(Scheduler* scheduler) {
    g_current = scheduler;
}

Scheduler::Scheduler() {
    // Room for the functions that end in one step, taken once rather than while playing.
    dead_.reserve(kDeadRoom);
    graves_.reserve(kDeadRoom);
    spareTimers_.reserve(kSpareTimers);
}
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(const void* target) {
    return targets_[target];
}

const Scheduler::TargetState* Scheduler::findState(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void Scheduler::dropIfIdle(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    const TargetState& st = it->second;
    if (!st.paused && !st.update && st.timers.empty()) targets_.erase(it);
}

Scheduler::Timer* Scheduler::findTimer(const TargetState& st, std::string_view key) const {
    for (Timer* t : st.timers)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc func, const void* target, std::string_view key,
                         float interval, unsigned repeat, float delay, bool pausedAtStart,
                         Keeper keeper) {
    TargetState& st = stateFor(target);
    if (Timer* existing = findTimer(st, key)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    // A timer that ended lends its entry (and the room of its key) to the next one: a scene
    // that sets a timer again every few seconds takes nothing from the heap for it.
    std::unique_ptr<Timer> t;
    if (spareTimers_.empty()) {
        t = std::make_unique<Timer>();
    } else {
        t = std::move(spareTimers_.back());
        spareTimers_.pop_back();
    }
    t->func = std::move(func);
    t->owner = &st;
    t->target = target;
    t->keeper = keeper;
    t->key.assign(key);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->elapsed = 0;
    t->repeat = repeat;
    t->executed = 0;
    t->useDelay = delay > 0.0f;
    t->removed = false;
    t->fresh = updating_;
    if (pausedAtStart) st.paused = true;
    st.timers.push_back(t.get());
    timers_.push_back(std::move(t));
    ++liveTimers_;
}

void Scheduler::retire(SchedulerFunc& func, const void* entry) {
    // A running function stays where it is until it returns (update() retires it then).
    if (entry != executing_) dead_.push_back(std::move(func));
    ++removedEntries_;
    dirty_ = true;
}

void Scheduler::buryDead() {
    // Destroying a function may unschedule more (refilling dead_) and come back here: the
    // outer call buries those too. The two lists trade places and keep their room, so that a
    // timer that ends every few seconds takes nothing from the heap.
    if (burying_) return;
    burying_ = true;
    while (!dead_.empty()) {
        graves_.swap(dead_);
        graves_.clear();
    }
    burying_ = false;
}

void Scheduler::compactIfWorthIt() {
    if (updating_) return;  // the step compacts when it ends
    // Amortised: a scene of thousands of nodes unschedules them one by one when it goes.
    if (removedEntries_ > 64 && removedEntries_ > liveTimers_ + liveUpdates_) compact();
    buryDead();
}

void Scheduler::removeTimer(Timer& t) {
    if (t.removed) return;
    auto& list = t.owner->timers;
    list.erase(std::find(list.begin(), list.end(), &t));
    t.removed = true;
    --liveTimers_;
    retire(t.func, &t);
}

void Scheduler::removeUpdate(Update& u) {
    if (u.removed) return;
    if (u.owner->update == &u) u.owner->update = nullptr;
    u.removed = true;
    --liveUpdates_;
    retire(u.func, &u);
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (Timer* t = findTimer(it->second, key)) removeTimer(*t);
    dropIfIdle(target);
    compactIfWorthIt();
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    const TargetState* st = findState(target);
    return st && findTimer(*st, key) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerFunc func, const void* target, int priority,
                               bool pausedAtStart) {
    TargetState& st = stateFor(target);
    if (st.update) return;
    auto u = std::make_unique<Update>();
    u->func = std::move(func);
    u->owner = &st;
    u->priority = priority;
    u->order = nextOrder_++;
    u->fresh = updating_;
    if (pausedAtStart) st.paused = true;
    st.update = u.get();
    ++liveUpdates_;
    // Inserting mid-list during a step would shift the running index loop; wait until it ends.
    if (updating_) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    insertUpdate(std::move(u));
}

void Scheduler::insertUpdate(std::unique_ptr<Update> u) {
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), u,
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (Update* u = it->second.update) removeUpdate(*u);
    dropIfIdle(target);
    compactIfWorthIt();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    TargetState& st = it->second;
    while (!st.timers.empty())
        removeTimer(*st.timers.back());
    if (st.update) removeUpdate(*st.update);
    targets_.erase(it);  // every entry pointing at it is marked removed now
    compactIfWorthIt();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_)
        if (!t->removed) removeTimer(*t);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (!u->removed) removeUpdate(*u);
    targets_.clear();
    compactIfWorthIt();
}

void Scheduler::pauseTarget(const void* target) {
    stateFor(target).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    dropIfIdle(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetState* st = findState(target);
    return st && st->paused;
}

size_t Scheduler::timerCount() const {
    return liveTimers_;
}

size_t Scheduler::updateCount() const {
    return liveUpdates_;
}

bool Scheduler::fire(Timer& t, double argument) {
    t.executed++;
    // The function object stays alive even if the callback unschedules this timer, and the
    // keeper keeps the target alive while it runs.
    executing_ = &t;
    const Keeper keeper = t.keeper;
    const void* target = t.target;
    const bool held = keeper && keeper(target, true);
    t.func(static_cast<float>(argument));
    if (held) keeper(target, false);
    executing_ = nullptr;
    if (t.removed) {
        dead_.push_back(std::move(t.func));
        return false;
    }
    if (t.repeat != kRepeatForever && t.executed > t.repeat) {
        removeTimer(t);
        return false;
    }
    return true;
}

void Scheduler::tickTimer(Timer& t, double dt) {
    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed + kTickEpsilon < t.delay) return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        if (!fire(t, t.delay)) return;
        if (t.interval <= 0) {  // an every-step timer fires once per step, the delayed one too
            t.elapsed = 0;
            return;
        }
    }
    if (t.interval <= 0) {
        const double elapsed = t.elapsed;
        t.elapsed = 0;
        fire(t, elapsed);
        return;
    }
    for (int fires = 0; fires < kMaxFiresPerStep && t.elapsed + kTickEpsilon >= t.interval;
         ++fires) {
        t.elapsed -= t.interval;
        if (!fire(t, t.interval)) return;
    }
    if (t.elapsed < 0) t.elapsed = 0;  // the epsilon may leave a hair below zero
}

void Scheduler::update(float rawDt) {
    assert(!updating_ && "Scheduler::update called from inside a scheduled callback");
    const double dt = static_cast<double>(rawDt) * timeScale_;
    updating_ = true;
    for (auto& u : updates_)
        u->fresh = false;
    for (auto& t : timers_)
        t->fresh = false;

    // Index loops: callbacks may append; appended entries are fresh and wait for next step.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update& u = *updates_[i];
        if (u.removed || u.fresh) continue;
        if (u.priority != kPrioritySystem && u.owner->paused) continue;
        executing_ = &u;
        u.func(static_cast<float>(dt));
        executing_ = nullptr;
        if (u.removed) dead_.push_back(std::move(u.func));
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.removed || t.fresh || t.owner->paused) continue;
        tickTimer(t, dt);
    }
    updating_ = false;
    compact();
    for (auto& u : pendingUpdates_)
        if (!u->removed) insertUpdate(std::move(u));
    pendingUpdates_.clear();
    buryDead();
}

void Scheduler::compact() {
    if (!dirty_) return;
    // Removed entries hold no function any more, so erasing them runs no outside code.
    for (auto& t : timers_)
        if (t->removed && spareTimers_.size() < kSpareTimers) spareTimers_.push_back(std::move(t));
    std::erase_if(timers_, [](const auto& t) { return !t || t->removed; });
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
    removedEntries_ = 0;
    dirty_ = false;
}

}  // namespace engine
