// The water cycle's play: the step machine and the touches that move it on.
//
//   step  waits for
//   0     lines 1 and 2                       6   a drag of the umbrella onto the target
//   1     a tap on the sun                    7   the rain, lines 8 and 9
//   2     lines 3 to 5                        8   wiping at least 5 drops away
//   3     three swipes up from the river      9   twentyOneStep
//   4     the storm, lines 6 and 7            10  line 10
//   5     a tap on the umbrella               11  tapping the 18 clouds away
#include <span>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/flow/Picking.h"
#include "game/lessons/Water_Cycle_View.h"
#include "game/lessons/Water_Cycle_ViewFrames.h"
#include "game/lessons/Water_Cycle_ViewTimers.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace water;
using namespace water::timers;

namespace {

using W = Water_Cycle_View;

/// The steps: what each waits for, the rule that answers a touch begun in it, the step after.
/// Steps without a rule move on by themselves (lines, timers) or by moves and lifts.
constexpr flow::StageRow<W, Step> kSteps[] = {
    {Step::kIntro, "lines 1 and 2", nullptr, Step::kTapSun},
    {Step::kTapSun, "a tap on the sun", &W::beganSun, Step::kSunShines},
    {Step::kSunShines, "lines 3 to 5", nullptr, Step::kSwipe},
    {Step::kSwipe, "three swipes up from the river", nullptr, Step::kStorm},
    {Step::kStorm, "the storm and lines 6 and 7", nullptr, Step::kTapUmbrella},
    {Step::kTapUmbrella, "a tap on the umbrella", &W::beganUmbrella, Step::kDragUmbrella},
    {Step::kDragUmbrella, "the umbrella dragged onto the duck", nullptr, Step::kRain},
    {Step::kRain, "the rain, lines 8 and 9", nullptr, Step::kWipe},
    {Step::kWipe, "at least five drops wiped away", &W::beganWipe, Step::kWiped},
    {Step::kWiped, "twentyOneStep", nullptr, Step::kClouds},
    {Step::kClouds, "line 10", nullptr, Step::kTapClouds},
    {Step::kTapClouds, "the 18 clouds tapped away", &W::beganCloud, Step::kTapClouds},
};

}  // namespace

// ---- Touches --------------------------------------------------------------------------------

bool Water_Cycle_View::onTouchesBegan(Touch*, Event*) {
    // The starting height is kept so endSwipe can measure the rise on lifting. Any touch also
    // cheers the painter up and halts the no-touch count until the finger is lifted.
    touchStartY = touchPoint.y;
    isSad = false;
    noTouchSeconds.reset();
    flow::cancel(*this, kNoTouch);
    if (step == Step::kSwipe && flow::contains(river, touchPoint)) riverTouched = true;
    // The results of the frog and painter checks are ignored on purpose of the flow: one touch can
    // make a frog duck and still be offered to the current step and to the painter.
    tapFrog();
    flow::beganInStage(*this, step, kSteps);
    tapCharacter();
    return true;
}

void Water_Cycle_View::onTouchesMoved(Touch*, Event*) {
    // carryUmbrella may advance the step to kRain when the umbrella reaches its target, so the
    // step is compared afresh for the wipe and again when the finger is lifted.
    if (step == Step::kDragUmbrella) carryUmbrella();
    if (step == Step::kWipe) wipe(true);
}

void Water_Cycle_View::onTouchesEnded(Touch*, Event*) {
    startMoodTimer();
    endSwipe();
    if (step == Step::kWipe) endWipe();
    if (step == Step::kDragUmbrella) letGoOfUmbrella();
    // The count reaches kBunchClouds on a touch, but the ending waits for the finger to lift.
    // endClouds sets the count back to 0, so the next lift does not run it again.
    if (tappedClouds == kBunchClouds) endClouds();
}

// ---- The sun ----------------------------------------------------------------------------------

void Water_Cycle_View::sunEnable() {
    step.enter(Step::kTapSun);
}

