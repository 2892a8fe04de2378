// The feedback helpers: jelly effects, hints and particle bursts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/MyEffect.h"
#include "game/toolkit/ParticleSetup.h"
#include "support/SceneFixture.h"

using engine::Ptr;
using engine::Sprite;
using engine::Vec2;

namespace {

// Each test starts with an empty scene already running, so actions on nodes added to it move as
// the test clock advances. The scene is declared after the game fixture and therefore released
// before it, while the fixture it ran in still exists.
class Feedback : public ::testing::Test {
  protected:
    Feedback() {
        scene = engine::Scene::create();
        game.runScene(scene);
    }
    // Hands the node over to the scene and returns a plain pointer. The pointer stays good only
    // while the node remains a child of the scene, because the caller's own reference may end with
    // the call.
    template <class T>
    T* add(Ptr<T> node) {
        scene->addChild(node);
        return node.get();
    }

    testing_support::SceneFixture game;
    Ptr<engine::Scene> scene;
};

// Puts both axes in one value, so that a single comparison catches an effect that sets only one of
// them.
Vec2 scaleOf(const engine::Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}

// ---- Jelly effects -------------------------------------------------------------------------

TEST_F(Feedback, JelliesEndAtTheirRestingScaleAfterTheirSteps) {
    using Effect = void (*)(engine::Node*, float, float);
    struct Case {
        const char* name;
        Effect effect;
        float delay;
        // For the bouncing case this is 0.5 + 5 * 0.1 = 1.0 s. The simple case leaves its 9 s
        // delay out of the sum, and so must be over after 0.5 s.
        double length;  // seconds, in steps of t = 0.1 plus the delay
        Vec2 end;
    };
    // The effects rest at different scales: bouncing at the separate factor of each axis, shaking
    // at the mean on both axes, and simple at a plain 1 without any fitting.
    const float m = currentFitFactors().mean();
    const FitFactors f = currentFitFactors();
    const Case cases[] = {
        {"bouncing", &MyEffect::BouncingJelly, 0.5f, 0.5 + 5 * 0.1, {f.fx, f.fy}},
        {"shaking", &MyEffect::ShakingJelly, 0.3f, 0.3 + 5 * 0.1, {m, m}},
        {"simple, the delay is ignored", &MyEffect::SimpleJelly, 9.0f, 5 * 0.1, {1, 1}},
    };
    for (const Case& c : cases) {
        Sprite* s = add(Sprite::create("sun.png"));
        // A lopsided start that matches none of the end scales, so the final check passes only if
        // the effect sets the scale itself rather than returning to where it began.
        s->setScale(0.25f, 3.0f);
        s->setPosition(300, 200);
        c.effect(s, 0.1f, c.delay);
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << c.name;
        // Stops 0.05 s short of the end, at 0.95 s for the bouncing case, where the action must
        // still be running and the scale not yet at rest. The last 0.05 s must then finish both,
        // which pins the length from either side.
        game.advance(c.length - 0.05);
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << c.name;
        EXPECT_NE(scaleOf(s), c.end) << c.name;
        game.advance(0.05);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u) << c.name;
        EXPECT_EQ(scaleOf(s), c.end) << c.name;
        EXPECT_EQ(s->getPosition(), Vec2(300, 200)) << c.name;  // the hop lands where it rose
    }
}

TEST_F(Feedback, TheBouncingJellyHopsAfterItsSquash) {
    Sprite* s = add(Sprite::create("sun.png"));
    s->setPosition(300, 200);
    MyEffect::BouncingJelly(s, 0.1f, 0);
    // With t = 0.1 and no delay, each of the first two steps takes one advance: wide and low at
    // 0.1 s, then narrow and at full height at 0.2 s. Both scales are plain numbers, not
    // multiplied by the fit factors.
    game.advance(0.1);
    EXPECT_EQ(scaleOf(s), Vec2(1.2f, 0.9f));
    game.advance(0.1);
    EXPECT_EQ(scaleOf(s), Vec2(0.85f, 1.0f));
    game.advance(0.1);  // half way through the jump: at its top
    // The sprite rose 25 units from its starting height of 200.
    EXPECT_FLOAT_EQ(s->getPositionY(), 225);
}

