// The scheduler: per-frame updates and timers, stepped by the director.
//
// It depends on nothing else in the engine, so anything may keep time with it: nodes, the
// action manager (a system update), the key-value store (its deferred write). The engine
// context makes the one the program runs on and makes it current (Scheduler::current()).
//
// Tick rule (the game counts ticks, so this is exact):
// - A timer starts counting in the first step() after it was scheduled; the step that
//   scheduled it (or a callback inside that step) does not give it time.
// - Each step adds dt (times the time scale) to the timer's elapsed time, in double precision.
//   With a delay d > 0 the first fire happens in the step where elapsed reaches d; after that
//   (or from the start when there is no delay) it fires in every step where elapsed reaches
//   the interval, and the interval is subtracted, so the phase never drifts. "Reaches" allows
//   1e-6 s of rounding, so a 1 s timer stepped at exactly 1/60 s fires on the 60th frame.
// - A large dt fires a timer as many times as it would have fired in smaller steps, in order,
//   in that one step (capped at 1000 fires per timer per step so a tiny interval cannot hang).
// - Interval 0 means every step (the callback gets the step's dt). With a delay, the step that
//   fires the delayed first call does not fire it a second time.
// - `repeat` counts extra fires after the first: repeat 0 fires once, kRepeatForever never ends.
// - Scheduling a key that this target already has only changes its interval; its elapsed
//   time, delay and remaining repeats are kept (no doubling).
// - A callback may unschedule itself or anything else; removed timers never fire again, even
//   later in the same step.
// - Timers and updates of a paused target do not advance at all.
// - A target resumed by a callback during a step may advance in that same step.
// Order within one step: system updates (the action manager), then per-frame updates by
// priority (lower first, then order of scheduling), then timers in order of scheduling.
//
// Targets are plain addresses: the scheduler never owns or touches them. Whoever schedules
// for a target unschedules everything for it before the target goes away (Node does).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;
/// Keeps a timer's target alive while its function runs: called with `keep` true before it
/// (returning whether it took a hold) and, when it did, with false after.
using Keeper = bool (*)(const void* target, bool keep);

constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Scheduler {
  public:
    static constexpr int kPrioritySystem = std::numeric_limits<int>::min();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The scheduler of the engine context that is alive, or nullptr.
    static Scheduler* current();
    /// Makes `scheduler` the current one (null: none). The engine context calls it.
    static void setCurrent(Scheduler* scheduler);

    /// Schedules `func` under `key` for `target`. `paused` starts it paused (a target that is
    /// not on stage yet). See the tick rule above.
    void schedule(SchedulerFunc func, const void* target, std::string_view key, float interval,
                  unsigned repeat, float delay, bool paused, Keeper keeper = nullptr);
    /// Removes the timer `key` of `target`; unknown keys are ignored.
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    /// A per-frame update for `target` (one per target; a second call changes nothing).
    void scheduleUpdate(SchedulerFunc func, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    /// Removes every timer and the update of `target`.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Advances everything by dt seconds (one frame).
    void update(float dt);

    /// Number of live timers, and of live per-frame updates including the action manager's
    /// (diagnostics and tests).
    size_t timerCount() const;
    size_t updateCount() const;

  private:
    struct TargetState;
    struct Timer {
        SchedulerFunc func;
        TargetState* owner;  // valid while !removed
        const void* target;
        Keeper keeper;
        std::string key;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned repeat;
        unsigned executed = 0;
        bool useDelay;
        bool removed = false;
        bool fresh = true;  // scheduled during the current step: starts next step
    };
    struct Update {
        SchedulerFunc func;
        TargetState* owner;  // valid while !removed
        int priority;
        uint64_t order;
        bool removed = false;
        bool fresh = true;
    };
    // What the scheduler knows of one target; found once per entry, not per step.
    struct TargetState {
        bool paused = false;
        std::vector<Timer*> timers;  // live timers, in order of scheduling
        Update* update = nullptr;    // live per-frame update
    };

    TargetState& stateFor(const void* target);
    const TargetState* findState(const void* target) const;
    void dropIfIdle(const void* target);
    Timer* findTimer(const TargetState& st, std::string_view key) const;
    void removeTimer(Timer& t);
    void removeUpdate(Update& u);
    /// Moves a removed entry's function out; it is destroyed by buryDead().
    void retire(SchedulerFunc& func, const void* entry);
    void buryDead();
    void compactIfWorthIt();
    void tickTimer(Timer& t, double dt);
    /// Calls the timer once; false when it must not fire again in this step.
    bool fire(Timer& t, double argument);
    void compact();
    void insertUpdate(std::unique_ptr<Update> u);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> spareTimers_;      // compacted away, taken by the next ones
    std::vector<std::unique_ptr<Update>> updates_;         // kept sorted by (priority, order)
    std::vector<std::unique_ptr<Update>> pendingUpdates_;  // added during a step
    std::unordered_map<const void*, TargetState> targets_;  // element addresses are stable
    // Functions of removed entries. Destroying one may release the last handle to a node, whose
    // destructor unschedules again; so they die only once the bookkeeping is done.
    std::vector<SchedulerFunc> dead_;
    std::vector<SchedulerFunc> graves_;  // the functions being destroyed (buryDead)
    bool burying_ = false;
    const void* executing_ = nullptr;  // the entry whose function is running now
    uint64_t nextOrder_ = 0;
    size_t liveTimers_ = 0;
    size_t liveUpdates_ = 0;
    size_t removedEntries_ = 0;  // removed entries not yet compacted away
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
