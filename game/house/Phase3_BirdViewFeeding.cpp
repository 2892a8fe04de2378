// Bird feeding: the drop of grain into the bird house and the feeding cycle it starts.
//
//   drop ─0.8 s─ grain pours (2 s), the house fills (3 frames of 1 s)
//        ─3.8 s─ call_Bird_To_Take_Food: a hungry bird flies to the house (2 s)
//        ─6.3 s─ bird_Eating_Animation: it pecks (3 s), the house empties
//        ─9.3 s─ bird_Go_OutSide: it flies away (4 s)
//       ─11.3 s─ boxEnable: the box pulses and can be picked up again
//
// After the third bird's departure the activity is complete instead of the box coming back.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/flow/Timers.h"
#include "game/house/Phase3_BirdView.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace birdview;

namespace {

constexpr const char* kLogTag = "Phase3_BirdView";
using Scene = Phase3_BirdView;
constexpr flow::Timer<Scene> kCall{"call_Bird_To_Take_Food", &Scene::call_Bird_To_Take_Food};
constexpr flow::Timer<Scene> kEat{"bird_Eating_Animation", &Scene::bird_Eating_Animation};
constexpr flow::Timer<Scene> kLeave{"bird_Go_OutSide", &Scene::bird_Go_OutSide};
constexpr flow::Timer<Scene> kBoxReady{"boxEnable", &Scene::boxEnable};
constexpr flow::Timer<Scene> kBigBurst{"levelCompleteBurst", &Scene::levelCompleteBurst};

// The house fills from the empty frame (4) up to full (1), and empties back down.
constexpr std::array<const char*, 3> kFilling{kFoodFrames[2], kFoodFrames[1], kFoodFrames[0]};

Ptr<Animate> foodFrames(const char* const* first, size_t count, float seconds) {
    auto frames = Animation::create();
    for (size_t i = 0; i < count; ++i)
        frames->addSpriteFrameWithFile(first[i]);
    frames->setDelayPerUnit(seconds);
    return Animate::create(frames);
}

const Bird& birdEntry(int i) {
    return kBirds[static_cast<size_t>(i - 1)];
}

}  // namespace

// ---- The drop ---------------------------------------------------------------------------------

void Phase3_BirdView::dropGrain() {
    // The first two drops bring the panel back; from the third it stays away until the last
    // bird has gone.
    if (dropCount++ <= 1) settingPanel->showSettingPanal();

    houseFood->runAction(
        Sequence::create(DelayTime::create(kPourStart),
                         foodFrames(kFilling.data(), kFilling.size(), kFillFrameSeconds)));
    flow::once(*this, kCall, kCallBird);

    dropRing->setVisible(false);
    birdHouse->stopActionByTag(kHouseSwingTag);
    birdHouse->setRotation(0);

    seedBox->runAction(
        Sequence::create(MoveTo::create(kBoxToHouse, fitted(kBoxOverHouse.x, kBoxOverHouse.y)),
                         RotateTo::create(kBoxTipSeconds, kBoxTip), DelayTime::create(kBoxPouring),
                         Spawn::create(RotateTo::create(kAtOnce, 0),
                                       MoveTo::create(kAtOnce, fitted(kBoxHome.x, kBoxHome.y)))));
    pouringSeeds->runAction(Sequence::create(DelayTime::create(kPourStart), Show::create(),
                                             DelayTime::create(kPourSeconds), Hide::create()));
    runAction(Sequence::create(DelayTime::create(kPourStart),
                               SoundAction::create(kPourSound, kPourSoundSeconds, 0),
                               SoundAction::create(kPourSound, kPourSoundSeconds, 0),
                               SoundAction::create(kPourSound, kPourSoundSeconds, 0)));
    isDragging.drop();
    isBoxReady = 0;
}

// ---- The feeding cycle ------------------------------------------------------------------------

Vec2 Phase3_BirdView::houseBurstPoint() const {
    return birdHouse->getPosition() + Vec2(kBurstFromHouse.x * fit.fx, kBurstFromHouse.y * fit.fy);
}

int Phase3_BirdView::drawHungryBird() {
    // Drawing until a hungry bird comes up would never end once all three have eaten.
    if (allFed()) return 0;
    // Each draw asks for the house burst again; asked for again in the same frame, it is still
    // the one burst.
    particles->ResetParticle(false, houseBurstPoint(), 0);
    for (;;) {
        const int i = static_cast<int>(Random::randomModulo(kBirdCount)) + 1;
        if (!fed(i)) return i;
    }
}

void Phase3_BirdView::call_Bird_To_Take_Food() {
    const int i = drawHungryBird();
    if (i == 0) {
        logWarning(kLogTag, "grain in the house, but every bird has eaten: nobody is called");
        return;
    }
    selectedBird = i;
    playEffectOnce(kFlySound);
    isFed[static_cast<size_t>(i - 1)] = 1;
    SkeletonNode* b = bird(i);
    b->setAnimation(kBirdTrack, kTakingOff, false);
    b->addAnimation(kBirdTrack, kFlying, true);
    const Vec2 food = birdEntry(i).atFood;
    b->runAction(MoveTo::create(kFlyToFood, fitted(food.x, food.y)));
    flow::once(*this, kEat, kStartEating);
    if (allFed()) settingPanel->hideSettingPanal();
}

void Phase3_BirdView::bird_Eating_Animation() {
    SkeletonNode* b = bird(selectedBird);
    b->setAnimation(kBirdTrack, kEating, true);
    b->runAction(RotateBy::create(kEatingSeconds, birdEntry(selectedBird).eatingTurn));
    runAction(Sequence::create(
        SoundAction::create(kPeckSound, kPeckSeconds, 0), DelayTime::create(kBetweenPecks),
        SoundAction::create(kPeckSound, kPeckSeconds, 0), DelayTime::create(kBetweenPecks),
        SoundAction::create(kPeckSound, kPeckSeconds, 0)));
    houseFood->runAction(
        Sequence::create(DelayTime::create(kEmptyStart),
                         foodFrames(kFoodFrames.data(), kFoodFrames.size(), kEmptyFrameSeconds)));
    flow::once(*this, kLeave, kLeaveAfterEating);
}

void Phase3_BirdView::bird_Go_OutSide() {
    particles->ResetParticle(false, houseBurstPoint(), 0);
    SkeletonNode* b = bird(selectedBird);
    b->setAnimation(kBirdTrack, kFlyingAway, true);
    b->stopAllActions();
    b->setRotation(0);
    runAction(SoundAction::create(kFlySound, kLeaveSoundSeconds, 0));
    const float y = kLeaveLowest + static_cast<float>(Random::randomModulo(kLeaveHeights));
    b->runAction(MoveTo::create(kFlyAwaySeconds, fitted(birdEntry(selectedBird).leaveX, y)));
    if (allFed())
        completeActivity();
    else
        flow::once(*this, kBoxReady, kBoxReadyAfterLeaving);
}

void Phase3_BirdView::boxEnable() {
    startBoxPulse();
    isBoxReady = 1;
}

void Phase3_BirdView::completeActivity() {
    // The particle layer keeps one pending burst: asked for now, the big burst would take the
    // place of the house's burst just asked for and come at once instead of 2 s later. It is
    // asked for when its time comes.
    flow::once(*this, kBigBurst, kCompleteBurstDelay);
    settingPanel->showSettingPanal();
    completion.finish({.view = kVisitedView, .burstDelay = -1});
}

void Phase3_BirdView::levelCompleteBurst() {
    particles->ResetParticle(true, {}, 0);
}
