// The beach scene's drags and drops: clouds pushed together into rain and a rainbow, the melon
// and the juice carried to the cat's mouth, and the clean-ups that follow them.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/outdoor/Phase2_beachView.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ImageChange.h"

using namespace engine;
using namespace beach;

namespace {

// Moves whatever a tap has tagged kTagHeld with the finger and settles the result when the touch
// ends. Tags carry the state between the steps: a food that reaches the mouth turns from kTagHeld
// to kTagEaten in mid-drag, so the release leaves it alone and a delayed resateFood puts it back.
// A release merges clouds, then may start the rain, and only then clears the held tags. startRain
// makes the foods unavailable and schedules resetCloud, which ends the rain and allows the next
// one.
constexpr const char* kEatSound = "eating.mp3";
constexpr const char* kRainSound = "rain.mp3";
constexpr const char* kThunderSound = "thunder Lightning.mp3";
constexpr float kResateAfterEating = 0.9f, kResateAfterDrinking = 0.5f;
constexpr float kIdleAgainAfter = 1;
constexpr float kPopUpDelay = 0.5f;
constexpr float kLightningIn = 1, kLightningFlick = 0.1f;
constexpr float kCatMoveToChair2After = 1, kCatMoveToCloudeAfter = 2;

}  // namespace

// ---- Dragging -------------------------------------------------------------------------------

void Phase2_beachView::onTouchesMoved(Touch*, Event*) {
    // Only x follows the finger, so a cloud keeps its height. Overlapping clouds can be held by
    // one touch, and then they all move.
    for (Sprite* cloud : clouds)
        if (cloud->getTag() == kTagHeld) cloud->setPositionX(touchPoint.x);
    if (melon->getTag() == kTagHeld) dragMelon();
    if (juice->getTag() == kTagHeld) dragJuice();
}

// True once the food's box meets the mouth's box. The box's base height is used unscaled; only the
// offset below it is fitted to the screen.
bool Phase2_beachView::atMouth(const Sprite* food) const {
    const Rect mouth{kMouthX * fx(), kMouthY - kMouthDown * fy(), kMouthSide * fx(),
                     kMouthSide * fy()};
    return flow::meets(food, mouth);
}

// Runs on every move while the melon is held. Past the mouth test it runs once per drag, because
// the kTagEaten set below stops onTouchesMoved from calling it again.
void Phase2_beachView::dragMelon() {
    melon->setLocalZOrder(kCarriedZ);
    melon->setPosition(touchPoint + Vec2{0, kMelonAboveFinger * fy()});
    if (!atMouth(melon)) return;
    crumbs->resetSystem();
    playSound(kEatSound);
    // The repeating idle has to stop first, or it could cut into the eating animation; it is
    // started again at the end of this method.
    flow::cancel(*this, kCatIdealAnimation);
    seatedCat->clearTracks();
    seatedCat->setAnimation(kTrack, "Sit_Eat_EB", false);
    flow::cancel(*this, kShowPopUp2);
    bubble2->setScale(0);
    melon->setTag(kTagEaten);
    // Overrides the finger position set above, so the rise starts from the same spot however the
    // melon reached the mouth.
    melon->setPosition(spot(kMelonEatenAt));
    melon->runAction(MoveBy::create(kMelonRiseSeconds, {0, kMelonRise * fy()}));
    std::vector<Ptr<FiniteTimeAction>> bites;
    for (int i = 2; i <= kMelonFrames; ++i)
        bites.push_back(ImageChange::create(getFormatedString(kMelonFrame, i), kMelonFrameSeconds));
    melon->runAction(Sequence::create(bites));
    // resateFood undoes the new position and picture 0.9 s from now; a restart keeps one pending
    // call when the other food was taken just before.
    flow::restartOnce(*this, kResateFood, kResateAfterEating);
    flow::every(*this, kCatIdealAnimation, 1, kIdleAgainAfter);
}

