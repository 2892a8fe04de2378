/*
 * Points the player at a spot with two sprites, a hand and a ring, which init() makes once and the
 * hints reuse. Starting a hint stops the sprite's old actions, places it and runs new ones; hiding
 * stops them and moves the sprite away. Blinking and gliding share the hand, so starting one ends
 * the other, while the ring runs independently.
 */
#include "game/toolkit/HintAnimation.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
#include "engine/media/Sprite.h"
#include "game/app/ScreenFit.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::Ptr;
using engine::RepeatForever;
using engine::ScaleTo;
using engine::Sequence;
using engine::Sprite;
using engine::Vec2;

namespace {

// Zero opacity keeps the sprite unseen until a hint's actions raise it.
Sprite* addParked(engine::Node* layer, const char* file, float scale) {
    auto sprite = Sprite::create(file);
    sprite->setScale(scale);
    sprite->setPosition(HintAnimation::kParked);
    sprite->setOpacity(0);
    layer->addChild(sprite);
    return sprite.get();
}

// The actions must stop first: a fade or glide still running would go on changing the opacity or
// position set here.
void sendAway(Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setPosition(HintAnimation::kHidden);
    sprite->setOpacity(0);
}

}  // namespace

Ptr<HintAnimation> HintAnimation::create() {
    return engine::createWithInit<HintAnimation>();
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    const float m = currentFitFactors().mean();
    hand_ = addParked(this, "Common_Indication_Hand.png", m);
    ring_ = addParked(this, "Indication2.png", m);
    return true;
}

// Does not stop earlier actions, so callers do that first; otherwise two loops would fight over
// the opacity. One blink takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
void HintAnimation::startBlinking(Vec2 position) {
    hand_->setRotation(0);
    hand_->setVisible(true);
    hand_->setPosition(position);
    hand_->runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f),
                                               FadeOut::create(0.3f), DelayTime::create(0.2f))));
}

void HintAnimation::BlinkHint(Vec2 position) {
    hand_->stopAllActions();
    startBlinking(position);
}

void HintAnimation::BlinkHint(Vec2 position, float delay) {
    const FitFactors fit = currentFitFactors();
    // The delay hides the hand by its scale, not by holding back the blinking, which starts at
    // once below. With a delay of 0.7 s the hand therefore appears at full opacity, in the middle
    // of its first blink.
    hand_->setScale(0);
    hand_->stopAllActions();
    hand_->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, fit] {
                                          hand_->setScale(fit.fx, fit.fy);
                                      })));
    startBlinking(position);
}

void HintAnimation::HideHint() {
    sendAway(hand_);
}

void HintAnimation::RoundHint(Vec2 position, float delay) {
    const float m = currentFitFactors().mean();
    ring_->setScale(0);
    ring_->stopAllActions();
    ring_->setLocalZOrder(100000);
    // Runs beside the endless pulse below, which cannot follow it in one sequence and so starts
    // without waiting. A ring fresh from init() or HideRoundHint() has opacity 0 and stays unseen
    // until the delay ends.
    ring_->runAction(Sequence::create(DelayTime::create(delay), engine::FadeTo::create(0.01f, 255),
                                      CallFunc::create([this, m] { ring_->setScale(0.8f * m); })));
    ring_->setRotation(0);
    ring_->setVisible(true);
    ring_->setPosition(position);
    // Swings between 0.3 and 0.8 of the mean factor; one round takes 0.5 + 0.01 + 0.5 + 0.01 =
    // 1.02 s.
    ring_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.3f * m), DelayTime::create(0.01f),
                         ScaleTo::create(0.5f, 0.8f * m), DelayTime::create(0.01f))));
}

void HintAnimation::HideRoundHint() {
    sendAway(ring_);
}

void HintAnimation::OneWayHintAnimation(float delay, Vec2 from, Vec2 to, int repeat,
                                        float duration) {
    hand_->stopAllActions();
    hand_->setRotation(0);
    hand_->setVisible(true);
    hand_->setOpacity(0);
    hand_->setPosition(from);
    // Fade in over the first quarter of the glide, out over the last.
    const float fade = duration / 4;
    // Both branches of the Spawn last `duration`: for 2 s the fades take 0.5 s each and the hold 1
    // s. Place takes the hand back to the start on each repeat, while it is still transparent from
    // the last fade. The delay is part of the round, so it is repeated too.
    auto round = Sequence::create(
        DelayTime::create(delay), engine::Place::create(from),
        engine::Spawn::create(
            engine::MoveTo::create(duration, to),
            Sequence::create(FadeIn::create(fade), DelayTime::create(duration - 2 * fade),
                             FadeOut::create(fade))));
    // Negative repeats without end, and a positive count plays that many rounds. Zero runs nothing
    // and leaves the hand transparent at `from`.
    if (repeat < 0)
        hand_->runAction(RepeatForever::create(round));
    else if (repeat > 0)
        hand_->runAction(engine::Repeat::create(round, static_cast<unsigned>(repeat)));
}