// ---- Hints ---------------------------------------------------------------------------------

TEST_F(Feedback, HintsWaitParkedAndTransparent) {
    HintAnimation* hints = add(HintAnimation::create());
    const float m = currentFitFactors().mean();
    // Hand and ring are both children from the start and are told apart from hidden hints by
    // place: they wait at kParked until first used, while hiding sends them to kHidden.
    for (Sprite* s : {hints->getHand(), hints->getRing()}) {
        EXPECT_EQ(s->getParent(), hints);
        EXPECT_EQ(s->getPosition(), HintAnimation::kParked);
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(scaleOf(s), Vec2(m, m));
    }
    EXPECT_EQ(hints->getHand()->getTexture()->getName(), "Common_Indication_Hand.png");
    EXPECT_EQ(hints->getRing()->getTexture()->getName(), "Indication2.png");
}

TEST_F(Feedback, TheHandBlinksOnItsCycleAndKeepsItsScaleAfterAHide) {
    HintAnimation* hints = add(HintAnimation::create());
    Sprite* hand = hints->getHand();
    // An uneven scale and a tilt show what a blink resets and what it keeps: the rotation goes
    // back to 0, but the scale must survive a hide and two blinks.
    hand->setScale(0.6f, 0.7f);
    hand->setRotation(30);
    hints->BlinkHint({200, 300});
    hints->HideHint();
    EXPECT_EQ(hand->getPosition(), HintAnimation::kHidden);
    EXPECT_EQ(hand->getOpacity(), 0);
    game.advance(1);
    EXPECT_EQ(hand->getOpacity(), 0);  // hiding stopped the blinking

    hints->BlinkHint({400, 500});
    EXPECT_EQ(hand->getPosition(), Vec2(400, 500));
    EXPECT_EQ(hand->getRotation(), 0);
    EXPECT_EQ(scaleOf(hand), Vec2(0.6f, 0.7f));
    struct Step {
        double at;
        uint8_t opacity;
    };
    // Fade in over 0.5 s, hold 0.5 s, fade out over 0.3 s, wait 0.2 s; again.
    const Step cycle[] = {{0.5, 255}, {1.0, 255}, {1.3, 0}, {1.5, 0}, {2.0, 255}, {2.8, 0}};
    // The table holds times since the blink began, so the loop advances by differences: 0.5, 0.5,
    // 0.3, 0.2, 0.5 and 0.8 s. The last two steps lie in the second cycle, which starts at 1.5 s:
    // fully shown at 1.5 + 0.5 and gone again at 1.5 + 1.3.
    double now = 0;
    for (const Step& s : cycle) {
        game.advance(s.at - now);
        now = s.at;
        EXPECT_EQ(hand->getOpacity(), s.opacity) << "at " << s.at;
    }
    EXPECT_EQ(scaleOf(hand), Vec2(0.6f, 0.7f));
}

TEST_F(Feedback, ADelayedBlinkStaysUnseenUntilItsDelay) {
    HintAnimation* hints = add(HintAnimation::create());
    Sprite* hand = hints->getHand();
    // The delay works through the scale, not the opacity. The hand is held at scale 0 while its
    // blink cycle already runs, so at 0.75 s it is in the opaque hold of that cycle and still
    // cannot be seen.
    hints->BlinkHint({100, 100}, 1.5f);
    EXPECT_EQ(scaleOf(hand), Vec2(0, 0));
    game.advance(0.75);
    EXPECT_EQ(scaleOf(hand), Vec2(0, 0));
    EXPECT_EQ(hand->getOpacity(), 255);  // blinking all along, unseen
    // Brings the time to 1.45 s, just before the delay ends; the next 0.05 s reaches 1.5 s.
    game.advance(0.7);
    EXPECT_EQ(scaleOf(hand), Vec2(0, 0));
    game.advance(0.05);
    const FitFactors f = currentFitFactors();
    // The hand appears with a separate factor for each axis, unlike the mean scale it was parked
    // with.
    EXPECT_EQ(scaleOf(hand), Vec2(f.fx, f.fy));
}

