// Stages 7 and 8: the harvest. Lilies and oranges are carried into their basket spots; the
// sunflower's sun is dragged across the sky; orange blossoms turn into oranges. Each plant's
// last delivery ends the lesson.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ImageChange.h"

using namespace engine;
using namespace garden;

namespace {

// The end of the lesson: the level-complete burst this long after the last step, view 1
// marked visited (flushed after the lily).
constexpr flow::Completion::Finish kLilyEnd{.view = 1, .burstDelay = 0.2f, .flush = true};
// flush is not named for this plant or the orange, so both take the default that Finish gives it.
constexpr flow::Completion::Finish kSunflowerEnd{.view = 1, .burstDelay = 0.5f};
constexpr flow::Completion::Finish kOrangeEnd{.view = 1, .burstDelay = 0.1f};

}  // namespace

// ---- Stage 7 ----------------------------------------------------------------------------------

bool Phase1_View1::beganHarvest() {
    if (chosenPlant == kLily) {
        // A flower already in hand blocks a second pick, since dragItem carries one item at a
        // time.
        if (dragItem.holding()) return false;
        const int k =
            flow::firstUnder(lilyBuds, touchPoint, [this](int i) { return flowerDone.done(i); });
        // A negative index means no undelivered bud lies under the touch: the lambda makes the
        // search pass over those already in the basket.
        if (k < 0) return false;
        const auto i = static_cast<size_t>(k);
        tapSound();
        hint->RoundHint(basketSpotWorld(k), kHintDelay);
        lilyFlowers[i]->stopAllActions();
        lilyFlowers[i]->setScale(0.5f * avg());
        // The bud gives way to the flower in the hand. A scale action still running on it would
        // overwrite the zero, so actions are stopped first.
        lilyBuds[i]->stopAllActions();
        lilyBuds[i]->setScale(0);
        // A flower let go away from the basket goes back onto its bud.
        dragItem.pick(Held::Flower, k, lilyFlowers[i],
                      {.offset = {kFlowerLift.x * fx_, kFlowerLift.y * fy_}, .z = 20},
                      flow::Home{.position = lilyBuds[i]->getPosition()});
        return true;
    }
    if (chosenPlant == kSunflower) {
        if (!flow::contains(sun, touchPoint)) return false;
        tapSound();
        // With followY off the sun slides sideways only and keeps its height.
        dragItem.pick(Held::Sun, 0, sun, {.followY = false});
        return true;
    }
    if (chosenPlant == kOrange) {
        const int k =
            flow::firstUnder(blossoms, touchPoint, [this](int i) { return blossomDone.done(i); });
        if (k < 0) return false;
        const auto i = static_cast<size_t>(k);
        narration.stopReminder();
        tapSound();
        // Marked before the animation starts, so the same blossom cannot be taken twice; touch
        // stays off for the 0.5 s its orange needs to grow.
        blossomDone.mark(k);
        setTouchOff();
        oranges[i]->runAction(Sequence::create(ScaleTo::create(0.5f, 0.5f * avg()),
                                               CallFunc::create([this] { Touch_Enable(); })));
        blossoms[i]->runAction(ScaleTo::create(0.5f, 0));
        if (blossomDone.all()) {
            flow::once(*this, timers::kOrangeEffect, 0.5f);
            stage.enter(kStageOranges);
            lines.say(11, flow::after(0.5f));
            lines.say(12, flow::after(12));
        }
        return true;
    }
    return false;
}

void Phase1_View1::movedFlower() {
    const int k = dragItem.index();
    dragItem.follow(touchPoint);
    // Delivery happens during the drag, as soon as the flower meets its own basket spot; the
    // finger need not lift.
    if (flow::meets(dragItem.item(), basketBox(k))) deliverLily(k);
}

void Phase1_View1::deliverLily(int k) {
    const auto i = static_cast<size_t>(k);
    narration.stopReminder();
    character->clearTracks();
    queueOnce(kHappy, kRest);
    AudioEngine::instance().playEffect(kGive);
    // The dragged flower is not moved into the basket: it is hidden, and the one prepared at that
    // spot is shown.
    lilyFlowers[i]->setVisible(false);
    basketLilies[i]->setVisible(true);
    dragItem.drop();
    flowerDone.mark(k);
    hint->HideRoundHint();
    eventBurst(basketSpotWorld(k), 0.1f);
    // Marking comes before this test, so the last flower is counted and goes on to end the lesson.
    if (!flowerDone.all()) return;
    completion.finish(kLilyEnd);
    lines.say(9, flow::after(0.5f));
    stage.enter(kStageOranges);
    setTouchOff();
}

