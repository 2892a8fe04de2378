// The farm's cloud: the touch that starts the rain, the drag over the field and the crops the
// rain makes grow again; with the 22nd the view is marked visited and the tractor comes back.
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/flow/Completion.h"
#include "game/outdoor/Phase2_FarmView.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ImageChange.h"

using namespace engine;
using namespace farm;

namespace {

constexpr const char* kRainSound = "rain.mp3";
constexpr const char* kGrowSound = "plant grow.mp3";
constexpr float kGrowSoundLength = 0.36f;
constexpr const char* kGrownLine = "LOOK THE PLANTS HAVE GROWN WELL .mp3";
constexpr int kVisitedView = 4;
constexpr float kTouchAfterRegrowth = 5;

}  // namespace

void Phase2_FarmView::tapCloud() {
    // The hint's actions are stopped first, or a running one could scale it up again after the 0
    // below.
    cloudHint->stopAllActions();
    cloudHint->setScale(0);
    cloud->setTag(kCloudRaining);
    rain->resetSystem();
    // The sound loops, so its id is kept for fieldRegrown() to stop it.
    rainSoundFarm = AudioEngine::instance().playEffect(kRainSound, true);
    isRainStartFarm = true;
}

// Serves both drags. A held tractor is set moving once the finger is more than kPullDistance away
// sideways, and its animation restarts only if it had stopped. The cloud part runs only while it
// rains.
void Phase2_FarmView::dragStep() {
    if (tractor->getTag() == kGrown &&
        std::abs(touchPoint.x - tractor->getPositionX()) > kPullDistance) {
        tractorMoving = true;
        if (!tractorStarted) {
            tractorStarted = true;
            loopTractor("Truck_start");
        }
    }
    if (cloud->getTag() != kCloudRaining) return;
    if (SettingPanal* panel = getSettingPanal()) panel->hideSettingPanal();
    // Below the lowest height the cloud follows the finger sideways only and keeps its last y, so
    // it cannot be pulled down into the field.
    if (touchPoint.y > kCloudLowest * fy())
        cloud->setPosition(touchPoint);
    else
        cloud->setPositionX(touchPoint.x);
    // The shower is a child of the layer, not of the cloud, so it has to be moved along by hand,
    // before the crops are tested.
    rain->setPosition(cloud->getPosition());
    rainOnCrops();
}

Rect Phase2_FarmView::rainRect() const {
    // The marker's position is in the cloud's space. The result is compared with crop boxes in the
    // layer's space, so the two agree only while the layer itself is not shifted or scaled.
    const Vec2 p = cloud->convertToWorldSpace(rainMarker->getPosition());
    return {p.x - kRainLeft * fx() - i5(), p.y - kRainBelow * fy(), kRainWidth * fx(),
            kRainHeight * fy()};
}

void Phase2_FarmView::rainOnCrops() {
    const Rect wet = rainRect();
    for (Sprite* crop : crops) {
        if (crop->getTag() != kGone || !crop->getBoundingBox().intersects(wet)) continue;
        runAction(Sequence::create(DelayTime::create(1),
                                   SoundAction::create(kGrowSound, kGrowSoundLength, 0)));
        // Tagged at once, before the growth has played, so the next drag step does not count the
        // same crop again.
        crop->setTag(kGrown);
        crop->runAction(ScaleTo::create(kRegrowScaleSeconds, fx(), fy()));
        crop->runAction(FadeIn::create(kRegrowFade));
        std::vector<Ptr<FiniteTimeAction>> frames;
        for (const char* file : kGrowFrames)
            frames.push_back(ImageChange::create(file, kGrowFrameSeconds));
        // The scaling, the fade and these frames are separate actions and play side by side.
        crop->runAction(Sequence::create(frames));
        // One call can regrow several crops: three under the rain add 3 to the count.
        if (++grownCount == kCropCount) {
            fieldRegrown();
            return;
        }
    }
}

void Phase2_FarmView::fieldRegrown() {
    flow::markViewVisited(kVisitedView, true);
    playSound(kGrownLine);
    // The drag ends here: the listener goes off under the finger.
    cloud->setTag(kCloudLeaving);
    touchListener(false);
    // With the listener off, onTouchesEnded() will not come for this drag, so the panel is brought
    // back here.
    if (SettingPanal* panel = getSettingPanal()) panel->showSettingPanal();
    // Back to waiting, so a tap can start the rain again after the next harvest.
    cloud->setTag(kCloudWaiting);

    AudioEngine::instance().stopEffect(rainSoundFarm);
    isRainStartFarm = false;
    // The shower ends with its sound, rather than falling on from where the cloud left.
    rain->stopSystem();
    cloud->runAction(MoveTo::create(kCloudMoveSeconds, at(kCloudHome.x, kCloudHome.y)));
    flow::once(*this, kStartTouch, kTouchAfterRegrowth);

    // MoveBy is relative, so where the tractor ends depends on where the harvest left it.
    tractor->runAction(MoveBy::create(kDriveInSeconds, {kDriveIn * fx(), 0}));
    stopTractorSound();
    flow::once(*this, kStopAnimation, kDriveInSeconds);
}