bool Water_Cycle_View::beganSun() {
    if (!flow::contains(sun, touchPoint)) return false;
    const float m = mean();
    // Any endless pulse on the sun must end before the press animation, or both would set its
    // scale at once. stopReminder below likewise ends the idle count, since the tap being waited
    // for has come.
    sun->stopAllActions();
    setTouchOff();
    playEffectOnce(kSunTapSound);
    flow::advance(step, kSteps);
    stopReminder();
    sun->runAction(Sequence::create(ScaleTo::create(kSunPressStep, kSunPress * m),
                                    ScaleTo::create(kSunPressStep, m)));
    lines.say(3, flow::after(kLine3AfterSun));
    // The two actions run side by side: the rays grow once to full size while turning without end.
    // Joined in a sequence, the turning would start only after the growing was over.
    sunRays->runAction(ScaleTo::create(kRaysGrow, m));
    sunRays->runAction(RepeatForever::create(RotateBy::create(kRaysTurn, 360)));
    if (auto vapour = ParticleSystem::create(kEvaporation)) {
        vapour->setScale(fit.fx, fit.fy);
        vapour->setPosition(at(kEvaporationAt));
        addChild(vapour, kEvaporationZ);
        evaporation = vapour.get();
    }
    // Puffs of vapour over the river, each at its own pace (2 to 6 s, drawn once).
    for (int i = 0; i < kSmallClouds; ++i) {
        Sprite* cloud = whiteClouds[static_cast<size_t>(i)];
        cloud->setOpacity(kSmallCloudOpacity);
        const float grow = 2 + static_cast<float>(Random::randomModulo(5));
        cloud->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(grow, kSmallCloudScale * m), ScaleTo::create(0.01f, 0))));
    }
    return true;
}

// ---- The swipes and the bunches -----------------------------------------------------------------

void Water_Cycle_View::endSwipe() {
    // A swipe counts only when it began on the river and ended at least kSwipeRise higher than it
    // started. Each one that counts forms one bunch, and riverTouched is then cleared so the next
    // swipe must begin on the river again.
    if (step == Step::kSwipe && riverTouched && touchPoint.y - touchStartY >= kSwipeRise) {
        const int b = nextBunch;
        // The opacity of a bunch's first cloud doubles as the record that the bunch is formed; the
        // check below reads it back. Changing that value elsewhere during this step would upset
        // the count.
        bunchWhite(kCloudsPerBunch * (b - 1))->setOpacity(kBunchFormed);
        // Runs 1, 2, 3 and back to 1: 1 % 3 + 1 is 2, and 3 % 3 + 1 is 1. The number of the bunch
        // now formed was copied to b beforehand because the calls below still need it.
        nextBunch = nextBunch % 3 + 1;
        stopReminder();
        if (b == 1) bunch1Clouds();
        if (b == 2) bunch2Clouds();
        if (b == 3) bunch3Clouds();
        riverTouched = false;
    }
    bool allFormed = true;
    for (int b = 0; b < 3; ++b)
        allFormed = allFormed && bunchWhite(kCloudsPerBunch * b)->getOpacity() == kBunchFormed;
    if (allFormed) {
        // This check runs on every lift, not just after a swipe. Giving the first cloud another
        // opacity makes allFormed false from the next lift on, so the storm is scheduled once.
        bunchWhite(0)->setOpacity(kStormScheduled);
        step.enter(Step::kStorm);
        flow::once(*this, kTwelveStep, kStormAfterBunches);
    }
}

void Water_Cycle_View::bunch1Clouds() {
    flyBunch(1);
}
void Water_Cycle_View::bunch2Clouds() {
    flyBunch(2);
}
void Water_Cycle_View::bunch3Clouds() {
    flyBunch(3);
}

void Water_Cycle_View::flyBunch(int b) {
    playEffectOnce(kBunchSound);
    const auto& targets = kBunchTargets[static_cast<size_t>(b - 1)];
    for (int j = 0; j < kCloudsPerBunch; ++j) {
        // Bunches count from 1 and clouds from 0 through all three bunches. With 18 clouds in
        // three bunches of six, bunch 2 covers indices 6 to 11, and j picks the matching target
        // within the bunch.
        Sprite* cloud = bunchWhite(kCloudsPerBunch * (b - 1) + j);
        const Point p = targets[static_cast<size_t>(j)];
        const Vec2 target{p.x * fit.fx - static_cast<float>(I5_Width), p.y * fit.fy};
        const float flight = b == 1 && j == 0 ? kFirstCloudFlight : kBunchFlight;
        cloud->runAction(MoveTo::create(flight, target));
        cloud->runAction(ScaleTo::create(kBunchFlight, mean()));
    }
}

