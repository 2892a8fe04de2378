// Moves: MoveBy, MoveTo, JumpBy, JumpTo.
//
//   node->runAction(MoveTo::create(1.5f, {512, 384}));
//   node->runAction(JumpBy::create(0.3f, {0, 0}, 30, 1));  // hop in place
//
// A "To" action reads the start position when it starts and goes exactly to its end point.
// Moves add up with other moves of the same node (see PositionTrack.h). A jump rises `height`
// above the straight line between start and end, `jumps` times; with duration 0 it lands at
// once.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/PositionTrack.h"
#include "engine/base/Math.h"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    static Ptr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    Ptr<Action> clone() const override;
    /// MoveBy by the opposite delta.
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) final;
    /// As a part: update, called directly.
    void driveTo(double time, double length, bool atEnd) final;

  protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;  // start_ + delta_, so the last frame lands exactly
    PositionTrack track_;
};

class MoveTo : public MoveBy {
  public:
    static Ptr<MoveTo> create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    Vec2 destination_;
};

class JumpBy : public ActionInterval {
  public:
    static Ptr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 end_;
    PositionTrack track_;
};

class JumpTo : public JumpBy {
  public:
    static Ptr<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    Vec2 destination_;
};

}  // namespace engine
