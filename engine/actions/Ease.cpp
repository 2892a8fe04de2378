#include "engine/actions/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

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

// In the order of the families of EaseCurve.
enum class Family { Rate, Sine, Exponential, Quadratic, Cubic, Back, Bounce, Elastic };
static_assert(static_cast<int>(EaseCurve::ElasticInOut) ==
              3 * static_cast<int>(Family::Elastic) + 2);

/// The "In" shape of a family on [0, 1]; `inOut` when it will be squeezed into a half.
[[gnu::always_inline]] inline float inShape(Family f, float t, float param, bool inOut) {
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
        case Family::Back: {
            const float s = kBackOvershoot * (inOut ? kBackInOutFactor : 1.0f);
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

[[gnu::always_inline]] inline float curveValue(EaseCurve curve, float t, float param) {
    if (!(t > 0 && t < 1)) return t;  // exact ends; the identity beyond them
    const int index = static_cast<int>(curve);
    const auto family = static_cast<Family>(index / 3);
    switch (index % 3) {
        case 0:
            return inShape(family, t, param, false);
        case 1:
            return 1 - inShape(family, 1 - t, param, false);
        default:
            return t < 0.5f ? inShape(family, 2 * t, param, true) / 2
                            : 1 - inShape(family, 2 - 2 * t, param, true) / 2;
    }
}

// One function per curve, the curve known when it is compiled: an ease steps its curve with
// one call rather than through the two choices of curveValue (the same arithmetic, so the same
// values to the last bit).
template <EaseCurve C>
float curveOf(float t, float param) {
    return curveValue(C, t, param);
}

template <size_t... I>
constexpr std::array<EaseCurveFunction, sizeof...(I)> curveTable(std::index_sequence<I...>) {
    return {&curveOf<static_cast<EaseCurve>(I)>...};
}
constexpr auto kCurveFunctions =
    curveTable(std::make_index_sequence<static_cast<size_t>(EaseCurve::ElasticInOut) + 1>());

}  // namespace

float easeValue(EaseCurve curve, float t, float param) {
    return curveValue(curve, t, param);
}

EaseCurveFunction easeFunction(EaseCurve curve) {
    return kCurveFunctions[static_cast<size_t>(curve)];
}

bool ActionEase::initWithAction(Ptr<ActionInterval> action, EaseCurve curve, float param) {
    if (!action) return false;
    part_ = ActionPart(std::move(action));
    curve_ = curve;
    curveFunction_ = easeFunction(curve);
    param_ = param;
    return initWithDuration(static_cast<float>(part_.duration));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    part_.action->startWithTarget(target);
}

void ActionEase::addFootprint(ActionFootprint& footprint) const {
    ActionInterval::addFootprint(footprint);
    part_.action->addFootprint(footprint);
}

void ActionEase::stop() {
    if (part_.action->isRunning()) part_.action->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    updateTo(t, t >= 1.0f);
}

void ActionEase::driveTo(double time, double length, bool atEnd) {
    elapsed_ = time;
    updateTo(partProgress(time, length, atEnd), atEnd);
}

void ActionEase::updateTo(float t, bool atEnd) {
    if (!part_.action->isRunning()) return;
    const float eased = atEnd ? 1.0f : curveFunction_(t, param_);
    part_.driveTo(static_cast<double>(eased) * part_.duration, atEnd);
}

}  // namespace engine
