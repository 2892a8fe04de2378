// Repeat and RepeatForever: run an action again and again.
//
//   node->runAction(RepeatForever::create(Sequence::create(
//       {ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f)})));
//
// Each round restarts the inner action, so it reads the target's state afresh (a ScaleBy
// grows from where the last round left it). A round starts exactly when the one before
// ends: the rest of the frame carries into it. A round is started when reached (the first
// one when the repeat starts) and stopped when passed; stopping the repeat stops the running
// round. An inner action of length 0 runs `times` rounds at once (Repeat) or one round per
// frame (RepeatForever, which otherwise would never leave the frame).
#pragma once

#include <cstdint>

#include "engine/actions/ActionGroup.h"

namespace engine {

/// Runs the inner action `times` times; lasts times x the inner duration.
class Repeat : public ActionGroup {
  public:
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> action, unsigned times);
    bool init(Ptr<FiniteTimeAction> action, unsigned times);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void advanceTo(double time, bool atEnd) final;
    /// As a part: advanceTo, called directly.
    void driveTo(double time, double length, bool atEnd) final;

    FiniteTimeAction* getInnerAction() const { return inner_.action.get(); }
    unsigned getTimes() const { return times_; }

  private:
    ActionPart inner_;
    unsigned times_ = 0;
    unsigned round_ = 0;    // the round reached last
    bool started_ = false;  // round_ has been started and not yet stopped
};

/// Runs the inner action until it is stopped; never done.
class RepeatForever : public Action {
  public:
    /// Rounds one step may complete when dt is many times the inner duration.
    static constexpr int kMaxRoundsPerStep = 1000;

    static Ptr<RepeatForever> create(Ptr<FiniteTimeAction> action);
    bool init(Ptr<FiniteTimeAction> action);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return inner_.action.get(); }

  private:
    ActionPart inner_;
    double time_ = 0;  // seconds into the current round
    bool started_ = false;
    uint64_t run_ = 0;
};

}  // namespace engine
