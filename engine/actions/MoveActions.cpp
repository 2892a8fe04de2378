/*
 * Moves a node along a straight line, with arcs on top for jumps. Starting an action fixes both
 * ends of the path from the node's position, and update turns t into a point on that path. The
 * point goes through track_, which adds what others have moved the node by, so start_ and end_
 * stay unchanged during a run. The "To" variants reuse the "By" code and replace the end point
 * after the base start.
 */
#include "engine/actions/MoveActions.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Interpolating in floats may miss the end by a rounding error, so t = 1 returns it directly.
Vec2 along(Vec2 from, Vec2 to, float t) {
    return t == 1.0f ? to : from.lerp(to, t);
}
}  // namespace

// ---- MoveBy / MoveTo -------------------------------------------------------------------

Ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

Ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

Ptr<Action> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
    track_.start(*target);
}

void MoveBy::update(float t) {
    // If the path runs from (0, 0) to (100, 0) and something else shifts the node by (0, 10) on
    // the way, t = 0.5 puts it at (50, 10).
    if (target_) track_.place(*target_, along(start_, end_, t));
}

void MoveBy::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    update(partProgress(time, length, atEnd));
}

Ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    destination_ = position;
    return initWithDuration(duration);
}

Ptr<Action> MoveTo::clone() const {
    return create(duration_, destination_);
}

// The base start must run first, as it sets start_. It also sets end_ from the old delta_, so both
// are replaced here; destination_ is kept apart so that a later start can measure a new delta from
// a new position.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = destination_ - start_;
    end_ = destination_;
}

// ---- JumpBy / JumpTo -------------------------------------------------------------------

Ptr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(0, jumps);
    return initWithDuration(duration);
}

Ptr<Action> JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

Ptr<Action> JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
    track_.start(*target);
}

void JumpBy::update(float t) {
    if (!target_) return;
    Vec2 p = along(start_, end_, t);
    // The factor 4f(1 - f) is 0 at both ends of a jump and 1 in its middle. With height 30 and 2
    // jumps, t = 0.25 gives f = 0.5 and adds 30; t = 0.5 gives f = 0, back on the line.
    if (t != 1.0f && jumps_ > 0) {
        // Each jump is a parabola of the given height over its share of the time.
        const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        p.y += height_ * 4 * f * (1 - f);
    }
    track_.place(*target_, p);
}

Ptr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    destination_ = position;
    // The delta stays zero until startWithTarget knows where the jump begins.
    return JumpBy::init(duration, {}, height, jumps);
}

Ptr<Action> JumpTo::clone() const {
    return create(duration_, destination_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = destination_ - start_;
    end_ = destination_;
}

}  // namespace engine
