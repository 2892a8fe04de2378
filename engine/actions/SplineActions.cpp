/*
 * Moves a node along a curve through a list of control points. update asks pointAt for the place
 * at the current progress, which picks a segment and its four surrounding points for
 * cardinalSplineAt; base() then shifts the result and track_ places the node. The "By" classes
 * change only that base and the way they are reversed, and the Catmull-Rom classes fix the tension
 * at 0.
 */
#include "engine/actions/SplineActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    // Hermite form with tangents s (p2 - p0) at p1 and s (p3 - p1) at p2, gathered by point.
    const float s = (1 - tension) / 2;
    // The four weights add up to 1 for every t, so shifting all points shifts the curve equally.
    // At tension 0 and t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625; at t = 0 only p1
    // counts, at t = 1 only p2.
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float b0 = s * (-t3 + 2 * t2 - t);
    const float b1 = (2 * t3 - 3 * t2 + 1) + s * (-t3 + t2);
    const float b2 = (-2 * t3 + 3 * t2) + s * (t3 - 2 * t2 + t);
    const float b3 = s * (t3 - t2);
    return {p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3,
            p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3};
}

// ---- CardinalSplineTo ------------------------------------------------------------------

Ptr<CardinalSplineTo> CardinalSplineTo::create(float duration, std::vector<Vec2> points,
                                               float tension, SplinePath path) {
    return createWithInit<CardinalSplineTo>(duration, std::move(points), tension, path);
}

bool CardinalSplineTo::init(float duration, std::vector<Vec2> points, float tension,
                            SplinePath path) {
    // pointAt and relativeToFirst both read the first point, so an empty path is refused here.
    if (points.empty()) return false;
    // A closed path A, B, C, A is stored as A, B, C, since pointAt wraps round by itself; keeping
    // the repeat would add a segment of no length where the node waits. A single point is kept.
    if (path == SplinePath::Closed && points.size() > 1 && points.back() == points.front())
        points.pop_back();
    points_ = std::move(points);
    tension_ = tension;
    path_ = path;
    return initWithDuration(duration);
}

Ptr<Action> CardinalSplineTo::clone() const {
    return create(duration_, points_, tension_, path_);
}

// An open path A, B, C becomes C, B, A. For a closed one the rotation on reverse iterators brings
// the last element to the front, giving A, C, B.
std::vector<Vec2> CardinalSplineTo::reversedPoints() const {
    std::vector<Vec2> r(points_.rbegin(), points_.rend());
    // A closed loop still starts and ends at the first point.
    if (path_ == SplinePath::Closed) std::rotate(r.rbegin(), r.rbegin() + 1, r.rend());
    return r;
}

Ptr<Action> CardinalSplineTo::reverse() const {
    return create(duration_, reversedPoints(), tension_, path_);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept for base() of the "By" classes; absolute paths do not use it.
    start_ = target->getPosition();
    track_.start(*target);
}

Vec2 CardinalSplineTo::pointAt(float t) const {
    const int n = static_cast<int>(points_.size());
    // One open point would leave 0 segments and an upper clamp bound of -1, below the lower one.
    if (n == 1) return points_[0];
    const int segments = path_ == SplinePath::Closed ? n : n - 1;
    // With 4 open points there are 3 segments: t = 0.5 gives x = 1.5, halfway from point 1 to
    // point 2. At t = 1 the index is held at 2 and local becomes 1, which lands on the last point.
    const float x = t * static_cast<float>(segments);
    // Progress outside [0, 1] (an easing overshoot) runs on along the first or last segment.
    const int index = std::clamp(static_cast<int>(std::floor(x)), 0, segments - 1);
    const float local = x - static_cast<float>(index);
    // Neighbours may lie outside the list. A closed path wraps them, and the second modulo is
    // needed because -1 % n is negative in C++; an open path repeats its end point.
    auto at = [&](int i) {
        if (path_ == SplinePath::Closed) return points_[static_cast<size_t>(((i % n) + n) % n)];
        return points_[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    return cardinalSplineAt(at(index - 1), at(index), at(index + 1), at(index + 2), tension_,
                            local);
}

void CardinalSplineTo::update(float t) {
    if (target_) track_.place(*target_, base() + pointAt(t));
}

// ---- CardinalSplineBy ------------------------------------------------------------------

Ptr<CardinalSplineBy> CardinalSplineBy::create(float duration, std::vector<Vec2> points,
                                               float tension, SplinePath path) {
    return createWithInit<CardinalSplineBy>(duration, std::move(points), tension, path);
}

Ptr<Action> CardinalSplineBy::clone() const {
    return create(duration_, points_, tension_, path_);
}

namespace {
/// Relative points of the reversed path: it starts where the original ended.
std::vector<Vec2> relativeToFirst(std::vector<Vec2> points) {
    // Must be a copy: the loop turns the first point into zero, and a reference would then
    // subtract zero from the rest. The points (10, 5), (10, 0), (0, 0) become (0, 0), (0, -5),
    // (-10, -5).
    const Vec2 first = points.front();
    for (auto& p : points)
        p -= first;
    return points;
}
}  // namespace

Ptr<Action> CardinalSplineBy::reverse() const {
    return create(duration_, relativeToFirst(reversedPoints()), tension_, path_);
}

// ---- Catmull-Rom -----------------------------------------------------------------------

Ptr<CatmullRomTo> CatmullRomTo::create(float duration, std::vector<Vec2> points, SplinePath path) {
    return createWithInit<CatmullRomTo>(duration, std::move(points), path);
}
bool CatmullRomTo::init(float duration, std::vector<Vec2> points, SplinePath path) {
    return CardinalSplineTo::init(duration, std::move(points), 0, path);
}
// Overridden, like reverse, so that the copy is again a CatmullRomTo and not its base class.
Ptr<Action> CatmullRomTo::clone() const {
    return create(duration_, points_, path_);
}
Ptr<Action> CatmullRomTo::reverse() const {
    return create(duration_, reversedPoints(), path_);
}

Ptr<CatmullRomBy> CatmullRomBy::create(float duration, std::vector<Vec2> points, SplinePath path) {
    return createWithInit<CatmullRomBy>(duration, std::move(points), path);
}
bool CatmullRomBy::init(float duration, std::vector<Vec2> points, SplinePath path) {
    return CardinalSplineBy::init(duration, std::move(points), 0, path);
}
Ptr<Action> CatmullRomBy::clone() const {
    return create(duration_, points_, path_);
}
Ptr<Action> CatmullRomBy::reverse() const {
    return create(duration_, relativeToFirst(reversedPoints()), path_);
}

}  // namespace engine
