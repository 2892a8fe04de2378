// ProgressTo and ProgressFromTo: move a progress bar's percentage over time.
//
//   bar->runAction(ProgressTo::create(2, 100));   // from where it is to full
//
// They act on nodes that implement PercentageTarget and do nothing on other nodes.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/PercentageTarget.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
  public:
    static Ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    Ptr<Action> clone() const override;
    /// From the end percentage back to the start one.
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0;
    float to_ = 100;
    PercentageTarget* bar_ = nullptr;  // the target seen as a bar, or null
};

/// From the percentage the bar shows when it starts.
class ProgressTo : public ProgressFromTo {
  public:
    static Ptr<ProgressTo> create(float duration, float percent);
    bool init(float duration, float percent);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

}  // namespace engine
