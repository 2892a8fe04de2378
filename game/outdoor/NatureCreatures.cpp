// The nature scene's living things: spring's arrival, the idle timers, the fish and the
// compliments.
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Animation.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/toolkit/ActionSteps.h"

using namespace engine;
using namespace nature;

namespace {

constexpr const char* kBirdCall = "bird fly.mp3";
constexpr float kBirdCallLength = 2.52f;
constexpr float kButterflyArrival = 3;
constexpr float kButterfly3Step = 1, kButterflyPairStep = 1.5f;
// Equal to kWalkSeconds (2 s), so the idle cat takes its place just as the walking cat vanishes;
// change the two together.
constexpr float kCatArrival = 2;  // the idle cat shows and its timers start then
constexpr float kCatBlinkEvery = 3, kCatExpressionEvery = 10;

constexpr const char* kFish = "Phase2_NatureView_Fish_%d.png";
constexpr int kFishKinds = 5;
constexpr float kFishScale = 0.6f;  // of m
constexpr float kFishLeap = 40;     // of fy, up and down from the tap
constexpr float kFishTurn = 0.2f;
constexpr const char* kFishIn = "fish water in.mp3";
constexpr const char* kFishOut = "fish water out tap.mp3";
constexpr float kFishInLength = 0.1f, kFishOutLength = 0.3f, kFishFade = 0.2f;
constexpr const char* kRing = "fish_ring%d.png";
constexpr int kRingFrames = 6;
constexpr float kRingBelow = 20;  // of fy
// The wait equals kFishInLength plus two kFishTurn steps (0.1 + 0.2 + 0.2 = 0.5), which ties the
// ring to the end of the fish's fall; retime them together.
constexpr float kRingWait = 0.5f, kRingFrameSeconds = 0.25f;

// Clears the creature's tracks and plays `once`, then `loop` for ever.
void express(SkeletonNode* creature, const char* once, const char* loop) {
    creature->clearTracks();
    creature->setAnimation(kTrack, once, false);
    // Queued behind the one-shot on the same track; a second setAnimation here would replace
    // `once` before it could be seen.
    creature->addAnimation(kTrack, loop, true);
}

}  // namespace

// ---- Idle timers ------------------------------------------------------------------------------

void Phase2_NatureView::Turtle_EyeBlink() {
    express(turtle, "Idle_EB", "Idle");
}

void Phase2_NatureView::Cat_EyeBlink() {
    express(turtle, "Idle_EB", "Idle");
}

void Phase2_NatureView::Turtle_IdleExpression() {
    // The modulus is the table's own size, so the index stays within 0..4 and follows the table if
    // it grows.
    express(turtle, kTurtleExpressions[Random::randomModulo(kTurtleExpressions.size())], "Idle");
}

void Phase2_NatureView::Cat_IdleExpression() {
    express(idleCat, kCatExpressions[Random::randomModulo(kCatExpressions.size())], "cat_idle");
}

// ---- Spring -----------------------------------------------------------------------------------

void Phase2_NatureView::EntryEffect() {
    birds->setPosition(at(kBirdsStart.x, kBirdsStart.y, true));
    // Worked out by hand because this point takes I5 twice, while the flag of at() stands for a
    // single shift.
    const Vec2 east{kBirdsEast.x * fx() + 2 * i5(), kBirdsEast.y * fy()};
    // One round is 3 s east, 2 s of rest and 3 s back, 8 s in all. The moves go to absolute
    // points, so kBirdsStart serves only the first round; later rounds set out from kBirdsWest,
    // without a rest there.
    birds->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([this] { Bird_FlipY_2(); }),
        Spawn::create(MoveTo::create(kBirdsLeg, east),
                      SoundAction::create(kBirdCall, kBirdCallLength, 0)),
        DelayTime::create(kBirdsRest), CallFunc::create([this] { Bird_FlipY_1(); }),
        MoveTo::create(kBirdsLeg, at(kBirdsWest.x, kBirdsWest.y)))));

    const Vec2 start = at(kButterflyStart.x, kButterflyStart.y, true);
    for (size_t i = 0; i < butterflies.size(); ++i) {
        SkeletonNode* butterfly = butterflies[i];
        butterfly->setPosition(start);
        // Indexed by butterfly, so kButterflyLanding needs an entry for each element of
        // `butterflies`.
        auto landing = MoveTo::create(kButterflyArrival,
                                      flutter(kButterflyLanding[i].x, kButterflyLanding[i].y));
        // All three landings take the same 3 s, so one callback, on the last butterfly, is enough
        // to start the hovering of all of them.
        if (i == 2)
            butterfly->runAction(
                Sequence::create(landing, CallFunc::create([this] { Butterfly_Movement(); })));
        else
            butterfly->runAction(landing);
    }

    // Once hidden, the walker is also moved far off the scene.
    walkingCat->runAction(Sequence::create(MoveTo::create(kWalkSeconds, at(kWalkToX, kWalkToY)),
                                           Hide::create(), Place::create({1000000, 1000000})));
    idleCat->runAction(Sequence::create(DelayTime::create(kCatArrival), Hide::create(),
                                        Place::create(flutter(kIdleCatX, kIdleCatY)),
                                        Show::create()));

    flow::every(*this, kCatEyeBlink, kCatBlinkEvery, kCatArrival);
    flow::every(*this, kCatIdleExpression, kCatExpressionEvery, kCatArrival);
}

