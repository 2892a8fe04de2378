/*
 * Changes a node's opacity, colour or visibility as progress t runs from 0 to 1. Creating an
 * action stores the goal and the duration; startWithTarget then reads the node's present state, so
 * it has to come before update. update works from that stored start, the goal and t, not from the
 * last frame's result, so rounding errors don't build up. A clone takes the settings but not the
 * start value, which it reads when it is started itself.
 */
#include "engine/actions/LookActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// Blends one channel: 0 to 255 at t = 0.5 gives 127.5, rounded to 128. The clamp must come before
// the cast, since converting a float outside the range of uint8_t is undefined, and a TintBy sum
// or a t beyond 1 can lead there.
uint8_t channel(float from, float to, float t) {
    if (t == 1.0f) return static_cast<uint8_t>(std::clamp(to, 0.0f, 255.0f));
    const float v = std::round(from + (to - from) * t);
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
}  // namespace

// ---- Fades -----------------------------------------------------------------------------

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

Ptr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(channel(from_, to_, t));
}

Ptr<FadeIn> FadeIn::create(float duration) {
    return createWithInit<FadeIn>(duration);
}
// Overridden because the inherited clone would return a plain FadeTo, without the reverse defined
// here.
Ptr<Action> FadeIn::clone() const {
    return create(duration_);
}
Ptr<Action> FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

Ptr<FadeOut> FadeOut::create(float duration) {
    return createWithInit<FadeOut>(duration);
}
Ptr<Action> FadeOut::clone() const {
    return create(duration_);
}
Ptr<Action> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- Tints -----------------------------------------------------------------------------

Ptr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return createWithInit<TintTo>(duration, color);
}

Ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, const Color3B& color) {
    to_ = color;
    return initWithDuration(duration);
}

Ptr<Action> TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {channel(from_.r, to_.r, t), channel(from_.g, to_.g, t), channel(from_.b, to_.b, t)});
}

Ptr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return createWithInit<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    delta_[0] = dr;
    delta_[1] = dg;
    delta_[2] = db;
    return initWithDuration(duration);
}

Ptr<Action> TintBy::clone() const {
    return create(duration_, delta_[0], delta_[1], delta_[2]);
}

Ptr<Action> TintBy::reverse() const {
    auto neg = [](int16_t v) { return static_cast<int16_t>(-v); };
    return create(duration_, neg(delta_[0]), neg(delta_[1]), neg(delta_[2]));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum goes on unclamped, so the channel keeps the pace of the full delta until it meets
    // the limit: 200 with a delta of 100 is 250 at t = 0.5 and already 255 at t = 0.75.
    auto at = [&](uint8_t from, int16_t d) {
        return channel(from, static_cast<float>(from) + static_cast<float>(d), t);
    };
    target_->setColor({at(from_.r, delta_[0]), at(from_.g, delta_[1]), at(from_.b, delta_[2])});
}

// ---- Blink -----------------------------------------------------------------------------

Ptr<Blink> Blink::create(float duration, int blinks) {
    return createWithInit<Blink>(duration, blinks);
}

bool Blink::init(float duration, int blinks) {
    blinks_ = std::max(0, blinks);
    return initWithDuration(duration);
}

Ptr<Action> Blink::clone() const {
    return create(duration_, blinks_);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // A count of 0, which init also makes of negative counts, must leave before the division
    // below.
    if (t >= 1.0f || blinks_ == 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink: hidden for the first half of its slice, shown for the second.
    const float slice = 1.0f / static_cast<float>(blinks_);
    // With 2 blinks a slice is 0.5: t = 0.6 gives m = 0.1, not above 0.25, so hidden; t = 0.8
    // gives 0.3, so shown.
    const float m = std::fmod(std::max(t, 0.0f), slice);
    target_->setVisible(m > slice / 2);
}

}  // namespace engine
