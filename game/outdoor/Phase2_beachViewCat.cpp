// The beach scene's living things: the cat between its chair, the tub and the front of the
// beach, its idle and sad moods, the crab, the bird and the hint hand.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_beachView.h"
#include "game/toolkit/ActionSteps.h"

using namespace engine;
using namespace beach;

namespace {

constexpr const char* kCatSound = "cat.mp3";
constexpr const char* kSwimSound = "swim.mp3";
constexpr const char* kBirdSound = "Bird.mp3";
constexpr float kBirdSoundLength = 0.81f;
constexpr float kPopUpDelay = 0.5f;
constexpr float kHintFade = 0.2f, kHintSlide = 2, kHintRest = 1;

const char* pick(const std::array<const char*, 8>& names) {
    return names[Random::randomModulo(static_cast<uint32_t>(names.size()))];
}

const char* eitherOf(const char* a, const char* b) {
    return Random::randomModulo(2) ? a : b;
}

// The idles are asked for every second and most last longer: with one already waiting behind
// the idle that plays, the character has its next one, and queueing more would only make its
// queue grow for as long as the scene stays open. The choice is drawn either way, so the
// random numbers the rest of the scene draws stay the same.
void queueIdle(SkeletonNode* node, const char* name, bool loop) {
    if (node->getQueuedCount(kTrack) == 0) node->addAnimation(kTrack, name, loop);
}

}  // namespace

// ---- Moods ----------------------------------------------------------------------------------

void Phase2_beachView::catIdealAnimation() {
    const uint32_t choice = Random::randomModulo(static_cast<uint32_t>(kSeatedIdle.size()));
    queueIdle(seatedCat, kSeatedIdle[choice], false);
    // The cat's voice at most once in ten seconds.
    if (choice == kSeatedIdleWithSound && !catSoundBusy) {
        catSoundBusy = true;
        playSound(kCatSound);
        flow::once(*this, kStatCatSound, kCatSoundLock);
    }
}

void Phase2_beachView::StatCatSound() {
    catSoundBusy = false;
}

void Phase2_beachView::catSwimgIdealAnimation() {
    queueIdle(swimmingCat, pick(kSwimIdle), false);
}

void Phase2_beachView::catFrountAnimation() {
    queueIdle(frontCat, pick(kFrontIdle), false);
}

void Phase2_beachView::catSadAnimation() {
    frontCat->addAnimation(kTrack, eitherOf("Sad_EB", "Sad"), false);
    swimmingCat->addAnimation(kTrack, eitherOf("Swim_Sad_EB", "Swim_Sad"), false);
    seatedCat->addAnimation(kTrack, eitherOf("Sit_Sad_EB", "Sit_Sad"), false);
}

void Phase2_beachView::checkForIdeal() {
    if (++idleCounter != kQuietTicksForSad) return;
    idleSad = true;
    flow::cancel(*this, kCatIdealAnimation);
    flow::cancel(*this, kCatSwimgIdealAnimation);
    seatedCat->setAnimation(kTrack, "Sit_Sad", true);
    swimmingCat->setAnimation(kTrack, "Swim_Sad", true);
}

// ---- The cat's places -----------------------------------------------------------------------

void Phase2_beachView::setWalkerFacing(float sign) {
    walkingCat->setScaleX(sign * kCatScale * fx());
}

void Phase2_beachView::showDrops(bool shown) {
    for (Sprite* drop : drops)
        drop->setVisible(shown);
}

void Phase2_beachView::flashRain(Sprite* rainSprite) {
    rainSprite->runAction(Repeat::create(
        Sequence::create(FadeIn::create(kRainFlash), FadeOut::create(kRainFlash)), kRainFlashes));
}

void Phase2_beachView::takeOverFrom(SkeletonNode* cat) {
    walkingCat->setPosition(cat->getPosition());
    cat->setVisible(false);
    walkingCat->setVisible(true);
}

void Phase2_beachView::climbOut() {
    AudioEngine::instance().stopEffect(swimSoundBeach);
    isSwimStartBeach = false;
    tub->stopAllActions();  // the swim's end would come later and call the cat back to the tub
    swimmingCat->stopAllActions();
    walkingCat->stopAllActions();
    flow::cancel(*this, kCatSwimingAnimation);
    swimmingCat->runAction(Spawn::create(MoveTo::create(kClimbOut, spot(kClimbOutAt)),
                                         ScaleTo::create(kClimbOut, kCatScale * m())));
}