TEST_F(Feedback, TheRingPulsesAndShowsAfterItsDelay) {
    HintAnimation* hints = add(HintAnimation::create());
    Sprite* ring = hints->getRing();
    const float m = currentFitFactors().mean();
    // Unlike the hand, the delayed ring is held back by its opacity; its position and z order are
    // set at once.
    hints->RoundHint({300, 300}, 0.1f);
    EXPECT_EQ(ring->getLocalZOrder(), 100000);
    EXPECT_EQ(ring->getPosition(), Vec2(300, 300));
    EXPECT_EQ(ring->getOpacity(), 0);
    game.advance(0.1);
    EXPECT_EQ(ring->getOpacity(), 0);
    game.advance(0.0167);  // the 0.01 s fade takes the next frame
    EXPECT_EQ(ring->getOpacity(), 255);
    // Brings the time since the call to 0.5 s. The ring has then shrunk to 0.3·m, and about half a
    // second later it is back at 0.8·m.
    game.advance(0.5 - 0.1167);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 0.3f * m);
    game.advance(0.51);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 0.8f * m);
    hints->HideRoundHint();
    EXPECT_EQ(ring->getPosition(), HintAnimation::kHidden);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_EQ(ring->getNumberOfRunningActions(), 0u);
}

TEST_F(Feedback, TheOneWayHintGlidesFromStartToEndRoundAfterRound) {
    // A repeat of 2 gives two rounds and then rest, while -1 goes on through all five rounds
    // watched here.
    struct Case {
        int repeat;
        int roundsSeen;
    };
    for (const Case& c : {Case{2, 2}, Case{-1, 5}}) {
        HintAnimation* hints = add(HintAnimation::create());
        Sprite* hand = hints->getHand();
        // One round takes 3 s in this setup: a 1 s wait, then a 2 s glide. The loop below
        // therefore samples it once a second.
        hints->OneWayHintAnimation(1.0f, {165, 403}, {707, 389}, c.repeat, 2.0f);
        const Vec2 from(165, 403), to(707, 389);
        for (int round = 0; round < 5; ++round) {
            const bool running = round < c.roundsSeen;
            game.advance(1.0);  // the wait; then it appears at the start, transparent
            EXPECT_EQ(hand->getOpacity(), 0) << round;
            // A finished hint leaves the hand at the end point, so it must not be found at the
            // start again. Comparing with the flag checks both outcomes.
            EXPECT_EQ(hand->getPosition() == from, running) << round;
            game.advance(1.0);  // half way: shown, between the two points
            EXPECT_EQ(hand->getOpacity(), running ? 255 : 0) << round;
            // Half way between the points is (436, 396). Once the rounds are used up, the hand
            // stays at the end point instead.
            const Vec2 half = running ? from.lerp(to, 0.5f) : to;
            EXPECT_NEAR(hand->getPosition().x, half.x, 1e-3) << round;
            EXPECT_NEAR(hand->getPosition().y, half.y, 1e-3) << round;
            game.advance(1.0);  // at the end, faded out again
            EXPECT_EQ(hand->getPosition(), to) << round;
            EXPECT_EQ(hand->getOpacity(), 0) << round;
        }
        // Hiding must also end the endless glide, which would otherwise never run out.
        hints->HideHint();
        EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    }
}

// ---- Particle bursts -----------------------------------------------------------------------

