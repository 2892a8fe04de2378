// Easing: wrappers that reshape the progress of an interval action.
//
//   node->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 1.1f)));
//   node->runAction(EaseElasticOut::create(MoveBy::create(1, {0, 50}), 0.4f));  // period
//   node->runAction(EaseIn::create(FadeOut::create(1), 2.5f));                  // rate
//
// Every curve maps 0 to 0 and 1 to 1 exactly; in between, back and elastic curves leave
// [0, 1] on purpose, and the wrapped action follows (a sequence carries its running step past
// its end and back, see Sequence.h). Outside (0, 1) a curve is the identity, so eases may be
// nested.
// Each "Out" curve is the mirror image of its "In" curve, out(t) = 1 - in(1 - t), and the
// reverse of an eased action is the mirrored ease of the reversed action, so it retraces the
// original exactly. "InOut" curves run the "In" curve over the first half and the "Out" curve
// over the second.
#pragma once

#include "engine/actions/ActionGroup.h"

namespace engine {

/// The curves come in families of three, always in the order In, Out, InOut.
enum class EaseCurve {
    In,  ///< t^rate
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,   ///< dips below 0 before leaving
    BackOut,  ///< overshoots 1 before settling
    BackInOut,
    BounceIn,
    BounceOut,  ///< lands and bounces three times
    BounceInOut,
    ElasticIn,
    ElasticOut,  ///< springs around 1 with the given period
    ElasticInOut,
};

/// The curve at t; `param` is the rate (In, Out, InOut) or the period (elastic curves).
float easeValue(EaseCurve curve, float t, float param);
/// easeValue of one curve, as a function of t and the parameter.
using EaseCurveFunction = float (*)(float t, float param);
EaseCurveFunction easeFunction(EaseCurve curve);

/// The curve whose graph is the mirror image: BackIn <-> BackOut, InOut curves to themselves.
constexpr EaseCurve mirroredCurve(EaseCurve c) {
    const int i = static_cast<int>(c);
    switch (i % 3) {
        case 0:
            return static_cast<EaseCurve>(i + 1);
        case 1:
            return static_cast<EaseCurve>(i - 1);
        default:
            return c;
    }
}

/// What the curve's parameter means: nothing, a rate, or a period.
enum class EaseParam { None, Rate, Period };
constexpr EaseParam easeParamOf(EaseCurve c) {
    const int family = static_cast<int>(c) / 3;
    if (family == static_cast<int>(EaseCurve::In) / 3) return EaseParam::Rate;
    if (family == static_cast<int>(EaseCurve::ElasticIn) / 3) return EaseParam::Period;
    return EaseParam::None;
}
constexpr float kDefaultElasticPeriod = 0.3f;

/// The common part of every ease: owns the inner action and runs it with reshaped progress.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    /// Applies progress t; `atEnd` when the ease is being finished (passes it on to a group).
    void updateTo(float t, bool atEnd);
    void driveTo(double time, double length, bool atEnd) override;

    /// The inner action (an interval action: initWithAction takes no other).
    ActionInterval* getInnerAction() const {
        return static_cast<ActionInterval*>(part_.action.get());
    }
    EaseCurve getCurve() const { return curve_; }
    /// The rate or the period (0 for curves without one).
    float getParam() const { return param_; }

  protected:
    bool initWithAction(Ptr<ActionInterval> action, EaseCurve curve, float param);

  private:
    ActionPart part_;                            // the inner action, driven by eased time
    EaseCurveFunction curveFunction_ = nullptr;  // easeFunction(curve_)
    EaseCurve curve_ = EaseCurve::In;
    float param_ = 0;
};

/// One class per curve: EaseBackOut::create(action), EaseIn::create(action, rate),
/// EaseElasticOut::create(action[, period]).
template <EaseCurve C>
class Ease final : public ActionEase {
  public:
    static Ptr<Ease> create(Ptr<ActionInterval> action) requires(easeParamOf(C) !=
                                                                 EaseParam::Rate) {
        return make(std::move(action),
                    easeParamOf(C) == EaseParam::Period ? kDefaultElasticPeriod : 0.0f);
    }
    static Ptr<Ease> create(Ptr<ActionInterval> action,
                            float param) requires(easeParamOf(C) != EaseParam::None) {
        return make(std::move(action), param);
    }

    Ptr<Action> clone() const override {
        return make(cloneInterval(*getInnerAction()), getParam());
    }
    Ptr<Action> reverse() const override {
        Ptr<ActionInterval> r = reverseInterval(*getInnerAction());
        if (!r) return nullptr;
        return Ease<mirroredCurve(C)>::make(r, getParam());
    }

  private:
    template <EaseCurve>
    friend class Ease;
    static Ptr<Ease> make(Ptr<ActionInterval> action, float param) {
        Ptr<Ease> e(new Ease());
        if (!e->initWithAction(std::move(action), C, param)) return nullptr;
        return e;
    }
};

using EaseIn = Ease<EaseCurve::In>;
using EaseOut = Ease<EaseCurve::Out>;
using EaseInOut = Ease<EaseCurve::InOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseExponentialIn = Ease<EaseCurve::ExponentialIn>;
using EaseExponentialOut = Ease<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseCurve::ExponentialInOut>;
using EaseQuadraticIn = Ease<EaseCurve::QuadraticIn>;
using EaseQuadraticOut = Ease<EaseCurve::QuadraticOut>;
using EaseQuadraticInOut = Ease<EaseCurve::QuadraticInOut>;
using EaseCubicIn = Ease<EaseCurve::CubicIn>;
using EaseCubicOut = Ease<EaseCurve::CubicOut>;
using EaseCubicInOut = Ease<EaseCurve::CubicInOut>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;

}  // namespace engine
