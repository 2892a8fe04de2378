// Actions made of other actions: the common base of sequences, spawns and repeats.
//
// A group keeps its own clock in double precision and brings its parts to a point in time
// with advanceTo(), so a step that ends inside a frame hands the rest of that frame to the
// next step. A group can also be driven by progress (update(t)), which is what an easing
// wrapper does; progress outside [0, 1] (a back or elastic curve overshooting) carries the
// running part past its end rather than restarting anything: parts that were passed stay
// passed. Part durations are read when the group is built. A group owns its parts: an action
// that is a part of one group is not run elsewhere at the same time (use a clone).
//
// Reentrancy: a part's callback may stop the group, stop every action of the target, remove
// the target or run the group again. After each part returns the group checks that it is
// still the same run (isCurrentRun) and otherwise returns at once, touching nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/actions/Action.h"

namespace engine {

class ActionGroup;

/// One part of a group, with what the group needs to drive it by time.
struct ActionPart {
    Ptr<FiniteTimeAction> action;
    ActionInterval* interval = nullptr;  ///< the action if it is an interval action
    ActionGroup* group = nullptr;        ///< the action if it is itself a group
    double duration = 0;

    ActionPart() = default;
    explicit ActionPart(Ptr<FiniteTimeAction> a);
    /// Brings the part to `time` seconds after its start (1.0 progress at its duration).
    void driveTo(double time) const;
    /// A fresh copy of the part.
    ActionPart cloned() const;
};

class ActionGroup : public ActionInterval {
  public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Progress in the whole group; t may lie outside [0, 1] under an easing curve.
    void update(float t) override;
    /// Brings the group to `time` seconds after its start.
    virtual void advanceTo(double time) = 0;

  protected:
    /// The group's duration, kept in double precision next to the float one.
    void setTotal(double total);
    double total() const { return total_; }
    uint64_t currentRun() const { return run_; }
    /// True while the run that `run` names is still going (see the reentrancy note).
    bool isCurrentRun(uint64_t run) const { return isRunning() && run == run_; }

  private:
    double total_ = 0;
    uint64_t run_ = 0;
};

/// What the n-ary create() of a group accepts: Ptr<T> with T a finite-time action (so a
/// RepeatForever or a plain Ptr<Action> does not compile), or nullptr (left out).
template <class T>
struct IsStepHandle : std::false_type {};
template <class T>
struct IsStepHandle<Ptr<T>> : std::is_base_of<FiniteTimeAction, T> {};
template <>
struct IsStepHandle<std::nullptr_t> : std::true_type {};
template <class T>
concept StepHandle = IsStepHandle<std::remove_cvref_t<T>>::value;

/// A typed copy of `a` (clone() hands back a plain Action).
Ptr<FiniteTimeAction> cloneFinite(const FiniteTimeAction& a);
/// The reverse of `a`, or nullptr when it has none.
Ptr<FiniteTimeAction> reverseFinite(const FiniteTimeAction& a);
Ptr<ActionInterval> cloneInterval(const ActionInterval& a);
Ptr<ActionInterval> reverseInterval(const ActionInterval& a);

}  // namespace engine
