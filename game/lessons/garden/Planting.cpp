// Stages 1 to 3: a card dropped on the pit plants its seed, the soil pile is pushed back, the
// can waters the seed. Each is a drag: picked under the finger, carried, dropped on its
// target or sent home.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/toolkit/HintAnimation.h"

using namespace engine;
using namespace garden;

// ---- Stage 1: the card ------------------------------------------------------------------------

bool Phase1_View1::beganCard() {
    // A second touch during a drag is refused, since another pick would replace the item that
    // dragItem is tracking.
    if (dragItem.holding()) return false;
    // The index also names the plant: movedCard adds it to kLily, so the cards must stay in the
    // order of the plant constants.
    const int k = flow::firstUnder(cards, touchPoint);  // lily, sunflower, orange
    if (k < 0) return false;
    Sprite* card = cards[static_cast<size_t>(k)];
    for (Sprite* c : cards)
        c->stopAllActions();
    // The finger carries a copy; the card waits, hidden, on its slot.
    auto copy = Sprite::createWithTexture(Ptr<Texture>(card->getTexture()));
    // An empty sprite stands in when the texture yields none, so the drag still has a node to move
    // and the steps below need no null test.
    if (!copy) copy = Sprite::create();
    copy->setScale(card->getScaleX(), card->getScaleY());
    copy->setPosition(touchPoint);
    addChild(copy, card->getLocalZOrder());
    // The scene owns the copy from addChild on; cardCopy only points at it and is cleared at
    // delivery or release.
    cardCopy = copy.get();
    dragItem.pick(Held::Card, k, cardCopy,
                  {.offset = {kCardLift.x * fx_, kCardLift.y * fy_}, .z = 10, .rotation = 90});
    // endedCard shows the card again if it is let go short of the pit; after a delivery it stays
    // hidden here.
    card->setVisible(false);
    hint->RoundHint(cardTarget->getPosition(), kHintDelay);
    tapSound();
    return true;
}

// Carries the copy until it meets cardTarget, then plants the seed without waiting for the finger
// to lift. Everything past the overlap test happens once per drag, because the delivery clears
// cardCopy and drops the item.
void Phase1_View1::movedCard() {
    if (!cardCopy) return;
    dragItem.follow(touchPoint);
    if (!flow::meets(cardCopy, cardTarget)) return;
    narration.stopReminder();
    // Touch goes off while the planting plays; the kTouchEnable timer below is set for one second
    // later.
    setTouchOff();
    hint->HideRoundHint();
    cardCopy->setPosition(at(kCopyDrop.x, kCopyDrop.y));
    // The copy turns upright from its carried 90 degrees in 0.4 s, pauses 0.2 s, then slides to
    // the mirrored X in 0.3 s, 0.9 s in all.
    cardCopy->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.4f, 0),
                      MoveTo::create(0.4f, at(kCopyRest.x, kCopyRest.y))),
        DelayTime::create(0.2f), MoveTo::create(0.3f, at(-kCopyRest.x, kCopyRest.y, false))));
    // The copy stays in the scene to finish its slide; with the pointer cleared, later moves stop
    // at the guard above.
    cardCopy = nullptr;
    reorderChild(seed, 16);
    seed->setPosition(cardTarget->getPosition());
    const Vec2 seedEnd = cardTarget->getPosition() - Vec2(0, 100 * fy_);
    // The seed sinks for 0.3 s, sounds as it lands, then pulses twice in 0.8 s. The burst below
    // gets the same end point and the same 0.3 s.
    seed->runAction(Sequence::create(
        MoveTo::create(0.3f, seedEnd),
        CallFunc::create([] { AudioEngine::instance().playEffect("P1_Lseed put in dig.mp3"); }),
        ScaleTo::create(0.2f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.2f, fx_, fy_),
        ScaleTo::create(0.2f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.2f, fx_, fy_),
        DelayTime::create(3)));
    eventBurst(seedEnd, 0.3f);
    stage.enter(kStageSoil);
    // This must come before drop(), while the index still belongs to the carried card. Card 1, the
    // sunflower, gives kLily + 1, and the later stages branch on that value.
    chosenPlant = kLily + dragItem.index();
    dragItem.drop();
    flow::once(*this, timers::kTouchEnable, 1);
    flow::once(*this, timers::kGroundHole, 1);
}

// A release short of the pit undoes the pick: the copy goes, the card returns and the stage is
// unchanged, so the child can try again.
void Phase1_View1::endedCard() {
    if (cardCopy) cardCopy->removeFromParent();
    cardCopy = nullptr;
    cards[static_cast<size_t>(dragItem.index())]->setVisible(true);
    hint->HideRoundHint();
    dragItem.drop();
}

void Phase1_View1::GroundHole_Effect() {
    lines.say(3, flow::after(0.1f));
    soilPile->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.5f, fx_, fy_))));
}

// ---- Stage 2: the soil ------------------------------------------------------------------------

bool Phase1_View1::beganSoil() {
    if (dragItem.holding() || !flow::contains(soilPile, touchPoint)) return false;
    // The pile follows the finger on X only, ahead of it.
    dragItem.pick(Held::Soil, 0, soilPile,
                  {.offset = {kSoilLead.x * fx_, kSoilLead.y * fy_}, .followY = false},
                  flow::Home{.position = at(kSoilRest.x, kSoilRest.y)});
    soilPile->stopAllActions();
    // The pulse may have been stopped halfway, say at 1.03 of the fit scale, so the exact scale is
    // put back.
    soilPile->setScale(fx_, fy_);
    hint->RoundHint(soilHintSpot->getPosition(), kHintDelay);
    tapSound();
    return true;
}