TEST_F(Feedback, BurstsShowTheirParticlesAndSoundAfterTheirDelay) {
    struct Case {
        const char* name;
        bool levelComplete;
        float delay;
        // A delay of 0.2 s is 12 frames at 60 a second, so 11 pass with nothing shown and the
        // burst comes on the 12th. Likewise 1 s gives 59, and 0.001 s is already over on the first
        // frame.
        int framesBefore;  // frames that pass before the burst
        const char* plist;
        const char* sound;
        int z;
        Vec2 at;
        const char* firstLine;
        const char* lastLine;
    };
    const Case cases[] = {
        {"event at once",
         false,
         0.001f,
         0,
         "eventPartical1.plist",
         "particle 1.mp3",
         10000,
         {250, 320},
         "Event Particle Start",
         "Event Particle End"},
        {"event later",
         false,
         0.2f,
         11,
         "eventPartical1.plist",
         "particle 1.mp3",
         10000,
         {250, 320},
         "Event Particle Start",
         "Event Particle End"},
        {"level complete: top centre whatever the position",
         true,
         1.0f,
         59,
         "PhaseCompleteParticle.plist",
         "Level Complete particle.mp3",
         9990,
         {512, 768},
         "Level Complete Particle Start",
         "Level Complete Particle End"},
    };
    for (const Case& c : cases) {
        // A new owner for each case starts with no children, although the bursts of earlier cases
        // are still in the scene.
        ParticleSetup* particles = add(ParticleSetup::create());
        // Two cases share the same sound and log lines, so records left from the first would
        // satisfy the second too early.
        game.audio().clearCalls();
        game.log().clear();
        particles->ResetParticle(c.levelComplete, {250, 320}, c.delay);
        game.frames(c.framesBefore);
        EXPECT_EQ(particles->getChildrenCount(), 0u) << c.name;
        EXPECT_FALSE(game.audio().wasEffectPlayed(c.sound)) << c.name;
        game.frames(1);
        ASSERT_EQ(particles->getChildrenCount(), 1u) << c.name;
        auto* system = dynamic_cast<engine::ParticleSystem*>(particles->getChildren()[0].get());
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->getPosition(), c.at) << c.name;
        EXPECT_EQ(system->getLocalZOrder(), c.z) << c.name;
        EXPECT_EQ(scaleOf(system), Vec2(currentFitFactors().fx, currentFitFactors().fy));
        EXPECT_TRUE(game.audio().wasEffectPlayed(c.sound, false)) << c.name;
        EXPECT_TRUE(game.log().has(c.firstLine)) << c.name;
        // The end line is already there on the frame the burst appears: it does not wait for the
        // particles to finish.
        EXPECT_TRUE(game.log().has(c.lastLine)) << c.name;
        game.advance(5);  // long after it stopped emitting, the system stays
        EXPECT_EQ(particles->getChildrenCount(), 1u) << c.name;
    }
}

TEST_F(Feedback, ABurstAskedForWhileAnotherIsPendingShowsToo) {
    ParticleSetup* particles = add(ParticleSetup::create());
    game.audio().clearCalls();
    particles->ResetParticle(false, {10, 10}, 0.1f);
    // The second request comes while the first still waits, and must neither replace nor restart
    // it. The event burst is due at 0.1 s and the level burst at 0.2 s.
    particles->ResetParticle(true, {}, 0.2f);
    game.advance(0.1);
    EXPECT_EQ(game.audio().effectPlays("particle 1.mp3").size(), 1u);
    EXPECT_FALSE(game.audio().wasEffectPlayed("Level Complete particle.mp3"));
    game.advance(0.1);
    EXPECT_EQ(game.audio().effectPlays("Level Complete particle.mp3").size(), 1u);
    ASSERT_EQ(particles->getChildrenCount(), 2u);
    for (const auto& burst : particles->getChildren()) {
        // Picks out the event burst by its z order, so the check does not rest on the order of the
        // children.
        if (burst->getLocalZOrder() == ParticleSetup::kEventZ) {
            EXPECT_EQ(burst->getPosition(), Vec2(10, 10));
        }
    }
}

TEST_F(Feedback, ABurstWaitsWhileTheDirectorIsPaused) {
    ParticleSetup* particles = add(ParticleSetup::create());
    particles->ResetParticle(false, {10, 10}, 0.5f);
    game.director().pause();
    // Four times the delay passes while paused, yet none of it may count towards the burst.
    game.advance(2);
    EXPECT_EQ(particles->getChildrenCount(), 0u);
    game.director().resume();
    game.advance(0.5);
    EXPECT_EQ(particles->getChildrenCount(), 1u);
}

}  // namespace
