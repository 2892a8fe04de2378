// Speed: runs another action faster or slower (speed 2 takes half the time).
//
//   auto s = Speed::create(RepeatForever::create(RotateBy::create(1, 360)), 0.5f);
//   node->runAction(s);  ... s->setSpeed(2);  // may change while it runs
//
// The speed multiplies each frame's dt; negative speeds count as 0 (the inner action waits).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Speed : public Action {
  public:
    static Ptr<Speed> create(Ptr<Action> action, float speed);
    bool init(Ptr<Action> action, float speed);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void step(float dt) override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed);
    Action* getInnerAction() const { return inner_.get(); }

  private:
    Ptr<Action> inner_;
    float speed_ = 1;
};

}  // namespace engine