void Phase2_beachView::dragJuice() {
    juice->setLocalZOrder(kCarriedZ);
    juice->setPosition(touchPoint + Vec2{0, kJuiceAboveFinger * fy()});
    if (!atMouth(juice)) return;
    runAction(SoundAction::create("sip sound.mp3", 0.6f, 0));
    flow::cancel(*this, kShowPopUp2);
    bubble2->setScale(0);
    flow::cancel(*this, kCatIdealAnimation);
    seatedCat->clearTracks();
    seatedCat->setAnimation(kTrack, "Sit_Eat_EB", false);
    juice->setTag(kTagEaten);
    juice->setPosition(spot(kJuiceDrunkAt));
    runAction(Sequence::create(
        DelayTime::create(2), SoundAction::create("coconut fall.mp3", 0.34f, 0),
        DelayTime::create(0.3f), SoundAction::create("coconut fall on head.mp3", 0.4f, 0),
        SoundAction::create("monkey giddy.mp3", 1.1f, 0),
        SoundAction::create("monkey fall.mp3", 0.63f, 0)));
    flow::restartOnce(*this, kResateFood, kResateAfterDrinking);
    flow::every(*this, kCatIdealAnimation, 1, kIdleAgainAfter);
}

// ---- Dropping -------------------------------------------------------------------------------

void Phase2_beachView::onTouchesEnded(Touch*, Event*) {
    getSettingPanal()->showSettingPanal();
    // Must come before the tags are cleared below, since a merge needs a held cloud. Coming before
    // the rain test also lets the merge that hides the second cloud start the rain on the same
    // release.
    mergeClouds();
    if (!clouds[0]->isVisible() && !clouds[1]->isVisible() && rainCloud->getTag() == kTagCanRain &&
        walkerIdle())
        startRain();
    for (Sprite* cloud : clouds)
        cloud->setTag(kTagFree);
    sendFoodHome(melon, kMelon);
    sendFoodHome(juice, kJuice);
}

// Lets a food dropped short of the mouth glide home. An eaten one no longer has kTagHeld and is
// left to resateFood.
void Phase2_beachView::sendFoodHome(Sprite* food, const Prop& home) {
    if (food->getTag() != kTagHeld) return;
    food->runAction(MoveTo::create(kFoodHomeSeconds, spot(home.at)));
    food->setTag(kTagFree);
}

// Two clouds pushed together make one bigger cloud; the one left is always cloud 2 or 3, and
// in the end cloud 3. Not while the cat walks between places.
void Phase2_beachView::mergeClouds() {
    struct Merge {
        int a, b, hides, grows;
    };
    // Indices count from 0, so index 2 is cloud 3. Example: cloud 0 dropped on cloud 1 hides 0 and
    // enlarges 1; dropping 1 on 2 later hides 1 and enlarges 2, and with 0 and 1 both hidden the
    // rain can start.
    static constexpr Merge kMerges[] = {{0, 1, 0, 1}, {0, 2, 0, 2}, {2, 1, 1, 2}};
    for (const Merge& merge : kMerges) {
        if (!walkerIdle()) return;
        Sprite* a = clouds[merge.a];
        Sprite* b = clouds[merge.b];
        if (a->getTag() != kTagHeld && b->getTag() != kTagHeld) continue;
        if (!flow::meets(a, b)) continue;
        clouds[merge.hides]->setVisible(false);
        // The scale is set, not multiplied, so repeated merges do not make a cloud grow further.
        clouds[merge.grows]->setScale(kMergedScale * m());
    }
}