void Phase2_NatureView::Bird_FlipY_1() {
    // Forces the sign instead of toggling it, so repeated calls cannot drift: 0.4 and -0.4 both
    // give -0.4, and the size is kept.
    birds->setScaleX(-std::abs(birds->getScaleX()));
}

void Phase2_NatureView::Bird_FlipY_2() {
    // Runs first in each round and undoes the mirroring left by the flight back west.
    birds->setScaleX(std::abs(birds->getScaleX()));
}

void Phase2_NatureView::Butterfly_Movement() {
    // The points parameter is generic because the loops are arrays of different lengths, five
    // points for one and two for the others.
    auto loop = [this](SkeletonNode* butterfly, const auto& points, float step) {
        std::vector<Ptr<FiniteTimeAction>> moves;
        for (const Point& p : points)
            moves.push_back(MoveTo::create(step, flutter(p.x, p.y)));
        // The landing has ended by now; the loop takes over from where it left the butterfly.
        butterfly->stopAllActions();
        // The targets are absolute, so the path closes itself: after the last point the next round
        // flies to the first. Butterfly 3 takes 5 × 1 s a round, the other two 2 × 1.5 s.
        butterfly->runAction(RepeatForever::create(Sequence::create(moves)));
    };
    loop(butterflies[2], kButterfly3Loop, kButterfly3Step);
    loop(butterflies[0], kButterfly1Loop, kButterflyPairStep);
    loop(butterflies[1], kButterfly2Loop, kButterflyPairStep);
}

// ---- The pond ---------------------------------------------------------------------------------

void Phase2_NatureView::FishMoving() {
    // Raised before use, so the fish and the ring of one tap share a tag that differs from the
    // previous tap's.
    ++fishCount;
    // This local hides the scene's at() helper for the rest of the method, which is why the points
    // below are fitted by hand with fy().
    const Vec2 at = touchPoint;
    auto fish = Sprite::create(
        getFormatedString(kFish, 1 + static_cast<int>(Random::randomModulo(kFishKinds))));
    fish->setScale(kFishScale * m());
    fish->setPosition(at);
    // The bottom-centre anchor makes the fish turn about its lower edge and puts that edge on the
    // tapped point.
    fish->setAnchorPoint({0.5f, 0});
    fish->setTag(fishCount);
    fish->setRotation(90);
    addChild(fish, 1);
    // Both are measured from the tap, so the fall covers twice the rise in the same time: with fy
    // 1 and a tap at y 300, the fish rises to 340, then drops to 260.
    const Vec2 up = at + Vec2(0, kFishLeap * fy()), down = at - Vec2(0, kFishLeap * fy());
    // Both stay until their sequences end, then leave the scene: nothing reads them afterwards.
    fish->runAction(Sequence::create(
        SoundAction::create(kFishIn, kFishInLength, 0),
        Spawn::create(RotateTo::create(kFishTurn, 45), MoveTo::create(kFishTurn, up)),
        Spawn::create(RotateTo::create(kFishTurn, -45), MoveTo::create(kFishTurn, down)),
        SoundAction::create(kFishOut, kFishOutLength, 0), FadeOut::create(kFishFade),
        RemoveSelf::create()));
    scheduleAppreciation();

    auto ring = Sprite::create(getFormatedString(kRing, 1));
    ring->setScale(m());
    ring->setPosition(at - Vec2(0, kRingBelow * fy()));
    ring->setTag(fishCount);
    // Hidden until its wait is over; otherwise the first frame would show from the moment of the
    // tap.
    ring->setVisible(false);
    addChild(ring, 1);
    auto frames = Animation::create();
    for (int i = 1; i <= kRingFrames; ++i)
        frames->addSpriteFrameWithFile(getFormatedString(kRing, i));
    frames->setDelayPerUnit(kRingFrameSeconds);
    // The six frames last 6 × 0.25 = 1.5 s, so with the 0.5 s wait the ring removes itself 2 s
    // after the tap.
    ring->runAction(Sequence::create(DelayTime::create(kRingWait), Show::create(),
                                     Animate::create(frames), Hide::create(),
                                     RemoveSelf::create()));
}

void Phase2_NatureView::Appreciation() {
    const auto r = Random::randomModulo(kComplimentDraws);
    // A draw past the end of the table means silence: 0..2 pick a line and 3..5 play nothing, so
    // about half the calls speak. Adding lines without raising kComplimentDraws makes praise more
    // frequent.
    if (r < kCompliments.size()) playSound(kCompliments[r]);
}
