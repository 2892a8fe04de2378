// The beach scene's tap rules, tested in order on every touch; several may act on one touch,
// each seeing what the rules before it changed.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/outdoor/Phase2_beachView.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"

using namespace engine;
using namespace beach;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kCloudSound = "cloud tap.mp3";
constexpr const char* kCrabSound = "insact tap.mp3";
constexpr const char* kTreeSound = "tree tap.mp3";

// The tree shake's timings.
constexpr float kCoconutSwap = 0.4f;
constexpr float kTrunkSquash = 0.2f, kTrunkSquashY = 0.8f;
constexpr float kFallStarts = 1, kFallingFor = 3.2f;
constexpr float kCoconutDrop = 0.6f, kCoconutDropBy = 180;  // of fy
constexpr float kCoconutRoll = 0.2f, kCoconutRollX = 300, kCoconutRollY = 10;
constexpr float kCoconutRest = 2.4f;
constexpr float kShakeOver = 5.2f;
constexpr float kMonkeyWalk = 1, kMonkeyDazed = 3, kMonkeyFade = 0.2f;

}  // namespace

bool Phase2_beachView::onTouchesBegan(Touch*, Event*) {
    tapWakeUp();
    for (int i = 0; i < kCloudCount; ++i)
        tapCloud(i);
    tapUmbrella();
    tapCrab();
    tapFood(melon);
    tapFood(juice);
    tapGoSwim();
    tapSwimOver();
    tapFrontToSwim();
    tapGoToChair();
    tapOutOfWater();
    tapTree();
    return true;
}

// Rule 1: any touch brings the cats back from their sadness and starts the quiet count again.
bool Phase2_beachView::tapWakeUp() {
    const bool wasSad = idleSad;
    if (idleSad) {
        idleSad = false;
        seatedCat->setAnimation(kTrack, "Sit_Idle_EB", false);
        swimmingCat->setAnimation(kTrack, "Swim_idle", false);
        flow::every(*this, kCatIdealAnimation, 1);
        flow::every(*this, kCatSwimgIdealAnimation, 1);
    }
    idleCounter = 0;
    return wasSad;
}

// Rule 2: a cloud is taken; it follows the finger sideways until the touch ends.
bool Phase2_beachView::tapCloud(int i) {
    Sprite* cloud = clouds[i];
    if (!hit(cloud)) return false;
    if (cloud->isVisible()) getSettingPanal()->hideSettingPanal();
    playSound(kCloudSound);
    hintHand->stopAllActions();
    hintHand->setOpacity(0);
    cloud->setTag(kTagHeld);
    return true;
}

// Rule 3: the umbrella's pictures cycle 1, 2, 3, 4, 1, ...
bool Phase2_beachView::tapUmbrella() {
    const Rect box{kUmbrellaBoxX * fx(), kUmbrellaBoxY * fy(), kUmbrellaBoxW * fx(),
                   kUmbrellaBoxH * fy()};
    if (!box.contains(touchPoint)) return false;
    playSound(kTapSound);
    ++umbrellaIndex;
    umbrella->setTexture(getFormatedString(kUmbrellaImage, umbrellaIndex));
    if (umbrellaIndex == kUmbrellaImages) umbrellaIndex = 0;
    return true;
}

// Rule 4: the crab runs to its next waypoint, then patrols again.
bool Phase2_beachView::tapCrab() {
    if (!hit(crab)) return false;
    playSound(kCrabSound);
    flow::cancel(*this, kCarbIdealExpration);
    crab->stopAllActions();
    crab->runAction(MoveTo::create(kCrabRun, spot(kCrabWaypoints[crabIndex])));
    crab->setAnimation(kTrack, "Walk", true);
    flow::restartOnce(*this, kCarbMoveAnimation, 4);
    crabIndex = (crabIndex + 1) % static_cast<int>(kCrabWaypoints.size());
    flow::every(*this, kCarbIdealExpration, 1, kCrabRun);
    return true;
}

// Rule 5: a food is taken, unless it is unavailable.
bool Phase2_beachView::tapFood(Sprite* food) {
    if (!hit(food) || food->getTag() == kTagEaten) return false;
    getSettingPanal()->hideSettingPanal();
    playSound(kTapSound);
    food->setTag(kTagHeld);
    return true;
}

// Rule 6: from the chair to the tub, by the tub (when no food is away) or the swim bubble.
bool Phase2_beachView::tapGoSwim() {
    const bool byTub = hit(tub) && tub->getTag() == kTagHeld && melon->getTag() != kTagEaten &&
                       juice->getTag() != kTagEaten;
    if (!byTub && !hit(bubble2)) return false;
    playSound(kTapSound);
    for (Sprite* food : {melon, juice}) {
        food->setTag(kTagEaten);
        food->setScale(0);
    }
    tub->setTag(kTagFree);
    flow::cancel(*this, kShowPopUp2);
    bubble2->setScale(0);

    seatedCat->setVisible(false);
    walkingCat->setVisible(true);
    walkingCat->runAction(Sequence::create(MoveTo::create(kWalkLeg, spot(kFrontCatAt)),
                                           MoveTo::create(kWalkLeg, spot(kSwimmingCatAt))));
    // The walk already under way keeps its length and direction from here.
    walkingCat->setPosition({kSwimWalkRestartX, kSwimWalkRestartY});
    for (const char* walk : {"Walk", "Walk_EB", "Walk"})
        walkingCat->addAnimation(kTrack, walk, false);
    flow::once(*this, kCatSwimingAnimation, 2 * kWalkLeg);
    return true;
}

