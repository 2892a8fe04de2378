// Actions made of other actions: the common base of sequences, spawns and repeats.
//
// A group keeps its own clock in double precision and brings its parts to a point in time
// with advanceTo(), so a step that ends inside a frame hands the rest of that frame to the
// next step. Under an easing wrapper the time follows the curve, and may leave [0, duration]
// (a back or elastic curve overshooting): that carries the running part past its end rather
// than restarting anything; parts that were passed stay passed, and the parts that end with
// the group pass only when it really ends (`atEnd`), never on an overshoot. Part durations are read
// when the group is built. A group owns its parts: an action that is a part of one group is not run
// elsewhere at the same time (use a clone).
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

/// One part of a group, with what the group needs to drive it by time. The action itself
/// knows how it is driven (FiniteTimeAction::driveTo: a group passes the time on, a wrapper
/// such as an ease passes on whether progress 1 is the real end or a curve passing through 1),
/// so a part is no more than the action and its duration, and a group's parts lie close.
struct ActionPart {
    Ptr<FiniteTimeAction> action;
    double duration = 0;

    ActionPart() = default;
    explicit ActionPart(Ptr<FiniteTimeAction> a);
    /// Brings the part to `time` seconds after its start (1.0 progress at its duration);
    /// `atEnd` when the part is being finished, not merely carried past its end.
    void driveTo(double time, bool atEnd) const { action->driveTo(time, duration, atEnd); }
    /// A fresh copy of the part.
    ActionPart cloned() const;
};

class ActionGroup : public ActionInterval {
  public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Progress in the whole group; t >= 1 finishes it.
    void update(float t) override;
    /// Brings the group to `time` seconds after its start; `atEnd` finishes it.
    virtual void advanceTo(double time, bool atEnd) = 0;
    /// As a part of another group: advanceTo(time, atEnd).
    void driveTo(double time, double length, bool atEnd) override;
    /// The duration in double precision.
    double getTotal() const { return total_; }

  protected:
    /// The group's duration, kept in double precision next to the float one.
    void setTotal(double total);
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
