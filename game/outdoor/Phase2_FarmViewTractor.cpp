// The farm's tractor: its waits, its drive along the rows, and the crops its cutter takes.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_FarmView.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ImageChange.h"

using namespace engine;
using namespace farm;

namespace {

constexpr const char* kTractorSound = "tractor sound.mp3";
// Seconds from bareField() to the kStartTouch timer, which is shorter than the two spoken lines
// together.
constexpr float kTouchAfterBareField = 3;
constexpr const char* kNeedsWater = "THE PLANS NEEDS WATER .mp3";
constexpr const char* kDragClouds = "DRAG THE CLOUDS .mp3";
constexpr float kNeedsWaterLength = 1.93f, kDragCloudsLength = 1.51f;
// Wait and fade are equal on purpose: bareField() shrinks a crop to nothing after kCropWait, so a
// longer kCropFade would be cut off before the crop had faded out.
constexpr float kCropWait = 1, kCropFade = 1;
constexpr float kAppreciationEvery = 10;
/// The target moves this much further when a half is done, so the tractor drives off.
constexpr float kDriveOff = 10;

}  // namespace

// Each loop goes on the same track, so the new animation takes the place of the one that is
// playing.
void Phase2_FarmView::loopTractor(const char* animation) {
    tractor->setAnimation(kTrack, animation, true);
}

// Runs from the kStopAnimation timer that switchToUpperRows() sets, once the shift to the upper
// rows has ended. It starts the sound again that the switch had stopped.
void Phase2_FarmView::stopAnimation() {
    grownCount = 0;
    loopTractor("Truck_Idle");
    tractorStarted = false;
    startTractorSound();
}

void Phase2_FarmView::startTractorSound() {
    // The handle is the only way stopTractorSound() can reach this loop. A second start without a
    // stop between would overwrite it and leave the first loop playing.
    tractorSoundFarm = AudioEngine::instance().playEffect(kTractorSound, true);
    isTractorStartFarm = true;
}

void Phase2_FarmView::stopTractorSound() {
    AudioEngine::instance().stopEffect(tractorSoundFarm);
    isTractorStartFarm = false;
}

// ---- Every frame ------------------------------------------------------------------------------

void Phase2_FarmView::update(float) {
    // The drive comes first and the cutting last, so a half whose last crop falls in this frame is
    // found done only in the next one.
    moveTractor(touchPoint);
    if (!lowerHalfDone && halfCut(kUpperHalfEnd, kCropCount)) finishHalf(lowerHalfDone);
    if (!upperHalfDone && halfCut(0, kUpperHalfEnd)) finishHalf(upperHalfDone);
    cutCrops();
}

// Tests the crops from `from` up to but not including `to`. One crop with any other tag, grown or
// gone, is enough for false.
bool Phase2_FarmView::halfCut(int from, int to) const {
    for (int i = from; i < to; ++i)
        if (crops[static_cast<size_t>(i)]->getTag() != kCut) return false;
    return true;
}

// `done` is the caller's own flag. It is set before moveTractor() runs, because that reads it as
// sentOff and then ignores the stop distance. The touch listener goes off so that no new touch
// replaces the target while the tractor leaves.
void Phase2_FarmView::finishHalf(bool& done) {
    done = true;
    touchListener(false);
    tractor->setTag(0);
    if (SettingPanal* panel = getSettingPanal()) panel->showSettingPanal();
    // A little further on, so the tractor is not within its stop distance: it drives off the row.
    touchPoint.x += kDriveOff;
    moveTractor(touchPoint);
}

Rect Phase2_FarmView::cutterRect() const {
    // The cutter's place goes through the tractor's transform, so it follows the mirrored tractor
    // as well. The offsets below are taken in world space and keep their direction whichever way
    // it faces.
    const Vec2 p = tractor->convertToWorldSpace(cutter->getPosition());
    return {p.x - kCutterLeft * fx() - i5(), p.y - kCutterBelow * fy(), kCutterSize * fx(),
            kCutterSize * fy()};
}

void Phase2_FarmView::cutCrops() {
    const Rect blade = cutterRect();
    for (Sprite* crop : crops) {
        // Only a grown crop can be cut, and the new tag shuts it out at once. The blade overlaps a
        // crop for many frames, yet it falls and throws chaff a single time.
        if (crop->getTag() != kGrown || !crop->getBoundingBox().intersects(blade)) continue;
        crop->setTag(kCut);
        // Has to come before the new actions: it ends whatever the crop was running, and called
        // later it would end the tilt and the picture change too.
        crop->stopAllActions();
        // The tilt follows the drive: -kCutTip for direction 1, where moveTractor() takes its
        // steps to the left, and +kCutTip otherwise. It runs side by side with the picture change
        // below.
        crop->runAction(
            RotateTo::create(kCutTipSeconds, tractorDirection == 1 ? -kCutTip : kCutTip));
        crop->runAction(Sequence::create(ImageChange::create(kCutFrames[0], kCutFrameSeconds),
                                         ImageChange::create(kCutFrames[1], kCutFrameSeconds)));
        auto chaff = ParticleSystem::create(kChaff);
        chaff->setScale(kChaffScale);
        // Given in the tractor's own units without fx() or fy(), since the chaff becomes its child
        // and takes on its scale and mirroring.
        chaff->setPosition({kChaffAt.x, kChaffAt.y});
        // A burst leaves the tractor once its last grain has fallen.
        if (chaff->getDuration() >= 0)
            chaff->runAction(Sequence::create(
                DelayTime::create(chaff->getDuration() + chaff->getLife() + chaff->getLifeVar()),
                RemoveSelf::create()));
        tractor->addChild(chaff, kChaffZ);
    }
}

