// TargetedAction: runs an action on another node, as a step of this node's actions.
//
//   layer->runAction(Sequence::create({DelayTime::create(1),
//                                      TargetedAction::create(bird, FadeOut::create(0.5f))}));
//
// The other node is kept alive (counted handle) for as long as this action exists.
#pragma once

#include "engine/actions/ActionGroup.h"

namespace engine {

class TargetedAction : public ActionInterval {
  public:
    static Ptr<TargetedAction> create(Node* target, Ptr<FiniteTimeAction> action);
    bool init(Node* target, Ptr<FiniteTimeAction> action);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    /// Applies progress t; `atEnd` when it is being finished (passes it on to a group).
    void updateTo(float t, bool atEnd);
    void driveTo(double time, double length, bool atEnd) override;

    Node* getForcedTarget() const { return forced_.get(); }
    FiniteTimeAction* getInnerAction() const { return inner_.action.get(); }

  private:
    Ptr<Node> forced_;
    ActionPart inner_;
};

}  // namespace engine