// The pile moves first and is tested afterwards, so the overlap is judged at its new place.
void Phase1_View1::movedSoil() {
    dragItem.follow(touchPoint);
    if (!flow::meets(soilPile, pit)) return;
    narration.stopReminder();
    setTouchOff();
    hint->HideRoundHint();
    // Delivered: the pile no longer follows the finger, and its release puts nothing back.
    dragItem.drop();
    reorderChild(soilPile, 9);
    const Vec2 into = at(kSoilIntoPit.x, kSoilIntoPit.y);
    // The pile slides for 0.5 s and fades for 0.5 s. The pit below is gone after 0.8 s, so the can
    // starts to arrive while the pile is still fading.
    soilPile->runAction(Sequence::create(MoveTo::create(0.5f, into), FadeOut::create(0.5f)));
    eventBurst(into, 0.3f);
    pit->runAction(
        Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.5f), CallFunc::create([this] {
                             // The stage must change before touch returns: WaterJugEffect enters
                             // kStageWater, so the next touch reaches beganCan and not beganSoil.
                             WaterJugEffect();
                             Touch_Enable();
                         })));
}

// Reached only when the pile missed the pit; it goes back to the home given at the pick and the
// stage stays the same.
void Phase1_View1::endedSoil() {
    hint->HideRoundHint();
    dragItem.sendHome();
}

// Opens the watering stage: the can slides in from the mirrored X in 0.3 s and then pulses until
// it is picked.
void Phase1_View1::WaterJugEffect() {
    lines.say(4, flow::after(0.5f));
    stage.enter(kStageWater);
    can->setPosition(at(-kCanRest.x, kCanRest.y));
    can->runAction(Sequence::create(
        MoveTo::create(0.3f, at(kCanRest.x, kCanRest.y)), CallFunc::create([this] {
            // An endless action never finishes and so cannot be a step of a Sequence; the callback
            // starts it separately once the slide is over.
            can->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.5f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.5f, fx_, fy_))));
        })));
}

// ---- Stage 3: the watering --------------------------------------------------------------------

bool Phase1_View1::beganCan() {
    if (dragItem.holding() || !flow::contains(can, touchPoint)) return false;
    // Tilted, above the finger; it rests at its place by the pit when let go.
    dragItem.pick(Held::Can, 0, can,
                  {.offset = {kCanOffset.x * fx_, kCanOffset.y * fy_}, .z = 16, .rotation = 30},
                  flow::Home{.position = at(kCanRest.x, kCanRest.y), .rotation = 0});
    can->stopAllActions();
    hint->RoundHint(waterTarget->getPosition(), kHintDelay);
    tapSound();
    return true;
}

// Water and sound begin with the first move of the can, before it is over the seed; reaching
// waterTarget is what completes the stage.
void Phase1_View1::movedCan() {
    dragItem.follow(touchPoint);
    // Null when the particle file could not be loaded in buildProps; the watering then works
    // without drops.
    if (water) {
        reorderChild(water, 16);
        water->setPosition(touchPoint + Vec2(kWaterOffset.x * fx_, kWaterOffset.y * fy_));
    }
    // Moves arrive many times in one drag; the flag lets only the first start the sound, and the
    // kept id lets endedCan stop it.
    if (!pouring) {
        pourSound = AudioEngine::instance().playEffect(kPourSound, true);
        pouring = true;
    }
    if (!flow::meets(can, waterTarget)) return;
    hint->HideRoundHint();
    // Once dropped, the release no longer reaches endedCan, so it neither sends the can home nor
    // cuts the pouring short.
    dragItem.drop();
    if (water) water->setPosition(at(kWaterPour.x, kWaterPour.y));
    can->setPosition(at(kCanPour.x, kCanPour.y));
    // The can pours for 1 s, returns upright in 0.2 s, waits 0.3 s and leaves in 0.2 s, 1.7 s in
    // all.
    can->runAction(Sequence::create(
        DelayTime::create(1),
        Spawn::create(MoveTo::create(0.2f, at(kCanRest.x, kCanRest.y)), RotateTo::create(0.2f, 0)),
        DelayTime::create(0.3f), MoveTo::create(0.2f, at(-kCanRest.x, kCanRest.y, false))));
    eventBurst(seed->getPosition(), 0.3f);
    narration.stopReminder();
    wetSoil->runAction(FadeIn::create(0.5f));
    // The stage table has no row for kStageGrowing, so no touch rule applies until the growth
    // enters a later stage.
    stage.enter(kStageGrowing);
    setTouchOff();
    flow::once(*this, timers::kGrowth, 1);
}

// Undoes an unfinished pour. Clearing the flag lets the next drag start the sound again, and the
// water is parked off screen because its particle system is kept for reuse.
void Phase1_View1::endedCan() {
    hint->HideRoundHint();
    AudioEngine::instance().stopEffect(pourSound);
    pouring = false;
    dragItem.sendHome();
    if (water) water->setPosition(kOffscreen);
}
