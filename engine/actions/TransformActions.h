// Scale and rotation: ScaleTo, ScaleBy, RotateTo, RotateBy.
//
//   node->runAction(ScaleTo::create(0.5f, 1.1f));           // uniform
//   node->runAction(ScaleTo::create(0.5f, -1.0f, 1.0f));    // per axis (a flip)
//   node->runAction(RotateBy::create(10, 360));             // degrees, clockwise
//
// "To" actions read the start values when they start and end exactly on their targets.
// RotateTo takes the shorter way round (clockwise when both ways are 180 degrees); it may
// re-express the start angle by whole turns so that it ends exactly on the given angle.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    static Ptr<ScaleTo> create(float duration, float scale);
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) final;
    /// As a part: update, called directly.
    void driveTo(double time, double length, bool atEnd) final;

  protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

/// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
  public:
    static Ptr<ScaleBy> create(float duration, float factor);
    static Ptr<ScaleBy> create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    Ptr<Action> clone() const override;
    /// ScaleBy by the inverse factors; nullptr when a factor is 0.
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;

  private:
    float factorX_ = 1, factorY_ = 1;
};

class RotateTo : public ActionInterval {
  public:
    static Ptr<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) final;
    void driveTo(double time, double length, bool atEnd) final;

  private:
    float end_ = 0;
    float start_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static Ptr<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) final;
    void driveTo(double time, double length, bool atEnd) final;

  private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace engine