// ---- The storm --------------------------------------------------------------------------------

void Water_Cycle_View::twelveStep() {
    // Each dark cloud is moved to where its white partner ended up before the two cross-fade, so
    // the cloud seems to darken in place. The white clouds are faded, not hidden, because
    // lightenStorm later raises their opacity again.
    for (int k = 0; k < kBunchClouds; ++k) {
        Sprite* dark = bunchDark(k);
        dark->setPosition(bunchWhite(k)->getPosition());
        dark->runAction(FadeIn::create(darkFadeSeconds(k)));
        bunchWhite(k)->runAction(FadeOut::create(whiteFadeSeconds(k)));
    }
    if (evaporation) evaporation->setVisible(false);
    sky->setTexture(kSkyStorm);
    stormShade->runAction(FadeIn::create(kStormShadeFade));
    flow::every(*this, kLightning, kLightningEvery);
    flow::once(*this, kCloseReminder, kStormCloseReminder);
    lines.say(6, flow::after(kStormLine));
    light->setOpacity(kLightStorm);
    // The thunder loops, so its id has to be kept: ninteenStep uses it to stop the sound together
    // with the rain.
    thunderSoundId = AudioEngine::instance().playEffect(kThunderSound, true, 1, 0, 1);
}

void Water_Cycle_View::thirteenStepRepeat() {
    const uint32_t k = Random::randomModulo(kBunchClouds);
    bunchDark(static_cast<int>(k))
        ->runAction(frameAnimation(kLightningFormat, kLightningFrames, kLightningFrameSeconds));
}

// ---- The umbrella -----------------------------------------------------------------------------

void Water_Cycle_View::pulseUmbrella() {
    const float m = mean();
    umbrella->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kUmbrellaPulseSeconds, kUmbrellaPulse * m),
                         ScaleTo::create(kUmbrellaPulseSeconds, m))));
}

void Water_Cycle_View::fifteenStepRepeat() {
    // The old actions are cleared before the new pulse starts, so a repeated call leaves one
    // endless pulse running and not several pulling at the same scale.
    umbrella->stopAllActions();
    pulseUmbrella();
    step.enter(Step::kTapUmbrella);
}

void Water_Cycle_View::runUmbrellaFrames(bool opening) {
    umbrella->runAction(opening
                            ? frameRun(kUmbrellaFormat, 1, kUmbrellaFrames, kUmbrellaFrameSeconds)
                            : frameRun(kUmbrellaFormat, kUmbrellaFrames, 1, kUmbrellaFrameSeconds));
}

bool Water_Cycle_View::beganUmbrella() {
    if (!flow::contains(umbrella, touchPoint)) return false;
    // Reminders stay silent while the umbrella is held; letGoOfUmbrella lifts the block if it is
    // released short of the target. The step advances at once, so the very next move of this touch
    // already carries the umbrella.
    blockReminder = true;
    playEffectOnce(kTapSound);
    flow::advance(step, kSteps);
    umbrella->stopAllActions();
    umbrella->setOpacity(kUmbrellaPicked);
    reorderChild(umbrella, kHeldUmbrellaZ);
    held.pick(Held::Umbrella, 0, umbrella, {}, flow::Home{.position = at(kUmbrellaHome)});
    return true;
}

void Water_Cycle_View::carryUmbrella() {
    // Opacity records how far the drag has come. The first move finds kUmbrellaPicked, plays the
    // opening once and sets kUmbrellaOpen; later moves skip this block and only follow the finger.
    if (umbrella->getOpacity() == kUmbrellaPicked) {
        playEffectOnce(kUmbrellaOpenSound);
        umbrella->setOpacity(kUmbrellaOpen);
        runUmbrellaFrames(true);
        umbrella->runAction(RotateTo::create(kUmbrellaTurn, 0));
    }
    held.follow(touchPoint);
    if (!flow::meets(umbrella, umbrellaTarget)) return;
    held.drop();
    playEffectOnce(kUmbrellaInHandSound);
    // Leaving kDragUmbrella here is what stops the coming lift from being taken as letting go.
    // held.drop comes earlier, so the hidden umbrella no longer follows the finger while it
    // travels to the hand.
    flow::advance(step, kSteps);
    stopReminder();
    // From now until twentyOneStep this flag makes random_Animation queue the rain pose and
    // idle_Animation return at once, so the painter does not blink the umbrella away.
    holdsUmbrella = true;
    painter->setAnimation(kTrack, kUmbrellaOpenPose, false);
    umbrella->setVisible(false);
    umbrella->runAction(MoveTo::create(kUmbrellaToHand, at(kUmbrellaInHand)));
    flow::once(*this, kSeventeenStep, kUmbrellaToHand);
}

