// HintAnimation: the hint layer that points at what the child should touch next.
//
//   hints = addHintLayer(25);                 // in a scene's init (SceneLayer)
//   hints->BlinkHint(card->getPosition());    // a hand that blinks over the card
//   hints->HideHint();
//   hints->RoundHint(pit, 0.1f);              // a ring that pulses over the pit
//   hints->OneWayHintAnimation(1.0f, {165, 403}, {707, 389}, -1, 2);  // "drag it there"
//
// The layer holds two sprites: the hand ("Common_Indication_Hand.png") and the ring
// ("Indication2.png"), both at scale m, both parked at (1000000, 1000000) with opacity 0 until
// asked for. Positions are in the hint layer's space. A hint stays until its hide call (or the
// end of the scene).
#pragma once

#include "engine/input/Layer.h"

namespace engine {
class Sprite;
}

class HintAnimation : public engine::Layer {
  public:
    /// Where the hand and the ring wait before they are first shown, and where hiding sends
    /// them.
    static constexpr engine::Vec2 kParked{1000000, 1000000};
    static constexpr engine::Vec2 kHidden{10000, 100000};

    static engine::Ptr<HintAnimation> create();
    bool init() override;

    /// The hand blinks at `position` for ever: fade in 0.5 s, wait 0.5 s, fade out 0.3 s,
    /// wait 0.2 s. It keeps the scale it has.
    void BlinkHint(engine::Vec2 position);
    /// The same, unseen (scale 0) for `delay` seconds, then at scale (fx, fy).
    void BlinkHint(engine::Vec2 position, float delay);
    /// Stops the hand and sends it away, transparent.
    void HideHint();
    /// The ring pulses at `position` between 0.8·m and 0.3·m for ever; it shows, at 0.8·m, after
    /// `delay` seconds. It is raised to z 100000.
    void RoundHint(engine::Vec2 position, float delay);
    /// Stops the ring and sends it away, transparent.
    void HideRoundHint();
    /// The hand shows a drag: each round it waits `delay`, appears at `from` and glides to
    /// `to` in `duration` seconds while it fades in and out again. `repeat` rounds, or for ever
    /// when it is negative.
    void OneWayHintAnimation(float delay, engine::Vec2 from, engine::Vec2 to, int repeat,
                             float duration);

    engine::Sprite* getHand() const { return hand_; }
    engine::Sprite* getRing() const { return ring_; }

  private:
    void startBlinking(engine::Vec2 position);

    engine::Sprite* hand_ = nullptr;
    engine::Sprite* ring_ = nullptr;
};
