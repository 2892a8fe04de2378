// ParticleSetup: the shared particle layer every scene adds, which shows a burst of particles
// with a sound when the child does something right or finishes a level.
//
//   particles = addParticleLayer(49);                        // in a scene's init (SceneLayer)
//   particles->ResetParticle(false, card->getPosition(), 0.2f);  // a burst at the card
//   particles->ResetParticle(true, {}, 1.0f);                // level complete, top centre
//
// A burst fires once, `delay` seconds after it is asked for, while the scene runs:
//
//                 level complete                    event
//   sound         "Level Complete particle.mp3"     "particle 1.mp3"
//   particles     "PhaseCompleteParticle.plist"     "eventPartical1.plist"
//   position      top centre of the window          the position given
//   z (in layer)  9990                              10000
//   log lines     "Level Complete Particle Start" / "... End", "Event Particle Start" / "... End"
//
// Each system is scaled (fx, fy) and stays in the layer after it has finished emitting; it
// goes with the scene. Each burst asked for fires at its own time, also while another is
// pending (a flower's burst and the level-complete burst just after it both show).
#pragma once

#include "engine/input/Layer.h"

class ParticleSetup : public engine::Layer {
  public:
    static constexpr int kLevelCompleteZ = 9990;
    static constexpr int kEventZ = 10000;

    static engine::Ptr<ParticleSetup> create();

    /// Keeps the flag and the position, and fires the burst once after `delay` seconds.
    void ResetParticle(bool isLevelComplete, engine::Vec2 position, float delay);
    /// The burst itself (what ResetParticle schedules).
    void ResetTimer();

    bool isLevelComplete() const { return isLevelComplete_; }
    engine::Vec2 getBurstPosition() const { return position_; }

  private:
    bool isLevelComplete_ = false;
    engine::Vec2 position_;
    unsigned nextBurst_ = 0;  ///< names each pending burst's timer
};
