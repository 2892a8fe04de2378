/*
 * Animates a node's scale and rotation between a start value and an end value. Starting reads the
 * node's current state and works out whatever depends on it; each update then computes the value
 * from that start and the progress alone, so rounding does not build up over frames. driveTo
 * serves groups: it records the time, converts it to progress and calls update directly.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// The end is returned as given, because from + (to - from) can miss it by a rounding error.
float along(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}
}  // namespace

// ---- ScaleTo / ScaleBy -----------------------------------------------------------------

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

Ptr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(along(startX_, endX_, t), along(startY_, endY_, t));
}

void ScaleTo::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    update(partProgress(time, length, atEnd));
}

Ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return createWithInit<ScaleBy>(duration, factor, factor);
}

Ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The end scale of 1 is only a placeholder; startWithTarget computes the real one.
    return ScaleTo::init(duration, 1, 1);
}

Ptr<Action> ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

Ptr<Action> ScaleBy::reverse() const {
    // A factor of 0 has no inverse to divide by.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call has to come first, since it reads the start scale. The end is worked out anew
    // at each start: factor 3 takes a scale of 2 to 6, and a second run takes 6 to 18.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy ---------------------------------------------------------------

Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

Ptr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The turn still to make, brought into (-180, 180]: the shorter way, clockwise on a tie.
    float turn = std::fmod(end_ - target->getRotation(), 360.0f);
    // fmod keeps the sign, so turn lies between -360 and 360 and one correction is enough. From
    // 350 to 10 degrees it is -340, which becomes 20. A turn of exactly -180 becomes 180.
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    // Counting back from the end keeps end_ exact: in the example the rotation runs from -10 to
    // 10, not from 350 to 370.
    start_ = end_ - turn;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(along(start_, end_, t));
}

void RotateTo::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    update(partProgress(time, length, atEnd));
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

Ptr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

Ptr<Action> RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The whole delta is used without reduction, so 720 degrees makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void RotateBy::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    update(partProgress(time, length, atEnd));
}

}  // namespace engine
