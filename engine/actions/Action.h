// Timed actions: the base classes.
//
// An action is started on a target node (startWithTarget), stepped once per frame by the
// action manager with the frame's dt, and stopped when done or when stopped early. Interval
// actions map their elapsed time to a progress t in [0, 1] and apply it in update(t).
//
// Rules every action keeps:
// - An action run in frame N is first stepped in frame N + 1 with that frame's full dt, so a
//   0.5 s action run from a touch handler or a callback finishes 30 frames (1/60 s) later.
// - Duration 0 completes in its first step (update(1) then done).
// - stop() leaves the target exactly as it is at that moment.
// - A callback inside an action may stop that action, every action of its target, or remove
//   the target from the tree: the manager keeps both alive until the step returns, and a
//   stopped action ignores the rest of its step.
//
// A custom step (a sound that lasts as long as the step, an image swap, a z-order change)
// derives from ActionInterval and provides only:
//   static Ptr<MyStep> create(...)   -> createWithInit<MyStep>(...), whose init(...) calls
//                                       initWithDuration(d) (0 for an instant step)
//   void startWithTarget(Node*)      -> call the base first, then start the effect
//   void update(float t)             -> progress 0..1, beyond under easing (may be left out)
//   void stop()                      -> end the effect, then call the base
//   Ptr<Action> clone() const
// and works as a step of Sequence, Spawn and Repeat like any engine action. The groups
// (ActionGroup.h), easing (Ease.h) and the manager (ActionManager.h) rely on nothing else.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/actions/ActionMemory.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Tolerance for "elapsed reached duration" (same as the scheduler's).
inline constexpr double kActionTimeEpsilon = 1e-6;

/// The memory an action's next steps read and write, gathered when it is run and again when
/// that changes (a sequence going on to its next step): the action manager fetches it a few
/// targets ahead of the step, so a frame of many nodes walks its actions at the speed of
/// memory rather than one cache miss after another. It is a hint: a superset or a stale one
/// costs time, never correctness.
class ActionFootprint {
  public:
    /// The usual size of one action object (the largest engine actions are a little below).
    static constexpr size_t kObjectBytes = 128;
    /// The pieces kept apart; beyond them a piece widens the last one.
    static constexpr size_t kMaxRanges = 32;

    struct Range {
        uintptr_t low, high;
    };

    void add(const void* p, size_t bytes) {
        const auto a = reinterpret_cast<uintptr_t>(p);
        if (!p || bytes == 0) return;
        if (count_ == kMaxRanges) {
            Range& last = ranges_[kMaxRanges - 1];
            last.low = a < last.low ? a : last.low;
            last.high = a + bytes > last.high ? a + bytes : last.high;
        } else {
            ranges_[count_++] = {a, a + bytes};
        }
        low_ = empty() || a < low_ ? a : low_;
        high_ = a + bytes > high_ ? a + bytes : high_;
    }
    bool empty() const { return high_ == 0; }
    uintptr_t low() const { return low_; }
    uintptr_t high() const { return high_; }
    const Range* begin() const { return ranges_; }
    const Range* end() const { return ranges_ + count_; }

    /// Counts the changes of what running actions touch, so that the manager knows when to
    /// gather a footprint again. Actions live on the main thread.
    static uint64_t changes() { return changes_; }
    static void noteChange() { ++changes_; }

  private:
    static inline uint64_t changes_ = 0;
    uintptr_t low_ = 0, high_ = 0;
    Range ranges_[kMaxRanges];
    size_t count_ = 0;
};

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // The blocks of ended actions are kept for the next ones (ActionMemory.h). The destructor
    // is virtual, so a delete hands back the size of the whole object.
    static void* operator new(size_t bytes) { return action_memory::take(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { action_memory::give(p, bytes); }

    /// A fresh copy, not running, with the same parameters (the tag is not copied).
    virtual Ptr<Action> clone() const = 0;
    /// The reverse action where one exists, else nullptr.
    virtual Ptr<Action> reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    /// Called before the first step; captures start values from the target.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped; leaves the target as it is.
    virtual void stop();
    /// One frame: dt seconds.
    virtual void step(float dt);
    /// Applies progress t (0 = start, 1 = end).
    virtual void update(float t);
    /// Adds the memory this action's next steps touch: its own and that of the actions it is
    /// made of which they step (a group adds its parts, a sequence the step it has reached);
    /// the object itself by default. An action whose footprint changes while it runs says so
    /// with ActionFootprint::noteChange().
    virtual void addFootprint(ActionFootprint& footprint) const;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* t) { originalTarget_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// True between startWithTarget and stop.
    bool isRunning() const { return target_ != nullptr; }

  protected:
    // The tag first: it fills the room the reference count leaves before the pointers, which
    // keeps every action 8 bytes smaller.
    int tag_ = kInvalidTag;
    Node* target_ = nullptr;  ///< not owned; the manager guarantees it outlives the step
    Node* originalTarget_ = nullptr;
};

/// An action with a duration.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    Ptr<Action> clone() const override = 0;

    /// As a part of a group (ActionGroup.h): brings the action to `time` seconds after its
    /// start, `length` being the duration the group reckons with for it; `atEnd` when the part
    /// is being finished, not merely carried past its end. Applies the progress (partProgress)
    /// with update(); intervals also set their elapsed time, and groups and wrappers pass the
    /// time on to their own parts.
    virtual void driveTo(double time, double length, bool atEnd);

  protected:
    /// The progress a part is at `time` seconds into its `length`: its ends snapped, so that it
    /// lands exactly on its end values, and 1 when it is finished or has no length.
    static float partProgress(double time, double length, bool atEnd) {
        if (length <= 0 || atEnd) return 1.0f;
        if (std::abs(time - length) <= kActionTimeEpsilon) return 1.0f;
        if (std::abs(time) <= kActionTimeEpsilon) return 0.0f;
        return static_cast<float>(time / length);
    }

    float duration_ = 0;
};

/// An action that runs over time: progress = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
  public:
    static constexpr double kTimeEpsilon = kActionTimeEpsilon;

    bool initWithDuration(float d);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    /// Repeat actions move the elapsed time of their inner action when they restart it.
    void setElapsed(double e) { elapsed_ = e; }
    Ptr<Action> clone() const override = 0;
    void driveTo(double time, double length, bool atEnd) override;

  protected:
    double elapsed_ = 0;
};

/// An action with no duration: applies at once in its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    Ptr<Action> clone() const override = 0;

  protected:
    bool done_ = false;
};

}  // namespace engine