void Phase1_View1::endedFlower() {
    // The index is read while the flower is still held, because sendHome gives it up.
    const auto k = static_cast<size_t>(dragItem.index());
    dragItem.sendHome(0.2f, ScaleTo::create(0, 0));  // and it vanishes there
    // The bud returns after the same 0.2 s the flower takes to fly home, so one replaces the other
    // without a gap.
    lilyBuds[k]->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0, 0.5f * avg())));
    hint->HideRoundHint();
}

void Phase1_View1::movedSun() {
    dragItem.follow(touchPoint);
    const Vec2 toSun = sun->getPosition() - head->getPosition();
    const float angle = radiansToDegrees(std::atan2(toSun.y, toSun.x));
    // atan2 counts counterclockwise and setRotation clockwise, hence the minus. The offset changes
    // at the middle of the screen: a sun up and to the left at 135 degrees gives 0, one up and to
    // the right at 45 degrees gives -45 + 50 = 5.
    head->setRotation(-angle + (sun->getPositionX() > 512 * fx_ ? 50.0f : 135.0f));
    // Dividing by fx_ turns the touch back into design units, so the bands do not depend on screen
    // width. Outside them the face stays as it was.
    const HeadBand* band = headBandFor(touchPoint.x / fx_);
    if (!band) return;
    headFrames->runAction(ImageChange::create(band->frame, 0.2f));
    // Moves arrive many times in one drag, so the line is spoken through sayOnce.
    if (band->speaksLine10) lines.sayOnce(10);
}

void Phase1_View1::endedSun() {
    dragItem.drop();
    narration.stopReminder();
    // The first release ends the lesson; later drags only turn the head.
    if (!completion.finish(kSunflowerEnd)) return;
    lines.say(11, flow::after(0.5f));
    lines.cancel(9);
}

void Phase1_View1::Orange_Effect() {
    for (Sprite* spot : basketSpots) {
        // The pulse is measured from each spot's own scale, 5 percent up and back, so spots of
        // different sizes keep their proportions.
        const float s = spot->getScaleX();
        spot->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.2f, 1.05f * s), ScaleTo::create(0.2f, s))));
    }
}

// ---- Stage 8: oranges into the basket ---------------------------------------------------------

bool Phase1_View1::beganOranges() {
    // The lily's last delivery enters this same stage, so the plant has to be checked here as
    // well.
    if (chosenPlant != kOrange || dragItem.holding()) return false;
    const int k =
        flow::firstUnder(oranges, touchPoint, [this](int i) { return orangeDone.done(i); });
    if (k < 0) return false;
    const auto i = static_cast<size_t>(k);
    tapSound();
    hint->RoundHint(basketSpotWorld(k), kHintDelay);
    oranges[i]->stopAllActions();
    // An orange let go away from the basket goes back onto its blossom.
    dragItem.pick(Held::Orange, k, oranges[i],
                  {.offset = {kOrangeLift.x * fx_, kOrangeLift.y * fy_}, .z = 52},
                  flow::Home{.position = blossoms[i]->getPosition(), .z = 16});
    return true;
}

void Phase1_View1::movedOrange() {
    const int k = dragItem.index();
    dragItem.follow(touchPoint);
    // As with the lilies, touching the orange's own spot during the drag delivers it.
    if (flow::meets(dragItem.item(), basketBox(k))) deliverOrange(k);
}

void Phase1_View1::deliverOrange(int k) {
    const auto i = static_cast<size_t>(k);
    narration.stopReminder();
    AudioEngine::instance().playEffect(kGive);
    queueOnce(kHappy, kRest);
    // The spot is known in world coordinates and is converted to this view's space for the move.
    // Unlike the lily, the orange itself flies into the spot and hides there.
    oranges[i]->runAction(Sequence::create(
        MoveTo::create(0.2f, convertToNodeSpace(basketSpotWorld(k))), Hide::create()));
    dragItem.drop();
    orangeDone.mark(k);
    hint->HideRoundHint();
    if (!orangeDone.all()) return;
    lines.cancel(12);
    completion.finish(kOrangeEnd);
    lines.say(13, flow::after(0.5f));
    setTouchOff();
}

void Phase1_View1::endedOrange() {
    // The orange flies back to the blossom position stored when it was picked and stays visible,
    // so it can be picked again.
    dragItem.sendHome(0.2f);
    hint->HideRoundHint();
}
