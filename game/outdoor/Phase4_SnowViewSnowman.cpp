// The snowman chain: three squirrel taps roll three snowballs, three snowball taps build the
// snowman, each snowman tap changes its look, and 5 s after the last one it melts.
#include "engine/actions/Actions.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Completion.h"
#include "game/outdoor/Phase4_SnowView.h"
#include "game/toolkit/HintAnimation.h"

using namespace engine;
using namespace snow;

namespace {

// One step a tap: the rule of the step the chain is in, and the step after it.
constexpr flow::StageRow<Phase4_SnowView, Step> kChain[] = {
    {kRollFirst, "a squirrel tap: snowball 0 rolls in", &Phase4_SnowView::rollFirst, kRollSecond},
    {kRollSecond, "a squirrel tap: snowball 2 rises", &Phase4_SnowView::rollSecond, kRollThird},
    {kRollThird, "a squirrel tap: snowball 1 rises", &Phase4_SnowView::rollThird, kBall1},
    {kBall1, "a tap on snowball 1", &Phase4_SnowView::buildBall1, kBall2},
    {kBall2, "a tap on snowball 2 or 1", &Phase4_SnowView::buildBall2, kBall0},
    {kBall0, "a tap on snowball 0 or 2", &Phase4_SnowView::buildBall0, kSnowmanUp},
    {kSnowmanUp, "a tap on the snowman: a new look", &Phase4_SnowView::tapSnowman, kSnowmanUp},
};

}  // namespace

// A rule that returns false has changed nothing, and the step stays put for another try. The last
// row leads to itself, so the chain stays on the snowman until FadeTheSnow enters the first step
// again.
bool Phase4_SnowView::tapSnowmanChain() {
    if (!flow::beganInStage(*this, snowmanStep, kChain)) return false;
    flow::advance(snowmanStep, kChain);
    return true;
}

bool Phase4_SnowView::squirrelReady() const {
    return squirrelBusy->getNumberOfRunningActions() == 0;
}

// The wait runs on a node of its own because squirrelRun stops every action on the squirrel and
// would cancel a wait kept there.
void Phase4_SnowView::startSquirrelBusy() {
    squirrelBusy->runAction(DelayTime::create(kSquirrelBusy));
}

// Both legs are absolute, so a run ends at the same point wherever it starts. At fx = fy = 1 they
// go to (148 + 723, 131 + 41) = (871, 172) and then (912, 205); the second and third runs leave
// from that last point and return to it.
void Phase4_SnowView::squirrelRun() {
    squirrel->setAnimation(kTrack, kSquirrelStart, false);
    squirrel->stopAllActions();
    squirrel->runAction(Sequence::create(MoveTo::create(kRunLeg, onPath(kRunFirst)),
                                         MoveTo::create(kRunLeg, onPath(kRunSecond))));
}

// ---- Steps 0 to 2: the squirrel rolls the snowballs -------------------------------------------

bool Phase4_SnowView::rollFirst() {
    if (!squirrelReady() || !hit(squirrel)) return false;
    startSquirrelBusy();
    // The snowman is made ready, still unseen.
    snowman->setOpacity(255);
    snowman->setVisible(false);
    snowman->setScale(fx(), fy());
    getHintLayer()->HideHint();
    playSound(kTapSound);
    pauseFor(kSquirrelPause);
    squirrelRun();
    // The ball is visible at opacity 0, as FadeTheSnow leaves it. The fade ends at 0.3 + 1.5 = 1.8
    // s, inside the 2.5 s touch pause.
    snowballs[0]->runAction(
        Sequence::create(DelayTime::create(kBall0Wait), FadeIn::create(kBall0Fade)));
    return true;
}

bool Phase4_SnowView::rollSecond() {
    if (!squirrelReady() || !hit(squirrel)) return false;
    startSquirrelBusy();
    getHintLayer()->HideHint();
    squirrelRun();
    playSound(kTapSound);
    pauseFor(kSquirrelPause);
    snowballs[2]->setOpacity(255);
    // The rise is relative to the place FadeTheSnow gives all three snowballs, and that reset
    // keeps the heights from adding up over rounds. At fx = fy = 1 the place is (701, 212):
    // snowball 2 stops at y 262 and, a step later, snowball 1 at y 282.
    snowballs[2]->runAction(MoveBy::create(kBallRiseSeconds, {0, kBall2Rise * fy()}));
    return true;
}

bool Phase4_SnowView::rollThird() {
    if (!squirrelReady() || !hit(squirrel)) return false;
    startSquirrelBusy();
    squirrelRun();
    playSound(kSnowmanLine);
    getHintLayer()->HideHint();
    snowBurst(snowballs[2]->getPosition(), kFirstBurstDelay);
    pauseFor(kSquirrelPause);
    snowballs[1]->setOpacity(255);
    snowballs[1]->runAction(MoveBy::create(kBallRiseSeconds, {0, kBall1Rise * fy()}));
    getHintLayer()->BlinkHint(snowballs[1]->getPosition(), kHintBall1Delay);
    return true;
}

// ---- Steps 3 to 5: the snowballs build the snowman --------------------------------------------