// ---- The drive ------------------------------------------------------------------------------

void Phase2_FarmView::moveTractor(Vec2 target) {
    const float x = tractor->getPositionX();
    // The two row ends are tested before tractorMoving, so they count for a standing tractor too.
    // Lower rows are driven to the left and end at a small x, upper rows to the right and end at a
    // large one. Both handlers flip upperRows, which keeps the same end from firing again in the
    // next frame.
    if (!upperRows && x <= kLowerRowsEnd * fx()) {
        switchToUpperRows();
        return;
    }
    if (upperRows && x > kUpperRowsEnd * fx()) {
        bareField();
        return;
    }
    if (!tractorMoving) return;
    // Only x counts; the height of the touch plays no part in the drive.
    const float gap = std::abs(target.x - x);
    const bool sentOff = upperRows ? upperHalfDone : lowerHalfDone;
    const bool close = !sentOff && gap < (upperRows ? kUpperStop : kLowerStop) * fx();
    if (close) {
        stopTractor();
        return;
    }
    // A tractor sent off its row drives on even where it meets the target exactly: it would
    // otherwise wait there for ever, with the touch listener off.
    if (x == target.x && !sentOff) return;
    // The flag holds the praise to one call rather than one per frame, and the timer is set for 10
    // seconds later.
    if (!appreciationBusy) {
        appreciationBusy = true;
        appritiotion();
        flow::once(*this, kAppritionSound, kAppreciationEvery);
    }
    // A step per call, not per second: update() ignores its time argument, so the speed follows
    // the frame rate.
    const float step = kDriveStep * fx();
    tractor->setPositionX(x + (tractorDirection == 2 ? step : -step));
}

// Leaves the row, the direction and the engine sound as they are, so the tractor can go on from
// where it stands.
void Phase2_FarmView::stopTractor() {
    loopTractor("Truck_Idle");
    tractorMoving = false;
    tractorStarted = false;
}

// Turns the tractor to face right and slides it onto the upper rows. With tractorMoving false,
// moveTractor() adds no steps of its own during the slide. Both timers last exactly as long as the
// slide, so the idle loop, the sound and touch come back when it ends.
void Phase2_FarmView::switchToUpperRows() {
    tractorMoving = false;
    tractorDirection = 2;
    upperRows = true;
    tractor->setScaleX(-fx());
    tractor->setPositionY(kUpperRowsY - kUpperRowsDrop * fy());
    tractor->runAction(MoveBy::create(kRowSwitchSeconds, {kRowSwitchStep * fx(), 0}));
    stopTractorSound();
    flow::once(*this, kStopAnimation, kRowSwitchSeconds);
    flow::once(*this, kStartTouch, kRowSwitchSeconds);
}

// Ends the round: puts the tractor back on the lower rows facing left, clears the field and hands
// over to the cloud. It is reached from moveTractor() inside update(), so the half-done tests
// still run after it in the same frame.
void Phase2_FarmView::bareField() {
    tractorMoving = false;
    tractorDirection = 1;
    upperRows = false;
    tractor->setScaleX(fx());
    tractor->setPositionY(kTractorStart.y * fy());
    flow::once(*this, kStartTouch, kTouchAfterBareField);
    stopTractorSound();

    // Every crop is gone at once: were the cut ones left at 20 while they fade, the half-done
    // tests would find a half cut again on the next frame.
    for (Sprite* crop : crops) {
        crop->setTag(kGone);
        // Three actions run side by side. The crop fades for 1 second, and only then are its
        // cutting tilt and its scale set to 0, so neither jump is seen.
        crop->runAction(FadeOut::create(kCropFade));
        crop->runAction(Sequence::create(DelayTime::create(kCropWait), RotateTo::create(0, 0)));
        crop->runAction(Sequence::create(DelayTime::create(kCropWait), ScaleTo::create(0, 0)));
    }
    // The second line waits for the first. Together they take 1.93 + 1.51 = 3.44 seconds, so the
    // touch timer of 3 seconds runs out during the second.
    runAction(Sequence::create(SoundAction::create(kNeedsWater, kNeedsWaterLength, 0),
                               SoundAction::create(kDragClouds, kDragCloudsLength, 0)));

    cloud->runAction(MoveTo::create(kCloudMoveSeconds, at(kCloudOverField.x, kCloudOverField.y)));
    // Ends any blinking left from an earlier round, so two fades never run against each other. The
    // endless blink is started from a callback because a sequence can't hold an action that never
    // finishes.
    cloudHint->stopAllActions();
    cloudHint->runAction(Sequence::create(
        DelayTime::create(kCloudHintWait), ScaleTo::create(0, m()), CallFunc::create([this] {
            cloudHint->runAction(RepeatForever::create(
                Sequence::create(FadeIn::create(kCloudHintFade), FadeOut::create(kCloudHintFade))));
        })));
    rain->stopSystem();
    // With the flags down, moveTractor() heeds its stop distance again and both halves can be
    // finished anew.
    lowerHalfDone = false;
    upperHalfDone = false;
}
