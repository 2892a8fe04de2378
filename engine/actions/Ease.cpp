#include "engine/actions/Ease.h"

#include <cmath>
#include <iterator>

#include "engine/base/Math.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;  // about a 10 % overshoot
constexpr float kBackInOutFactor = 1.525f;  // the same overshoot when squeezed into a half

float bounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

enum class Family { Rate, Sine, Exponential, Quadratic, Cubic, Back, BackInOut, Bounce, Elastic };

/// The "In" shape of a family on [0, 1].
float inShape(Family f, float t, float param) {
    switch (f) {
        case Family::Rate:
            return std::pow(t, param > 0 ? param : 1.0f);
        case Family::Sine:
            return 1 - std::cos(t * kPi / 2);
        case Family::Exponential:
            // 2^(10 t) scaled to run exactly from 0 to 1.
            return (std::exp2(10 * t) - 1) / 1023.0f;
        case Family::Quadratic:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Back:
        case Family::BackInOut: {
            const float s = kBackOvershoot * (f == Family::BackInOut ? kBackInOutFactor : 1.0f);
            return t * t * ((s + 1) * t - s);
        }
        case Family::Bounce:
            return 1 - bounceOut(1 - t);
        case Family::Elastic: {
            const float period = param > 0 ? param : kDefaultElasticPeriod;
            const float s = period / 4;
            return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / period);
        }
    }
    return t;
}

enum class Shape { In, Out, InOut };

struct CurveInfo {
    Family family;
    Shape shape;
};

constexpr CurveInfo kCurves[] = {
    {Family::Rate, Shape::In},           {Family::Rate, Shape::Out},
    {Family::Rate, Shape::InOut},        {Family::Sine, Shape::In},
    {Family::Sine, Shape::Out},          {Family::Sine, Shape::InOut},
    {Family::Exponential, Shape::In},    {Family::Exponential, Shape::Out},
    {Family::Exponential, Shape::InOut}, {Family::Quadratic, Shape::In},
    {Family::Quadratic, Shape::Out},     {Family::Quadratic, Shape::InOut},
    {Family::Cubic, Shape::In},          {Family::Cubic, Shape::Out},
    {Family::Cubic, Shape::InOut},       {Family::Back, Shape::In},
    {Family::Back, Shape::Out},          {Family::BackInOut, Shape::InOut},
    {Family::Bounce, Shape::In},         {Family::Bounce, Shape::Out},
    {Family::Bounce, Shape::InOut},      {Family::Elastic, Shape::In},
    {Family::Elastic, Shape::Out},       {Family::Elastic, Shape::InOut},
};
static_assert(std::size(kCurves) == static_cast<size_t>(EaseCurve::ElasticInOut) + 1);

}  // namespace

float easeValue(EaseCurve curve, float t, float param) {
    if (!(t > 0 && t < 1)) return t;  // exact ends; the identity beyond them
    const CurveInfo info = kCurves[static_cast<size_t>(curve)];
    switch (info.shape) {
        case Shape::In:
            return inShape(info.family, t, param);
        case Shape::Out:
            return 1 - inShape(info.family, 1 - t, param);
        case Shape::InOut:
            return t < 0.5f ? inShape(info.family, 2 * t, param) / 2
                            : 1 - inShape(info.family, 2 - 2 * t, param) / 2;
    }
    return t;
}

bool ActionEase::initWithAction(Ptr<ActionInterval> action, EaseCurve curve, float param) {
    if (!action) return false;
    inner_ = std::move(action);
    curve_ = curve;
    param_ = param;
    return initWithDuration(inner_->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (inner_->isRunning()) inner_->update(easeValue(curve_, t, param_));
}

}  // namespace engine