// Rule 7: the swim is over; the cat comes out to stand in front.
bool Phase2_beachView::tapSwimOver() {
    if (!(hit(tub) && tub->getTag() == kTagEaten)) return false;
    playSound(kTapSound);
    tub->setVisible(true);
    tub->setTag(kTagFree);
    // Out of the water the swim's loop ends, so a puzzle visit does not bring it back.
    AudioEngine::instance().stopEffect(swimSoundBeach);
    isSwimStartBeach = false;
    walkingCat->runAction(MoveTo::create(kWalkLeg, spot(kFrontCatAt)));
    setWalkerFacing(-1);
    swimmingCat->setVisible(false);
    walkingCat->setVisible(true);
    walkingCat->addAnimation(kTrack, "Walk_EB", false);
    walkingCat->addAnimation(kTrack, "Walk", false);
    flow::once(*this, kSiteCat, kWalkLeg);
    return true;
}

// Rule 8: from the front back into the tub.
bool Phase2_beachView::tapFrontToSwim() {
    if (!(hit(tub) && tub->getTag() == kTagInFront)) return false;
    playSound(kTapSound);
    chair->setTag(kTagFree);
    tub->setTag(kTagFree);
    setWalkerFacing(1);
    walkingCat->runAction(MoveTo::create(kWalkLeg, spot(kSwimmingCatAt)));
    flow::cancel(*this, kShowPopUp1);
    bubble1->setScale(0);
    frontCat->setVisible(false);
    showDrops(false);
    walkingCat->setVisible(true);
    walkingCat->clearTracks();
    walkingCat->addAnimation(kTrack, "Walk", false);
    walkingCat->addAnimation(kTrack, "Walk", false);
    flow::once(*this, kCatSwimingAnimation, kWalkLeg);
    return true;
}

// Rule 9: from the front to the chair, by the chair or the chair bubble.
bool Phase2_beachView::tapGoToChair() {
    if (!((hit(chair) && chair->getTag() == kTagHeld) || hit(bubble1))) return false;
    playSound(kTapSound);
    chair->setTag(kTagFree);
    tub->setTag(kTagFree);
    walkingCat->runAction(MoveTo::create(kWalkLeg, spot(kToChairAt)));
    walkingCat->setVisible(true);
    flow::cancel(*this, kShowPopUp1);
    bubble1->setScale(0);
    frontCat->setVisible(false);
    showDrops(false);
    walkingCat->addAnimation(kTrack, "Walk", false);
    walkingCat->addAnimation(kTrack, "Walk_EB", false);
    flow::once(*this, kSetCatInChair, kWalkLeg);
    return true;
}

// Rule 10: the chair called while the cat swims: it climbs out and walks to the chair.
bool Phase2_beachView::tapOutOfWater() {
    if (!(hit(chair) && chair->getTag() == kTagEaten)) return false;
    playSound(kTapSound);
    tub->stopAllActions();
    chair->setTag(kTagFree);
    tub->setTag(kTagFree);
    climbOut();
    flow::once(*this, kCatMoveToChair, kClimbOut);
    setWalkerFacing(-1);
    flow::once(*this, kSetCatInChair, kClimbOut + 2 * kWalkLeg);
    return true;
}

// Rule 11: the tree shakes; its coconut falls and the monkey walks under it.
bool Phase2_beachView::tapTree() {
    if (!(hit(coconut) && coconut->getTag() == kTagCanShake)) return false;
    hangingCoconut->runAction(Sequence::create(DelayTime::create(kCoconutSwap), Hide::create(),
                                               DelayTime::create(kShakeOver - kCoconutSwap),
                                               Show::create()));
    coconut->runAction(Sequence::create(DelayTime::create(kCoconutSwap), Show::create()));
    trunk->runAction(Sequence::create(
        EaseBackInOut::create(ScaleTo::create(kTrunkSquash, fx(), kTrunkSquashY * fy())),
        ScaleTo::create(kTrunkSquash, fx(), fy())));
    playSound(kTreeSound);

    coconut->runAction(
        Sequence::create(DelayTime::create(kFallStarts), ZorderChange::create(kCoconutFallingZ),
                         DelayTime::create(kFallingFor), ZorderChange::create(kCoconutZ)));
    monkey->addAnimation(kTrack, "animation2", false);
    monkey->runAction(Sequence::create(
        MoveTo::create(kMonkeyWalk, spot(kMonkeyUnderTree)), DelayTime::create(kMonkeyDazed),
        FadeOut::create(kMonkeyFade), Place::create(spot(kMonkeyAt)), FadeIn::create(0)));
    coconut->runAction(Sequence::create(
        DelayTime::create(kFallStarts), MoveBy::create(kCoconutDrop, {0, -kCoconutDropBy * fy()}),
        MoveBy::create(kCoconutRoll, {-kCoconutRollX * fx(), -kCoconutRollY * fy()}),
        DelayTime::create(kCoconutRest), Place::create(spot(kCoconutAt)), Hide::create()));
    runAction(Sequence::create(
        DelayTime::create(2), SoundAction::create("coconut fall on head.mp3", 0.34f, 0),
        DelayTime::create(0.5f), SoundAction::create("monkey giddy.mp3", 1.04f, 0),
        SoundAction::create("monkey fall.mp3", 0.63f, 0)));
    coconut->setTag(kTagFree);
    coconut->runAction(
        Sequence::create(DelayTime::create(kShakeOver), TagChange::create(kTagCanShake)));
    return true;
}
