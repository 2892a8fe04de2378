// Sequence: actions one after another on the same target.
//
//   node->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0}), DelayTime::create(1),
//                                     CallFunc::create([] { ... })}));
//
// Rules (the scenes rely on them):
// - A step is started when the sequence reaches it, so it reads the target's state then (a
//   MoveTo reads the position at that moment), and is stopped when the sequence passes it.
//   The first step is reached when the sequence starts (in runAction).
// - A step of duration d starts exactly when the previous one ends: the rest of the frame
//   in which a step ends goes to the next one. Steps of duration 0 take effect at their place
//   in that same frame, several in a row included, at the very start or end as well.
// - Stopping the sequence stops the step that is running, never one not yet reached; each
//   step is stopped exactly once.
// - Under an easing curve that overshoots, the last step with a duration is carried past its
//   end and back; it and the zero-length steps after it (a call-back at the end) pass only
//   when the sequence really ends.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Sequence : public ActionGroup {
  public:
    /// Empty handles in the list are left out. An empty list makes a sequence of length 0.
    static Ptr<Sequence> create(const std::vector<Ptr<FiniteTimeAction>>& steps);
    static Ptr<Sequence> create(std::initializer_list<Ptr<FiniteTimeAction>> steps);
    /// Sequence::create(a, b, c...) for any number of steps.
    template <StepHandle... Steps>
    static Ptr<Sequence> create(const Steps&... steps) {
        const std::array<Ptr<FiniteTimeAction>, sizeof...(Steps)> list{
            Ptr<FiniteTimeAction>(steps)...};
        return create(list.data(), list.size());
    }
    static Ptr<Sequence> create(const Ptr<FiniteTimeAction>* steps, size_t count);

    bool init(const std::vector<Ptr<FiniteTimeAction>>& steps);
    bool init(const Ptr<FiniteTimeAction>* steps, size_t count);
    Ptr<Action> clone() const override;
    /// The reversed steps in reverse order; nullptr if a step has no reverse.
    Ptr<Action> reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void advanceTo(double time, bool atEnd) final;
    /// As a part: advanceTo, called directly.
    void driveTo(double time, double length, bool atEnd) final;

    size_t getStepCount() const { return steps_.size(); }
    /// Step i (not owned by the caller; lives as long as the sequence).
    FiniteTimeAction* getStep(size_t i) const { return steps_[i].part.action.get(); }

  private:
    struct Step {
        ActionPart part;
        double start = 0;  // seconds from the start of the sequence
    };
    bool initWithParts(std::vector<ActionPart> parts);

    std::vector<Step, ActionAllocator<Step>> steps_;
    size_t lastTimed_ = 0;  // the last step with a duration (steps_.size() when none)
    size_t current_ = 0;    // the step reached last
    bool started_ = false;  // steps_[current_] has been started and not yet stopped
};

}  // namespace engine
