/*
 * Queues bursts and fires each from its own timer. A request is captured by value in the timer's
 * call-back, which copies it into the two shared fields and then calls ResetTimer, the method that
 * reads them. Calling ResetTimer directly fires at once with whatever the fields hold.
 */
#include "game/toolkit/ParticleSetup.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/ScreenFit.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

struct Burst {
    const char* sound;
    const char* plist;
    int z;
    const char* startLine;
    const char* endLine;
};

constexpr Burst kLevelComplete{"Level Complete particle.mp3", "PhaseCompleteParticle.plist",
                               ParticleSetup::kLevelCompleteZ, "Level Complete Particle Start",
                               "Level Complete Particle End"};
constexpr Burst kEvent{"particle 1.mp3", "eventPartical1.plist", ParticleSetup::kEventZ,
                       "Event Particle Start", "Event Particle End"};

}  // namespace

engine::Ptr<ParticleSetup> ParticleSetup::create() {
    return engine::createWithInit<ParticleSetup>();
}

void ParticleSetup::ResetParticle(bool isLevelComplete, engine::Vec2 position, float delay) {
    isLevelComplete_ = isLevelComplete;
    position_ = position;
    // Each burst has a timer of its own: one asked for while another is pending shows as
    // well, at its own time.
    const std::string key = getFormatedString("ResetTimer_%u", nextBurst_++);
    scheduleOnce(
        [this, isLevelComplete, position](float) {
            // Puts this request's own values back, since a later request may have overwritten the
            // fields while this timer waited. With an event due at 0.2 s and a level completion at
            // 1 s, the first would otherwise fire as a level completion.
            isLevelComplete_ = isLevelComplete;
            position_ = position;
            ResetTimer();
        },
        delay, key);
}

void ParticleSetup::ResetTimer() {
    const Burst& burst = isLevelComplete_ ? kLevelComplete : kEvent;
    engine::logLine("%s", burst.startLine);
    playEffectOnce(burst.sound);
    const FitFactors fit = currentFitFactors();
    const engine::Size win = engine::Director::instance().getWinSize();
    auto system = engine::ParticleSystem::create(burst.plist);
    // Without a particle system the burst is only heard; both log lines are still written.
    if (system) {
        system->setScale(fit.fx, fit.fy);
        system->setPosition(isLevelComplete_ ? engine::Vec2(win.width / 2, win.height) : position_);
        addChild(system, burst.z);
    }
    engine::logLine("%s", burst.endLine);
}