void Phase2_beachView::setCatInChair() {
    tub->setTag(kTagHeld);
    tub->setVisible(true);
    flow::once(*this, kShowPopUp2, kPopUpDelay);
    seatedCat->setVisible(true);
    walkingCat->setVisible(false);
    setWalkerFacing(1);
    for (Sprite* food : {melon, juice}) {
        food->setTag(kTagFree);
        food->setScale(m());
    }
}

void Phase2_beachView::siteCat() {
    tub->setTag(kTagInFront);
    chair->setTag(kTagHeld);
    walkingCat->setVisible(false);
    flow::once(*this, kShowPopUp1, kPopUpDelay);
    frontCat->setVisible(true);
    showDrops(true);
}

void Phase2_beachView::showPopUp1() {
    bubble1->setScale(fx(), fy());
}

void Phase2_beachView::showPopUp2() {
    bubble2->setScale(fx(), fy());
}

void Phase2_beachView::catSwimingAnimation() {
    playSound(kKittyLine);
    swimSoundBeach = AudioEngine::instance().playEffect(kSwimSound, true);
    isSwimStartBeach = true;
    // The walker gets into the water: from here the swimming cat shows.
    walkingCat->setVisible(false);
    swimmingCat->setVisible(true);
    chair->setTag(kTagEaten);
    std::vector<Ptr<FiniteTimeAction>> legs;
    for (const SwimLeg& leg : kSwim)
        legs.push_back(Spawn::create(MoveTo::create(kSwimLeg, spot(leg.at)),
                                     ScaleTo::create(kSwimLeg, leg.scale * m())));
    swimmingCat->runAction(Sequence::create(legs));
    tub->runAction(Sequence::create(DelayTime::create(kSwimOver), TagChange::create(kTagEaten)));
}

void Phase2_beachView::catMoveToChair() {
    takeOverFrom(swimmingCat);
    walkingCat->runAction(Sequence::create(MoveTo::create(kWalkLeg, spot(kSwimToChair[0])),
                                           MoveTo::create(kWalkLeg, spot(kSwimToChair[1]))));
    for (const char* walk : {"Walk", "Walk_EB", "Walk", "Walk_EB"})
        walkingCat->addAnimation(kTrack, walk, false);
}

void Phase2_beachView::catMoveToChair2() {
    takeOverFrom(frontCat);
    showDrops(false);
    walkingCat->runAction(MoveTo::create(kWalkLeg, spot(kFrontToChairAt)));
    showPopUp1();
    flow::once(*this, kSetCatInChair, kWalkLeg);
}

void Phase2_beachView::catMoveToCloude() {
    takeOverFrom(swimmingCat);
    setWalkerFacing(-1);
    walkingCat->runAction(MoveTo::create(kWalkLeg, spot(kFrontCatAt)));
    walkingCat->addAnimation(kTrack, "Walk", false);
    flow::once(*this, kSiteCat, kWalkLeg);
}

// ---- The crab, the bird, the hint -----------------------------------------------------------

void Phase2_beachView::carbIdealExpration() {
    queueIdle(crab, "Walk", true);
}

void Phase2_beachView::carbMoveAnimation() {
    crab->stopAllActions();  // a run from a tap gives way to the patrol
    std::vector<Ptr<FiniteTimeAction>> legs;
    for (const Spot& s : kCrabPatrol)
        legs.push_back(MoveTo::create(kCrabPatrolLeg, spot(s)));
    crab->runAction(RepeatForever::create(Sequence::create(legs)));
}

void Phase2_beachView::moveBird() {
    runAction(Sequence::create(
        DelayTime::create(2), SoundAction::create(kBirdSound, kBirdSoundLength, 0),
        DelayTime::create(0.5f), SoundAction::create(kBirdSound, kBirdSoundLength, 0)));
    const float y = static_cast<float>(Random::randomModulo(kBirdHeights)) * fy();
    const bool fromTheLeft = bird->getPositionX() <= 512 * fx();
    bird->setScaleX((fromTheLeft ? -kBirdScale : kBirdScale) * fx());
    bird->runAction(MoveTo::create(kBirdFlight, {(fromTheLeft ? kBirdEast : kBirdWest) * fx(), y}));
}

void Phase2_beachView::moveIndication() {
    const auto below = [this](const Sprite* cloud) {
        return cloud->getPosition() - Vec2{0, kHintBelowCloud * fy()};
    };
    hintHand->stopAllActions();
    hintHand->setPosition(below(clouds[1]));
    hintHand->runAction(Sequence::create(
        FadeIn::create(kHintFade), MoveTo::create(kHintSlide, below(clouds[2])),
        DelayTime::create(kHintRest), FadeOut::create(kHintFade), Place::create(below(clouds[1]))));
}