// Reached when the finger lifts before the target was met. The step goes back to kTapUmbrella so
// the child can try again, and the opacity tells a mere tap from a real drag.
void Water_Cycle_View::letGoOfUmbrella() {
    step.enter(Step::kTapUmbrella);
    umbrella->stopAllActions();
    blockReminder = false;
    if (umbrella->getOpacity() != kUmbrellaOpen) {
        held.drop();  // only tapped: it stays where it is
        return;
    }
    // Touches are held off for kTouchBackAfterLetGo while the umbrella closes and flies home.
    // These actions are started after the stopAllActions above, which would otherwise cancel them.
    setTouchOff();
    flow::once(*this, kTouchOn, kTouchBackAfterLetGo);
    runUmbrellaFrames(false);
    held.sendHome(kUmbrellaHomeSeconds);
    pulseUmbrella();
}

void Water_Cycle_View::Set_Touch_On() {
    setTouchOn();
}

// ---- The rain ---------------------------------------------------------------------------------

void Water_Cycle_View::seventeenStep() {
    umbrella->stopAllActions();
    for (int k = 0; k < kBunchClouds; ++k)
        bunchDark(k)->stopAllActions();
    for (Sprite* puddle : puddles)
        puddle->runAction(ScaleTo::create(kPuddlesGrow, mean()));
    // Thoughts are barred from the start of the rain until endWipe, so a tap on the painter cannot
    // take the music channel from the lines spoken in between.
    blockThinking = true;
    if (auto shower = ParticleSystem::create(kRain)) {
        shower->setScale(fit.fx, fit.fy);
        shower->setPosition(at(kRainAt));
        addChild(shower, kRainZ);
        if (auto drop = TextureCache::instance().addImage(kDrop)) shower->setTexture(drop.get());
        rain = shower.get();
    }
    rainSoundId = playEffectOnce(kRainSound);
    for (int i = 0; i < kSmallClouds; ++i)
        whiteClouds[static_cast<size_t>(i)]->setVisible(false);
    // Touches stay off until eighteenStep, kDropsAfterRain later, which speaks the next line,
    // turns them on again and lets the drops grow, each after its own dropDelay.
    setTouchOff();
    flow::once(*this, kEighteenStep, kDropsAfterRain);
}

void Water_Cycle_View::eighteenStep() {
    Vocal_Text();
    setTouchOn();
    for (int i = 0; i < kDropCount; ++i)
        drops[static_cast<size_t>(i)]->runAction(
            Sequence::create(DelayTime::create(dropDelay(i)),
                             ScaleTo::create(kDropGrow, kDropScaleX * fit.fx, fit.fy)));
    frog_Anim();
}

void Water_Cycle_View::ninteenStep() {
    if (rain) rain->stopSystem();
    auto& audio = AudioEngine::instance();
    audio.stopEffect(rainSoundId);
    audio.stopEffect(thunderSoundId);
    Vocal_Text();
}

// Opens the wiping step and sets the shade to full opacity, so the fading done by lightenStorm
// starts from a known value wherever the earlier fade-in stood.
void Water_Cycle_View::twentyStep() {
    step.enter(Step::kWipe);
    stormShade->setOpacity(255);
}

// ---- The wipe ---------------------------------------------------------------------------------

void Water_Cycle_View::lightenStorm() {
    // Held at 0 and 255: an opacity that wrapped round would bring a cleared cloud back dark.
    for (int k = 0; k < kBunchClouds; ++k) {
        Sprite* dark = bunchDark(k);
        Sprite* white = bunchWhite(k);
        dark->setOpacity(stepOpacity(dark->getOpacity(), -kWipeStep));
        white->setOpacity(stepOpacity(white->getOpacity(), kWipeStep));
    }
    stormShade->setOpacity(stepOpacity(stormShade->getOpacity(), -kWipeStep));
}

bool Water_Cycle_View::beganWipe() {
    return wipe(false);
}

