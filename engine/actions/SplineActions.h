// Curved paths: CardinalSplineTo/By and CatmullRomTo/By.
//
//   std::vector<Vec2> orbit = {...};
//   earth->runAction(CardinalSplineTo::create(12, orbit, 0, SplinePath::Closed));
//
// The node passes through every control point; each segment between two neighbouring points
// takes the same share of the time. Tension 0 gives the Catmull-Rom curve, tension 1 straight
// lines; the tangent at a point is (1 - tension) / 2 times the chord between its neighbours.
// An open path runs from the first point to the last (the end points serve as their own
// outer neighbours). A closed path also runs from the last point back to the first, with
// smooth tangents there; a last point equal to the first is taken as that closing point.
// "By" paths are relative to where the node is when the action starts. Paths add up with
// other moves of the same node (see PositionTrack.h).
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/PositionTrack.h"
#include "engine/base/Math.h"

namespace engine {

enum class SplinePath { Open, Closed };

/// The cardinal curve between p1 (t = 0) and p2 (t = 1), with p0 and p3 the outer neighbours.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
  public:
    static Ptr<CardinalSplineTo> create(float duration, std::vector<Vec2> points, float tension,
                                        SplinePath path = SplinePath::Open);
    bool init(float duration, std::vector<Vec2> points, float tension, SplinePath path);
    Ptr<Action> clone() const override;
    /// The same path the other way round.
    Ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }
    SplinePath getPath() const { return path_; }
    /// The point of the path at progress t, before any offset (relative for "By" paths).
    Vec2 pointAt(float t) const;

  protected:
    /// Where path points are measured from: the origin, or the start position for "By".
    virtual Vec2 base() const { return {}; }
    std::vector<Vec2> reversedPoints() const;

    std::vector<Vec2> points_;
    float tension_ = 0;
    SplinePath path_ = SplinePath::Open;
    Vec2 start_;
    PositionTrack track_;
};

class CardinalSplineBy : public CardinalSplineTo {
  public:
    static Ptr<CardinalSplineBy> create(float duration, std::vector<Vec2> points, float tension,
                                        SplinePath path = SplinePath::Open);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;

  protected:
    Vec2 base() const override { return start_; }
};

/// A cardinal spline with tension 0.
class CatmullRomTo : public CardinalSplineTo {
  public:
    static Ptr<CatmullRomTo> create(float duration, std::vector<Vec2> points,
                                    SplinePath path = SplinePath::Open);
    bool init(float duration, std::vector<Vec2> points, SplinePath path);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
  public:
    static Ptr<CatmullRomBy> create(float duration, std::vector<Vec2> points,
                                    SplinePath path = SplinePath::Open);
    bool init(float duration, std::vector<Vec2> points, SplinePath path);
    Ptr<Action> clone() const override;
    Ptr<Action> reverse() const override;
};

}  // namespace engine