bool Phase4_SnowView::buildBall1() {
    if (!hit(snowballs[1])) return false;
    playSound(kSnowTap);
    snowBurst(groundSnowA->getPosition(), kSnowBurstDelay);
    pauseFor(kSnowTapPause);
    groundSnowA->setVisible(true);
    snowballs[1]->setVisible(false);
    getHintLayer()->BlinkHint(onPath(kHintAfterStep3) - Vec2(0, kHintAfterStep3Drop),
                              kHintSnowDelay);
    return true;
}

bool Phase4_SnowView::buildBall2() {
    // Snowball 1 is hidden by now, and still answers with its box.
    if (!hit(snowballs[2]) && !hit(snowballs[1])) return false;
    playSound(kSnowTap);
    pauseFor(kSnowTapPause);
    snowBurst(groundSnowB->getPosition(), kSnowBurstDelay);
    snowballs[2]->setVisible(false);
    groundSnowA->setTexture(kGroundSnowA2);
    getHintLayer()->BlinkHint({kHintAfterStep4Base.x + kHintAfterStep4.x * fx(),
                               kHintAfterStep4Base.y + kHintAfterStep4.y * fy()},
                              kHintSnowDelay);
    return true;
}

bool Phase4_SnowView::buildBall0() {
    // Snowball 2 is hidden by now, and still answers with its box.
    if (!hit(snowballs[0]) && !hit(snowballs[2])) return false;
    playSound(kSnowTap);
    // Like every snowball tap, this one holds touch back for a moment.
    pauseFor(kSnowTapPause);
    snowBurst(snowman->getPosition(), kSnowBurstDelay);
    snowballs[0]->setVisible(false);
    groundSnowB->setVisible(true);
    // FadeTheSnow does not reset the look, so an earlier round may have left any value from 0 to 3
    // here.
    snowmanLook = 0;
    // The snowman is sized here but stays hidden: its first tap lands on the box of an unseen
    // sprite, and tapSnowman then shows it.
    snowman->setScale(fx(), fy());
    snowman->setOpacity(255);
    // Both offsets are of fx.
    getHintLayer()->BlinkHint(
        snowman->getPosition() + Vec2(kHintAfterStep5.x * fx(), kHintAfterStep5.y * fx()),
        kHintSnowmanDelay);
    return true;
}

// ---- Step 6: the snowman ----------------------------------------------------------------------

bool Phase4_SnowView::tapSnowman() {
    if (!hit(snowman)) return false;
    // It melts 5 s after the last of these taps.
    flow::restartOnce(*this, kFadeTheSnow, kMeltAfter);
    snowman->setVisible(true);
    playSound(kTapSound);
    pauseFor(kSnowTapPause);
    // Look 0 comes round again after the fourth picture and in each new round, so the flag is what
    // keeps the line from repeating.
    if (snowmanLook == 0 && !enjoyingSaid) {
        enjoyingSaid = true;
        playSound(kEnjoyingLine);
    }
    getHintLayer()->HideHint();
    groundSnowA->setVisible(false);
    groundSnowB->setVisible(false);
    snowBurst(snowman->getPosition(), kSnowBurstDelay);
    // snowmanLook holds the look to show next, not the one on screen: 0 loads picture 1, 3 loads
    // picture 4, and nextSnowmanLook(3) = (3 + 1) % 4 = 0 leads back to picture 1.
    snowman->setTexture(getFormatedString(kSnowmanLook, snowmanLook + 1));
    snowmanLook = nextSnowmanLook(snowmanLook);
    return true;
}

void Phase4_SnowView::FadeTheSnow() {
    for (Sprite* ball : snowballs) {
        ball->stopAllActions();
        ball->setPosition(snowballPlace());
        ball->setVisible(true);
        ball->setOpacity(0);
    }
    // The chain reopens while the melting still plays. The two can overlap because the melting has
    // a sprite of its own, which the roll steps do not touch.
    snowmanStep.enter(kRollFirst);
    snowman->setVisible(false);
    // buildBall2 swapped this picture on the same sprite. Both ground snow pieces are already
    // hidden, by the snowman tap that started the timer.
    groundSnowA->setTexture(kGroundSnowA.file);

    auto frames = Animation::create();
    for (int i = 1; i <= kMeltingFrames; ++i)
        frames->addSpriteFrameWithFile(getFormatedString(kMeltingFrame, i));
    frames->setDelayPerUnit(kMeltingFrameSeconds);
    meltingSnowman->stopAllActions();
    // Six frames of 0.5 s last 3 s, as long as the fade, so both halves of the Spawn end together.
    // Opacity returns to 255 only after Hide, so the next melt starts opaque and this one ends
    // without a flash.
    meltingSnowman->runAction(Sequence::create(
        Show::create(), Spawn::create(Animate::create(frames), FadeOut::create(kMeltingFade)),
        Hide::create(), FadeTo::create(0, 255)));

    for (size_t i = 0; i < kViewsMarked.size(); ++i)
        flow::markViewVisited(kViewsMarked[i], i + 1 == kViewsMarked.size());
}