bool Water_Cycle_View::wipe(bool moved) {
    // The first dark cloud stands for the whole storm. Every touch or move in this step takes
    // kWipeStep off the dark until that cloud falls below kClearSky; from then on the day sky is
    // shown. This happens even when no drop is under the finger.
    if (bunchDark(0)->getOpacity() < kClearSky)
        sky->setTexture(kSkyDay);
    else
        lightenStorm();
    bool wiped = false;
    // The loop does not stop at the first hit, so overlapping drops under one finger are all wiped
    // and each adds to cleanedDrops. A wiped drop is parked at kParked as well as hidden, because
    // the hit test goes by position and could otherwise count it twice.
    for (size_t i = 0; i < drops.size(); ++i) {
        Sprite* drop = drops[i];
        if (!flow::contains(drop, touchPoint)) continue;
        // One wiping sound at a time: the flag goes up with the first drop and the kDropSound
        // timer is set for the length of the sound. Drops wiped in between are counted silently.
        if (!dropSoundBusy) {
            dropSoundBusy = true;
            runAction(SoundAction::create(kWipeSound, kWipeSoundSeconds, 0));
            flow::once(*this, kDropSound, kWipeSoundSeconds);
        }
        ++cleanedDrops;
        isDropCleaned[i] = true;
        drop->setVisible(false);
        drop->setPosition({kParked.x, kParked.y});
        if (moved) blockReminder = true;
        wiped = true;
    }
    return wiped;
}

void Water_Cycle_View::Reset_Rain_Drop_Sound() {
    dropSoundBusy = false;
}

void Water_Cycle_View::endWipe() {
    blockReminder = false;
    // cleanedDrops adds up over several touches. With 4 drops wiped the step stays open for
    // another try; at 5 the rest are cleared away below and the lesson moves on.
    if (cleanedDrops < kCleanedEnough) return;
    for (size_t i = 0; i < drops.size(); ++i) {
        isDropCleaned[i] = true;
        drops[i]->setVisible(false);
        drops[i]->setPosition({kParked.x, kParked.y});
    }
    painter->setAnimation(kTrack, kBlink, false);
    flow::advance(step, kSteps);
    stopReminder();
    blockThinking = false;
    Unschedule_Vocal_Rpeat();
    flow::once(*this, kTwentyOneStep, kCloudsAfterWipe);
}

void Water_Cycle_View::twentyOneStep() {
    step.enter(Step::kClouds);
    Vocal_Text();
    runUmbrellaFrames(false);
    umbrella->setVisible(true);
    umbrella->runAction(
        JumpTo::create(kUmbrellaJump, at(kUmbrellaHome), kUmbrellaJumpHeight * fit.fy, 1));
    // Must be cleared before idle_Animation, which returns without doing anything while the
    // umbrella is held.
    holdsUmbrella = false;
    idle_Animation();
    for (Sprite* frog : frogs)
        frog->setVisible(false);
}

// ---- The clouds and the flowers
// ------------------------------------------------------------------

bool Water_Cycle_View::beganCloud() {
    // The first cloud under the finger, in order 0..17; it leaves, so it counts once.
    const auto bunch = std::span(whiteClouds).subspan(kFirstBunchCloud, kBunchClouds);
    // k is the position within the 18 bunch clouds, not within whiteClouds, which is why it can be
    // passed straight to bunchWhite and bunchDark. Both partners are parked, so neither the faded
    // nor the visible one remains on the spot.
    const int k = flow::firstUnder(bunch, touchPoint);
    if (k < 0) return false;
    blockReminder = true;
    playEffectOnce(kCloudTapSound);
    ++tappedClouds;
    bunchWhite(k)->setPosition({kParked.x, kParked.y});
    bunchDark(k)->setPosition({kParked.x, kParked.y});
    return true;
}

void Water_Cycle_View::endClouds() {
    tappedClouds = 0;
    blockReminder = false;
    stopReminder();
    for (Sprite* flower : groundFlowers)
        flower->runAction(ScaleTo::create(1 + static_cast<float>(Random::randomMask(1)), mean()));
    for (Sprite* puddle : puddles)
        puddle->runAction(ScaleTo::create(kPuddlesDry, 0));
    Unschedule_Vocal_Rpeat();
    lines.say(11, flow::after(kLastLineAfterClouds));
}
