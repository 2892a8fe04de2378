// The snow scene's first three tap rules: the kennel and its dog, the cat's slide and the
// penguin's slide.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/outdoor/Phase4_SnowView.h"
#include "game/toolkit/ActionSteps.h"

using namespace engine;
using namespace snow;

namespace {

bool idle(const Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

// The null third entry fails the test, which is how one draw in three stays silent.
void Phase4_SnowView::slideVoice() {
    if (const char* voice = kSlideVoices[Random::randomModulo(kSlideVoices.size())])
        playSound(voice);
}

// ---- The kennel -----------------------------------------------------------------------------

bool Phase4_SnowView::tapKennel() {
    if (dogOut || !hit(kennel)) return false;
    playSound(kDogSound);
    dogOut = true;
    // The same 8 s times this timer and the dog's Hide below, so the kennel closes as the dog
    // vanishes; change them together.
    flow::once(*this, kSetDog, kDogOut);
    kennel->setTexture(kKennelOpen.file);
    kennel->setPosition(at(kKennelOpen.x, kKennelOpen.y));
    kennel->setScale(kKennelOpen.sx * fx(), kKennelOpen.sy * fy());

    dog->stopAllActions();
    dog->setPosition(at(kDog.x, kDog.y));
    dog->runAction(JumpBy::create(kDogHop, {0, 0}, kDogHopHeight * fy(), 1));
    dog->runAction(Sequence::create(Show::create(), DelayTime::create(kDogOut), Hide::create()));
    dog->setAnimation(kTrack, kDogWalkLoop, true);
    // The walk runs alongside the hop, whose own displacement is zero. At fx = 1 the dog goes from
    // x 604 to 504 in 4 s, then walks on the spot until it is hidden at 8 s.
    dog->runAction(MoveBy::create(kDogWalk, {kDogWalkBy * fx(), 0}));
    return true;
}

void Phase4_SnowView::SetDog() {
    // The dog stays where its walk left it; the next kennel tap places it again.
    kennel->setTexture(kKennel.file);
    kennel->setPosition(at(kKennel.x, kKennel.y));
    kennel->setScale(kKennel.sx * fx(), kKennel.sy * fy());
    dogOut = false;
}

// ---- The slides -----------------------------------------------------------------------------

bool Phase4_SnowView::tapCat() {
    // The slide lasts 2 + 0.5 + 0.5 + 0.5 = 3.5 s, exactly the touch pause, so a tap could arrive
    // just as it ends. Refusing a cat that still has actions keeps the scale read below the
    // resting one; a scale read in mid-slide would become the new home size.
    if (!idle(cat) || !hit(cat)) return false;
    slideVoice();
    playSound(kSliding);
    pauseFor(kCatPause);
    cat->setAnimation(kTrack, kCatSleep, false);
    cat->stopAllActions();

    const float sx = cat->getScaleX(), sy = cat->getScaleY();
    cat->runAction(Sequence::create(
        MoveBy::create(kCatDropSeconds, {0, kCatDrop * fy()}),
        Spawn::create(ScaleTo::create(kCatLeapSeconds, sx + kCatGrow * fx(), sy + kCatGrow * fy()),
                      MoveTo::create(kCatLeapSeconds, at(kCatLanding.x, kCatLanding.y)),
                      ZorderChange::create(kCatSlideZ)),
        DelayTime::create(kCatLeapSeconds),
        MoveTo::create(kCatLeapSeconds, at(kCatGone.x, kCatGone.y)),
        CallFunc::create([this, sx, sy] {
            // Home at once: its scale from before the slide, its seat, its place in the row.
            cat->setScale(sx, sy);
            cat->setPosition(at(kCat.x, kCat.y));
            cat->setLocalZOrder(0);
        })));
    return true;
}

bool Phase4_SnowView::tapPenguin() {
    if (!hit(penguin)) return false;
    slideVoice();
    playSound(kTapSound);
    playSound(kSliding);
    pauseFor(kPenguinPause);
    // The two moves are relative and opposite, so the penguin returns to its seat without its
    // position being stored: at fy = 1, y goes 433, 293, 433. The 3.2 s pause outlasts the 2 s
    // slide.
    penguin->runAction(
        Sequence::create(MoveBy::create(kPenguinDropSeconds, {0, kPenguinDrop * fy()}),
                         MoveBy::create(0, {0, -kPenguinDrop * fy()})));
    return true;
}