void Phase2_beachView::startRain() {
    auto& audio = AudioEngine::instance();
    sun->setOpacity(kDimmed);
    sunRays->setOpacity(kDimmed);
    // Has to precede the sounds below, or it would silence them as well.
    audio.stopAllEffects();
    if (!rainLineSaid) {
        rainLineSaid = true;
        playSound(kRainingLine);
    }
    // The ids are kept so that resetCloud can stop just these two effects.
    rainSoundBeach = audio.playEffect(kRainSound);
    lightingSoundBeach = audio.playEffect(kThunderSound);
    isRainStartBeach = true;

    // Without kTagCanRain a release during the rain cannot start it again; resetCloud gives the
    // tag back.
    rainCloud->setTag(kTagFree);
    clouds[2]->setVisible(false);
    rainCloud->setPosition(clouds[2]->getPosition());
    rainCloud->setVisible(true);
    // tapFood refuses a food with this tag, and tapGoSwim then refuses the tub, so neither works
    // while it rains.
    melon->setTag(kTagEaten);
    juice->setTag(kTagEaten);
    std::vector<Ptr<FiniteTimeAction>> legs;
    for (const Spot& s : kRainPath)
        legs.push_back(MoveTo::create(kRainLeg, spot(s)));
    rainCloud->runAction(Sequence::create(legs));
    // Each bolt needs its own sequence. It brightens for 1 s and flickers out, in and out at 0.1 s
    // each, ending transparent after 1.3 s.
    for (Sprite* bolt : lightning)
        bolt->runAction(
            Sequence::create(FadeIn::create(kLightningIn), FadeOut::create(kLightningFlick),
                             FadeIn::create(kLightningFlick), FadeOut::create(kLightningFlick)));
    flow::restartOnce(*this, kResetCloud, kRainLasts);

    // resetCloud does not touch the rainbow, so one left from an earlier rain is stopped here
    // before the new fill begins.
    rainbow->stopAllActions();
    rainbow->runAction(Sequence::create(
        DelayTime::create(kRainbowWait), ProgressFromTo::create(kRainbowFill, 0, 100),
        DelayTime::create(kRainbowShown), ProgressFromTo::create(kRainbowFill, 100, 0)));
    runAction(Sequence::create(DelayTime::create(kRainbowWait),
                               SoundAction::create(kRainbowSound, kRainbowSoundLength, 0)));

    if (seatedCat->isVisible()) {
        flashRain(seatedRain);
        flow::cancel(*this, kShowPopUp2);
        bubble2->setScale(0);
        // tapGoSwim accepts the tub only with kTagHeld, which here means that it answers, not that
        // it is dragged.
        tub->setTag(kTagFree);
        flow::cancel(*this, kCatIdealAnimation);
        seatedCat->clearTracks();
        seatedCat->addAnimation(kTrack, "Sit_Sad", false);
    }
    if (swimmingCat->isVisible()) {
        // Leaving the water by tub or chair needs kTagEaten on them; clearing both keeps a tap
        // from starting a second walk while the cat climbs out.
        tub->setTag(kTagFree);
        chair->setTag(kTagFree);
        flashRain(swimRain);
        climbOut();
        setWalkerFacing(-1);
        flow::once(*this, kCatMoveToCloude, kCatMoveToCloudeAfter);
    }
    if (frontCat->isVisible()) {
        chair->setTag(kTagFree);
        tub->setTag(kTagFree);
        flow::once(*this, kCatMoveToChair2, kCatMoveToChair2After);
    }
}

// ---- Clean-ups ------------------------------------------------------------------------------

void Phase2_beachView::resateFood() {
    flow::once(*this, kShowPopUp2, kPopUpDelay);
    melon->setPosition(spot(kMelon.at));
    melon->setTexture(kMelon.file);
    juice->setPosition(spot(kJuice.at));
    juice->setTexture(kJuiceEmpty);
    // Eaten is over: back at home the foods can be taken again (and the tub answers again),
    // unless the rain or a walk away from the chair keeps them unavailable meanwhile.
    if (seatedCat->isVisible() && !isRainStartBeach) {
        melon->setTag(kTagFree);
        juice->setTag(kTagFree);
    }
}

// Undoes startRain and the merges before it, whichever place the cat is in.
void Phase2_beachView::resetCloud() {
    sun->setOpacity(255);
    sunRays->setOpacity(255);
    sparkles->resetSystem();
    auto& audio = AudioEngine::instance();
    audio.stopEffect(rainSoundBeach);
    audio.stopEffect(lightingSoundBeach);
    isRainStartBeach = false;

    if (seatedCat->isVisible()) {
        flow::once(*this, kShowPopUp2, kPopUpDelay);
        // Lets the tub answer tapGoSwim again, now that the cat is in the chair and the rain is
        // over.
        tub->setTag(kTagHeld);
        flow::every(*this, kCatIdealAnimation, 1);
    }
    rainCloud->stopAllActions();
    rainCloud->setVisible(false);
    rainCloud->setTag(kTagCanRain);
    for (int i = 0; i < kCloudCount; ++i) {
        Sprite* cloud = clouds[i];
        // Old movement must end before the cloud is put home, or it would carry it off again;
        // startCloudDrift at the end then begins from the home places.
        cloud->stopAllActions();
        cloud->setPosition(spot(kClouds[i].at));
        cloud->setVisible(true);
        cloud->setScale(m());
    }
    for (Sprite* bolt : lightning) {
        bolt->stopAllActions();
        bolt->setOpacity(0);
    }
    melon->setTag(kTagFree);
    juice->setTag(kTagFree);
    startCloudDrift();
}
