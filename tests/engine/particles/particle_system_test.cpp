// Emission, motion and life of particles, stepped at 1/60 s like the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ParticleStage.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/PlistValue.h"

using engine::EmitterMode;
using engine::Random;
using particle_test::ParticleSystem;
using particle_test::Stage;
using particle_test::stillEmitter;
using particle_test::Vec2;

namespace {

// Raw 32-bit draws for Random::queue. A variance is scaled by a number R from -1 to +1: the
// highest raw value gives R = +1 and the middle one, 0x80000000, gives R = 0.
constexpr uint32_t kRandomPlusOne = 0xFFFFFFFFu;
constexpr uint32_t kRandomZero = 0x80000000u;

// ---- How many particles are alive -------------------------------------------------------

struct CountCase {
    const char* name;
    float rate;
    int maxParticles;
    float life;
    // Seconds of emission; -1 goes on without end, and 0 still lets one frame emit.
    float duration;
    double seconds;
    size_t alive;
    bool active;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure in
// place of the struct's bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class EmissionCount : public ::testing::TestWithParam<CountCase> {};

// Rate and duration fix how many are born, life how many of them are left, and the pool bounds the
// count. At 60 per s with lives of 0.5 s, births and deaths balance at 60 · 0.5 = 30; with a
// duration of 1 s as well, the last one born is gone by 1.5 s.
TEST_P(EmissionCount, FollowsRateDurationPoolAndLife) {
    const CountCase& c = GetParam();
    Stage stage;
    auto config = stillEmitter(c.rate, c.maxParticles, c.life);
    config.duration = c.duration;
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
    stage.h.advance(c.seconds);
    EXPECT_EQ(s->getParticleCount(), c.alive);
    EXPECT_EQ(s->isActive(), c.active);
}

// The case names hold spaces and punctuation, which GoogleTest does not accept in a test name, so
// the generator at the end uses the index.
INSTANTIATE_TEST_SUITE_P(
    Emitter, EmissionCount,
    ::testing::Values(CountCase{"one per frame at 60 per s", 60, 1000, 10, -1, 1.0, 60, true},
                      CountCase{"50 per s over 1 s", 50, 1000, 10, -1, 1.0, 50, true},
                      CountCase{"50 per s over 0.5 s", 50, 1000, 10, -1, 0.5, 25, true},
                      CountCase{"10 per s over 2.5 s", 10, 1000, 10, -1, 2.5, 25, true},
                      CountCase{"duration 0.5 s ends emission", 60, 1000, 10, 0.5f, 2.0, 30, false},
                      CountCase{"duration 0 emits one frame", 60, 1000, 10, 0, 1.0, 1, false},
                      CountCase{"pool caps the count", 100, 10, 10, -1, 1.0, 10, true},
                      CountCase{"half-second lives: steady 30", 60, 1000, 0.5f, -1, 3.0, 30, true},
                      CountCase{"all lives over after the duration", 60, 1000, 0.5f, 1.0f, 1.5, 0,
                                false},
                      CountCase{"no rate, no particles", 0, 1000, 10, -1, 1.0, 0, true}),
    [](const auto& p) { return std::to_string(p.index); });

// With no rate in the dictionary, it is the pool divided by the life: 60 / 1.2 = 50 per s, which
// just keeps the pool full. A life of zero or less gives rate 0, not an infinite or negative one.
TEST(ParticleSystem, RateComesFromPoolAndLifeWhenNotGiven) {
    Stage stage;
    auto with = [](float life) {
        engine::PlistValue d = engine::PlistValue::dict();
        d.set("maxParticles", engine::PlistValue::integer(60));
        d.set("particleLifespan", engine::PlistValue::real(life));
        return ParticleSystem::createWithDictionary(d)->getEmissionRate();
    };
    engine::LogCapture log;  // no texture: one line each, read in particle_file_test
    EXPECT_FLOAT_EQ(with(1.2f), 50.0f);
    EXPECT_FLOAT_EQ(with(0), 0.0f);
    EXPECT_FLOAT_EQ(with(-1), 0.0f);
}

// ---- Motion --------------------------------------------------------------------------------

struct MotionCase {
    const char* name;
    // Runs once the system is on stage but before its first frame, so the particle is born with
    // these settings.
    std::function<void(ParticleSystem&)> setUp;
    double seconds;
    Vec2 expected;  ///< offset from the emitter after `seconds`
    float tolerance;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class Motion : public ::testing::TestWithParam<MotionCase> {};

// Follows a single particle: a rate of 60 brings it in the first frame, a pool of 1 lets no second
// one in beside it, and a life of 100 s outlasts every case that sets no life of its own.
TEST_P(Motion, MatchesTheClosedForm) {
    const MotionCase& c = GetParam();
    Stage stage;
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(stillEmitter(60, 1, 100)));
    c.setUp(*s);
    // The first particle spawns `posVar.x` to the right: life, x, y draw R = 0, +1, 0.
    for (uint32_t r : {kRandomZero, kRandomPlusOne, kRandomZero})
        Random::queue(r);
    // The frame of birth is stepped apart from the rest, so c.seconds counts from the birth and
    // 0.0 looks at the newborn.
    stage.h.frames(1);
    stage.h.advance(c.seconds);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(s->getParticleCount(), 1u);
    const Vec2 at = s->getParticles()[0].offset;
    EXPECT_NEAR(at.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(at.y, c.expected.y, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Particles, Motion,
    ::testing::Values(
        // Gravity mode: semi-implicit steps stay within |a|·dt·t of a·t²/2.
        MotionCase{"falls under gravity",
                   [](ParticleSystem& s) {
                       // With velocity stepped before position, 60 steps sum to -100 / 3600 · (60
                       // · 61 / 2) = -50.83, which is 0.83 past the exact -50 and inside the
                       // tolerance.
                       s.setGravity({0, -100});
                   },
                   1.0,
                   {0, -50},
                   1.7f},
        MotionCase{"thrown up at 90 degrees",
                   [](ParticleSystem& s) {
                       // Up by 100 · 1 and down by 100 · 1² / 2 leaves 50.
                       s.setAngle(90);
                       s.setSpeed(100);
                       s.setGravity({0, -100});
                   },
                   1.0,
                   {0, 50},
                   1.7f},
        MotionCase{"thrown along +x with a push",
                   [](ParticleSystem& s) {
                       // 30 · 1 + 10 · 1² / 2 = 35; the step bound is 10 / 60 = 0.17, hence the
                       // tighter tolerance.
                       s.setSpeed(30);
                       s.setGravity({10, 0});
                   },
                   1.0,
                   {35, 0},
                   0.2f},
        MotionCase{"radial acceleration pushes outward",
                   [](ParticleSystem& s) {
                       // The queued R = +1 puts the particle at x = 10, which gives "outward" a
                       // direction. It then reaches 10 + 100 · 0.5² / 2 = 22.5.
                       s.setPosVar({10, 0});
                       s.setRadialAccel(100);
                   },
                   0.5,
                   {22.5f, 0},
                   0.9f},
        MotionCase{"tangential acceleration turns counter-clockwise",
                   [](ParticleSystem& s) {
                       // Seen from (10, 0), counter-clockwise is +y: 20 · 0.5² / 2 = 2.5. The
                       // tangent turns a little as the particle moves, so the tolerance exceeds
                       // the step bound of 0.17.
                       s.setPosVar({10, 0});
                       s.setTangentialAccel(20);
                   },
                   0.5,
                   {10, 2.5f},
                   0.4f},
        // Radial mode: born opposite its angle at the start radius, then turns and closes in.
        MotionCase{"radial mode at birth",
                   [](ParticleSystem& s) {
                       // At angle 0 the offset is (-cos 0, -sin 0) · 100 = (-100, 0).
                       s.setEmitterMode(EmitterMode::Radial);
                       s.setStartRadius(100);
                   },
                   0.0,
                   {-100, 0},
                   1e-3f},
        MotionCase{"radial mode a quarter turn later, halfway in",
                   [](ParticleSystem& s) {
                       // One second of a two-second life takes the radius from 100 to 50 and the
                       // angle from 0 to 90 degrees: (-cos 90, -sin 90) · 50 = (0, -50).
                       s.setEmitterMode(EmitterMode::Radial);
                       s.setLife(2);
                       s.setStartRadius(100);
                       s.setEndRadius(0);
                       s.setRotatePerSecond(90);
                   },
                   1.0,
                   {0, -50},
                   0.05f}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(ParticleSystem, SizeColourAndSpinRunFromStartToEnd) {
    Stage stage;
    auto config = stillEmitter(60, 1, 2);
    config.startSize = 10;
    config.endSize = 30;
    config.startColor = {1, 0, 0, 1};
    config.endColor = {0, 0, 1, 0};
    config.startSpin = 0;
    config.endSpin = 180;
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
    stage.h.frames(1);
    stage.h.advance(1.0);  // half its life
    const engine::Particle& p = s->getParticles().at(0);
    // Halfway, each value is the mean of its start and end: size (10 + 30) / 2 = 20, spin 180 / 2
    // = 90, with red falling as blue rises.
    EXPECT_NEAR(p.size, 20, 1e-3);
    EXPECT_NEAR(p.color.r, 0.5, 1e-4);
    EXPECT_NEAR(p.color.b, 0.5, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5, 1e-4);
    EXPECT_NEAR(p.spin, 90, 1e-2);

    // An end size of -1 keeps the start size; direction-following spin tracks the velocity.
    s->resetSystem();
    // The reset has emptied the pool of 1, making room for a new particle; set before the next
    // frame, these values apply from its birth.
    s->setEndSize(engine::kEndSizeSameAsStart);
    s->setRotationIsDir(true);
    s->setSpeed(10);
    s->setAngle(90);  // straight up: +x of the sprite turned 90 degrees counter-clockwise
    stage.h.advance(1.0);
    EXPECT_NEAR(s->getParticles().at(0).size, 10, 1e-4);
    // Spin counts clockwise as positive, so a counter-clockwise quarter turn reads -90.
    EXPECT_NEAR(s->getParticles().at(0).spin, -90, 1e-3);
}

// ---- Emission control ---------------------------------------------------------------------

TEST(ParticleSystem, StopLetsParticlesFinishAndResetStartsAgain) {
    Stage stage;
    auto config = stillEmitter(60, 1000, 0.5f);
    config.duration = 1.0f;
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
    stage.h.advance(0.25);
    ASSERT_EQ(s->getParticleCount(), 15u);

    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    // The oldest was born in the first frame, at 1/60 s. At 30/60 s it is 29/60 s old, one frame
    // short of its 0.5 s life.
    stage.h.advance(0.25);
    EXPECT_EQ(s->getParticleCount(), 15u) << "none emitted, none at the end of its life yet";
    // The youngest, born at 0.25 s, ends at 0.75 s, which is now.
    stage.h.advance(0.25);
    EXPECT_EQ(s->getParticleCount(), 0u);

    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    stage.h.advance(0.25);
    EXPECT_EQ(s->getParticleCount(), 15u);
    s->resetSystem();  // clears the live ones at once and restarts the duration
    EXPECT_EQ(s->getParticleCount(), 0u);
    // Had the duration run on from the earlier reset, 0.25 + 0.9 = 1.15 s would already be past
    // its 1 s.
    stage.h.advance(0.9);
    EXPECT_TRUE(s->isActive());
    stage.h.advance(0.1);
    EXPECT_FALSE(s->isActive()) << "the duration ran again from the reset";
}

TEST(ParticleSystem, AClonesDefinitionIsCopiedButNotWhatItEmitted) {
    Stage stage;
    auto config = stillEmitter(60, 1000, 10);
    config.duration = 1.0f;
    ParticleSystem* first = stage.add(ParticleSystem::createWithConfig(config));
    first->setPositionType(ParticleSystem::PositionType::Grouped);
    stage.h.advance(0.5);
    first->setEmissionRate(120);  // changed after creation: the clone takes the value it has now

    ParticleSystem* second = stage.add(first->clone());
    EXPECT_EQ(second->getParticleCount(), 0u);
    EXPECT_TRUE(second->isActive());
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(second->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // 120 · 0.25 = 30; the rate of 60 from the config would give 15.
    stage.h.advance(0.25);
    EXPECT_EQ(second->getParticleCount(), 30u);
    // The first has now run 0.5 + 0.25 + 0.6 = 1.35 s, past its duration of 1 s, the second only
    // 0.85 s.
    stage.h.advance(0.6);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive()) << "its duration runs from its own start";

    // A system from a bad file clones into another empty one.
    engine::LogCapture log;
    // A failed load still returns an object, not loaded and inactive, that keeps the file's name.
    // The capture starts before it, so a second read by the clone would show as a second line.
    auto broken = ParticleSystem::create("no such file.plist");
    auto copy = broken->clone();
    EXPECT_FALSE(copy->isLoaded());
    EXPECT_FALSE(copy->isActive());
    EXPECT_EQ(copy->getSourceName(), "no such file.plist");
    EXPECT_EQ(log.lines().size(), 1u) << "the file is read once";
}

TEST(ParticleSystem, RunsOnlyOnStageAndUnpaused) {
    Stage stage;
    auto s = ParticleSystem::createWithConfig(stillEmitter(60, 1000, 10));
    stage.h.advance(0.5);
    EXPECT_EQ(s->getParticleCount(), 0u) << "not on stage";

    stage.add(s);
    stage.h.advance(0.5);
    EXPECT_EQ(s->getParticleCount(), 30u);

    s->pause();
    stage.h.advance(0.5);
    EXPECT_EQ(s->getParticleCount(), 30u) << "node paused";
    s->resume();
    stage.h.director().pause();
    stage.h.advance(0.5);
    EXPECT_EQ(s->getParticleCount(), 30u) << "director paused";
    stage.h.director().resume();
    // Exactly 30 more: time spent paused is not made up for afterwards.
    stage.h.advance(0.5);
    EXPECT_EQ(s->getParticleCount(), 60u);
}

TEST(ParticleSystem, ShrinkingThePoolDropsTheOldest) {
    Stage stage;
    auto config = stillEmitter(60, 100, 10);
    config.speed = 60;  // the oldest has travelled the furthest
    ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
    // 30 are alive, one unit apart since speed 60 is one unit per frame. The ten youngest lie
    // within about 10 units of the emitter, the older ones beyond, so a front offset under 11
    // shows which were kept.
    stage.h.advance(0.5);
    s->setTotalParticles(10);
    ASSERT_EQ(s->getParticleCount(), 10u);
    EXPECT_LT(s->getParticles().front().offset.x, 11.0f);
    // A request above the limit is clamped to it, not refused.
    s->setTotalParticles(1 << 30);
    EXPECT_EQ(s->getTotalParticles(), engine::kMaxParticlesPerSystem);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [](uint64_t seed) {
        Stage stage;
        // Seeded before the system exists, so every draw of the run comes from this seed; a stage
        // of its own keeps the runs apart.
        Random::seed(seed);
        // Lives of 1 to 2 s within a 2 s run mean that some particles have died and others taken
        // their place, so the comparison covers removal as well as birth.
        auto config = stillEmitter(40, 200, 1.5f);
        config.lifeVar = 0.5f;
        config.posVar = {20, 5};
        config.angleVar = 180;
        config.speed = 50;
        config.speedVar = 20;
        config.startSizeVar = 4;
        config.startSpinVar = 90;
        config.startColorVar = {0.5f, 0.5f, 0.5f, 0};
        config.tangentialAccelVar = 30;
        ParticleSystem* s = stage.add(ParticleSystem::createWithConfig(config));
        stage.h.advance(2.0);
        std::vector<float> values;
        for (const auto& p : s->getParticles())
            values.insert(values.end(),
                          {p.offset.x, p.offset.y, p.size, p.spin, p.color.r, p.timeToLive});
        return values;
    };
    const auto first = run(7);
    // Two empty lists would also be equal, so there must be particles to compare.
    EXPECT_GT(first.size(), 0u);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

}  // namespace
