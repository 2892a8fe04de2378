// The garden's play: digging, the card, the soil, the watering, growth and the harvest.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/StoredKeys.h"
#include "game/lessons/Phase1_View1.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace garden;

namespace {

// Runs a planting lesson as a chain of stages: dig a pit, choose a plant, cover the seed, water
// it, then grow and harvest a lily, a sunflower or an orange tree. The build methods create the
// props up front, many of them hidden, scaled to zero or parked off-screen. A began method takes a
// touch in its own stage only and, for a drag, records the item in dragItem. The moved method
// tests for arrival, and endedDrag undoes a drag that fell short, except the sun's, whose release
// ends the lesson. Timed callbacks move stage on and reopen touch.
constexpr int kTrack = 1;
constexpr const char* kHidden = "Hole_hidden.png";
constexpr const char* kTapSound = "P1_Ltap button.mp3";
constexpr const char* kFlowerGrow = "P1_Lflower grow.mp3";
constexpr const char* kGive = "P1_Lflower give.mp3";
constexpr const char* kPourSound = "P1_Lwater pour.mp3";
constexpr const char* kSoilOut = "P1_Lsoil put out side.mp3";
constexpr float kHintDelay = 0.1f;
constexpr float kBasketBoxSide = 150;

// Where things go, design space.
constexpr Vec2 kCopyDrop{312.19f, 323.32f};
constexpr Vec2 kCopyRest{100.5f, 294.36f};
// Used both to build the pile and to put it back in endedDrag, so a failed drag ends where it
// began.
constexpr Vec2 kSoilRest{215, 250};
constexpr Vec2 kSoilIntoPit{506.0f, 181.5f};
// The x is also used negated, which gives the place past the left edge where the can enters and
// later leaves.
constexpr Vec2 kCanRest{109.58f, 274.42f};
// The same point as kWaterTarget, so a can that reaches the target is parked right on it.
constexpr Vec2 kCanPour{421, 265};
constexpr Vec2 kWaterPour{481, 250};
// Held relative to the finger, like kWaterOffset. The difference between the two, 55 right and 20
// down, keeps the stream at one place beside the can while both follow the touch.
constexpr Vec2 kCanOffset{90, 5};
constexpr Vec2 kWaterOffset{145, -15};
// Passed to sprites unscaled. Parking a sprite here keeps it out of view without changing its
// visibility flag, so a later setPosition or Place is enough to bring it in.
constexpr Vec2 kOffscreen{1000000, 1000000};

constexpr Vec2 kSoilHintSpot{496, 246};
constexpr Vec2 kCardTarget{536, 264};
constexpr Vec2 kWaterTarget{421, 265};
constexpr Vec2 kCrownArea{521, 646};

// Orange leaves: a 6 x 4 grid over the crown (330..645, 490..755).
constexpr Vec2 orangeLeafPoint(size_t i) {
    // The remainder gives the column and the integer quotient the row. For i = 8 that is column 2,
    // row 1, so (456, 578.3); the last leaf, i = 23, lands on (645, 755).
    return {330.0f + static_cast<float>(i % 6) * 63.0f,
            490.0f + static_cast<float>(i / 6) * (265.0f / 3.0f)};
}

int plantIndex(int plant) {
    // Turns a plant id into an array index, with the lily at 0. The ids must run on without gaps
    // from kLily, since cards and kArrowBaseY are indexed with the result.
    return plant - kLily;
}

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------

void Phase1_View1::buildProps() {
    // The pile, the pit and the target sprites start hidden. The targets stay hidden for good:
    // only their position and bounding box are read, for hints and hit tests.
    soilPile =
        addSprite(this, "Phase1_View1ground_hole1.png", at(kSoilRest.x, kSoilRest.y), fx_, fy_);
    soilPile->setVisible(false);
    pit = addSprite(this, "Phase1_View1hole1.png", at(520, 192), fx_, fy_);
    pit->setVisible(false);
    soilHintSpot = addSprite(this, kHidden, at(kSoilHintSpot.x, kSoilHintSpot.y), fx_, fy_);
    soilHintSpot->setVisible(false);
    // An unseen touch area: beganDig tests this sprite's bounding box, not the character's.
    shovelArea = addSprite(this, "Shovelhidden1.png", at(913, 311), fx_, 0.7f * fy_);
    shovelArea->setRotation(-50);
    shovelArea->setVisible(false);
    flyingSoil = addSprite(this, "Phase1_View1shovel_sand.png", kOffscreen, fx_, fy_);
    flyingSoil->setRotation(10);
    seed = addSprite(this, "Phase1_View1dote.png", kOffscreen, avg(), avg());
    cardTarget = addSprite(this, kHidden, at(kCardTarget.x, kCardTarget.y), fx_, fy_);
    cardTarget->setVisible(false);
    can = addSprite(this, "Phase1View1watering_can.png", kOffscreen, fx_, fy_, 8);
    waterTarget = addSprite(this, kHidden, at(kWaterTarget.x, kWaterTarget.y), fx_, fy_, 15);
    waterTarget->setVisible(false);
    // Opacity 0 rather than hidden, because movedCan brings it in with a FadeIn.
    wetSoil = addSprite(this, "Phase1View1_woter_sand.png", at(509, 145), fx_, fy_, 8);
    wetSoil->setOpacity(0);
    // The effect may fail to load. Then water keeps whatever it held before, so the other methods
    // test it before each use and the lesson goes on without the stream.
    if (auto w = ParticleSystem::create("WaterParticle.plist")) {
        w->setPosition(kOffscreen);
        w->setScale(fx_, fy_);
        addChild(w, 15);
        // A plain pointer: once w goes out of scope, the parent's child list is what keeps the
        // effect alive.
        water = w.get();
    }
}

// Builds the sprites of all three plants before a card is chosen, so the growth methods only have
// to run actions on them. Parts that grow start at scale 0, or with no height, and reach full size
// through ScaleTo.
void Phase1_View1::buildPlants() {
    roots = addSprite(this, "Phase1View1_veins3.png", at(536, 168), 0, 0, 15);
    addSprite(this, "Phase1_View1dote-down.png", at(528, 226), 0, 0, 15);
    addSprite(this, "Phase1_View1dote-up.png", at(532, 222), 0, 0, 17);

    lilyStem = addSprite(this, "Phase1_View1L_tree.png", at(536, 169), 0, 0, 15);
    // An anchor height of 0 puts the fixed point at the foot, so scaling makes the stem rise from
    // the ground instead of swelling about its middle.
    lilyStem->setAnchorPoint({0.25f, 0});
    for (size_t i = 0; i < lilyLeaves.size(); ++i) {
        lilyLeaves[i] = addSprite(this, "Phase1_View1L_tree_leaf.png",
                                  at(kLilyLeaves[i].x, kLilyLeaves[i].y), 0, 0, 15);
        lilyLeaves[i]->setAnchorPoint({0.5f, 0});
    }
    for (size_t i = 0; i < lilyBuds.size(); ++i) {
        // Bud and full flower share one point, so beganHarvest can swap one for the other by scale
        // alone. The loop runs over the buds, so lilyFlowers must be at least as long.
        const Vec2 p = at(kLilyBuds[i].x, kLilyBuds[i].y);
        lilyBuds[i] = addSprite(this, "Phase1_View1L_Flower_Lily.png", p, 0, 0, 16);
        lilyFlowers[i] = addSprite(this, "Phase1_View1L_Full_flower.png", p, 0, 0, 16);
    }

    orangeTrunk = addSprite(this, "Phase1_View1O_tree2.png", at(541, 156), 0.3f * fx_, 0, 15);
    orangeTrunk->setAnchorPoint({0.56f, 0});
    // Has the same position and anchor as the trunk, so both scale from the same foot and stay
    // joined.
    orangeCrown = addSprite(this, "Phase1_View1O_tree4.png", at(541, 156), fx_, 0, 15);
    orangeCrown->setAnchorPoint({0.56f, 0});
    for (size_t i = 0; i < orangeLeaves.size(); ++i) {
        const Vec2 p = orangeLeafPoint(i);
        orangeLeaves[i] = addSprite(this, "Phase1_View1O_tree_leaf.png", at(p.x, p.y), 0, 0, 16);
    }
    for (size_t i = 0; i < blossoms.size(); ++i) {
        const Vec2 p = at(kOrangeBlossoms[i].x, kOrangeBlossoms[i].y);
        blossoms[i] = addSprite(this, "Phase1_View1O_flower.png", p, 0, 0, 16);
        oranges[i] = addSprite(this, "Phase1_View1O_orange.png", p, 0, 0, 16);
    }
    // Ten times the normal scale, so that one hidden sprite serves as the touch area for the whole
    // crown.
    crownArea = addSprite(this, kHidden, at(kCrownArea.x, kCrownArea.y), 10 * fx_, 10 * fy_, 15);
    crownArea->setVisible(false);

    sunflowerStem =
        addSprite(this, "Phase1_View1S_tree_line1.png", at(540, 141.7f), 0.3f * fx_, 0, 15);
    sunflowerStem->setAnchorPoint({0.63f, 0});
    // Leaves and their touch areas are children of the stem. Their places are therefore measured
    // in the stem's own size, carry no screen factor, and follow the stem as it is scaled.
    const Size stem = sunflowerStem->getContentSize();
    for (size_t i = 0; i < sunflowerLeaves.size(); ++i) {
        const Vec2 p{stem.width / 2, stem.height * kSunflowerLeaves[i].heightFraction};
        sunflowerLeaves[i] = addSprite(sunflowerStem, kSunflowerLeaves[i].image, p, 0.2f, 0.2f, 16);
        leafAreas[i] = addSprite(sunflowerStem, kHidden, p, 2, 2);
        leafAreas[i]->setVisible(false);
    }
    bud = addSprite(this, "Phase1_View1S1.png", at(538.1f, 462), 0, 0, 16);
    bud->setAnchorPoint({0.5f, 0});
    // Built at full size, unlike the bud, since it appears by fading in. It needs both Show and
    // FadeIn to be seen, because it starts hidden and with opacity 0.
    head = addSprite(this, "Phase1_View1S_sun-flower.png", at(534.1f, 488.8f), fx_, fy_, 16);
    head->setAnchorPoint({0.3f, 0.5f});
    head->setVisible(false);
    head->setOpacity(0);
    headFrames =
        addSprite(this, kHeadBands[0].frame, at(534.1f, 540.8f), 0.85f * fx_, 0.85f * fy_, 15);
    headFrames->setVisible(false);
    auto flower = SkeletonNode::createWithFile("Sunflower.json", "Sunflower.atlas", avg());
    flower->setPosition(kOffscreen);
    flower->setScale(avg());
    addChild(flower, 15);
    sunflower = flower.get();

    // A fixed pool made once; PinkFlower_ArrowMoving places and animates these instead of creating
    // sprites while the lesson runs.
    for (auto& arrow : arrows)
        arrow = addSprite(this, "Phase1_View1arrow.png", kOffscreen, fx_, fy_, 17);
    for (auto& arrow : pinkArrows)
        arrow =
            addSprite(this, "Phase1_View1arrow-pink.png", kOffscreen, 0.5f * fx_, 0.5f * fy_, 17);
}

// Makes the basket in two halves at one shared point beyond the play area, from where
// GirlWithBasket slides them in. The spots and fruit are children of the back half, so they travel
// with it and need no actions of their own.
void Phase1_View1::buildBasket() {
    const Vec2 start{1200 * fx_, 365 * fy_ - 70};
    basketBack = addSprite(this, "Phase1_View1basket_down.png", start, fx_, fy_);
    basketFront = addSprite(this, "Phase1_View1basket_up.png", start, fx_, fy_);
    const Size size = basketBack->getContentSize();
    for (size_t k = 0; k < basketSpots.size(); ++k) {
        // The spots are stored as fractions of the basket image, so they keep their places if its
        // size changes.
        const Vec2 p{size.width * kBasketSpots[k].x, size.height * kBasketSpots[k].y};
        basketSpots[k] = addSprite(basketBack, kHidden, p, 1, 1);
        basketSpots[k]->setVisible(false);
        basketLilies[k] = addSprite(basketBack, "Phase1_View1L_Full_flower.png", p, 0.5f, 0.5f);
        basketLilies[k]->setVisible(false);
        // There are fewer oranges than spots, and this guard keeps the index inside basketOranges.
        if (k < basketOranges.size()) {
            basketOranges[k] = addSprite(basketBack, "Phase1_View1O_orange.png", p, 0.5f, 0.5f);
            basketOranges[k]->setVisible(false);
        }
    }
}

// ---- Shared steps -----------------------------------------------------------------------------

void Phase1_View1::tapSound() {
    AudioEngine::instance().playEffect(kTapSound);
}

// The false flag and a position ask for the small burst at a place; levelBurst passes true and an
// empty position for the one at the end of the lesson.
void Phase1_View1::eventBurst(Vec2 where, float delay) {
    particles->ResetParticle(false, where, delay);
}

void Phase1_View1::levelBurst(float delay) {
    particles->ResetParticle(true, {}, delay);
}

// Stores a true flag under a key made from the view number, here 1. With flush false the value is
// only set in the store and no write-out is asked for at this point.
void Phase1_View1::markViewVisited(bool flush) {
    char key[32];
    // The size limit makes snprintf cut a long key short rather than write past the buffer.
    std::snprintf(key, sizeof key, stored_keys::kIsViewEnableFormat, 1);
    auto& store = KeyValueStore::instance();
    store.setBoolForKey(key, true);
    if (flush) store.flush();
}

void Phase1_View1::pulseMenuControl() {
    ScaleInOutEffect(settingPanel->getMenuControl());
}

// Maps the spot's own anchor point to world space. The basket slides in late in the lesson, so the
// result holds only for the moment of the call and should not be kept.
Vec2 Phase1_View1::basketSpotWorld(int k) const {
    return basketSpots[static_cast<size_t>(k)]->convertToWorldSpace(
        basketSpots[static_cast<size_t>(k)]->getAnchorPointInPoints());
}

// The spot is the origin of the box, not its centre. The world point is brought back to this
// node's space, because it is compared with the bounding boxes of this node's children.
Rect Phase1_View1::basketBox(int k) const {
    return {convertToNodeSpace(basketSpotWorld(k)), {kBasketBoxSide, kBasketBoxSide}};
}

// ---- Stage 0: the character digs -------------------------------------------------------------

bool Phase1_View1::beganDig() {
    if (stage != kStageDig || !shovelArea->getBoundingBox().contains(touchPoint)) return false;
    // From here until the dig is over the tap must not be repeated: touch goes off below and is
    // reopened after 2 s.
    setEventDispatchOff();
    narration.stopReminder();
    if (shovelSparkle) shovelSparkle->setVisible(false);
    tapSound();
    if (narration.isThinking) Thinking_Vocal_Stop();
    setTouchOff();
    // Steps aside towards the pit. Scale_Effect_Pot moves the character by the same 180 the other
    // way, so the two distances must stay equal.
    character->runAction(MoveBy::create(0.2f, {-180 * fx_, 0}));
    eventBurst(character->getPosition(), 0);
    scheduleOnce([this](float) { Touch_Enable(); }, 2, "Touch_Enable");
    // The 0.3 s wait lets the 0.2 s step finish before the digging animation starts.
    scheduleOnce([this](float) { Digging_Pit(); }, 0.3f, "Digging_Pit");
    return true;
}

void Phase1_View1::Digging_Pit() {
    // Blinking and idle expressions are taken off and scheduled again with a start delay of 8,
    // which keeps them from cutting into the digging animation.
    unschedule("Character_Normal_EyeBlink");
    unschedule("Idle_Mode_Expression");
    schedule([this](float) { Character_Normal_EyeBlink(); }, "Character_Normal_EyeBlink", 3,
             kRepeatForever, 8);
    schedule([this](float) { Idle_Mode_Expression(); }, "Idle_Mode_Expression", 10, kRepeatForever,
             8);
    character->clearTracks();
    // Queued once and then as a loop, so the digging carries on for as long as nothing replaces
    // it.
    character->addAnimation(kTrack, kDigging, false);
    character->addAnimation(kTrack, kDigging, true);
    digSound = AudioEngine::instance().playEffect("P1_Ldig in land.mp3");

    const Vec2 soilStart = at(457, 261, false);
    // Hidden during the first 1.3 s; the Show at the head of each throw reveals it. A throw ends
    // with a Hide and a 0.01 s jump back to the start, so the return is not seen.
    flyingSoil->setVisible(false);
    flyingSoil->setPosition(soilStart);
    auto throwOnce = [&] {
        return Sequence::create(
            Show::create(),
            Spawn::create(MoveTo::create(0.2f, at(367, 321)), RotateTo::create(0.2f, 45)),
            MoveTo::create(0.2f, at(212, 262)), Hide::create(),
            JumpTo::create(0.01f, at(457, 261), 0, 1));
    };
    // A throw takes 0.41 s, so the three start at about 1.3, 2.11 and 2.72 s.
    flyingSoil->runAction(Sequence::create(DelayTime::create(1.3f), throwOnce(),
                                           DelayTime::create(0.4f), throwOnce(),
                                           DelayTime::create(0.2f), throwOnce()));

    soilPile->runAction(Sequence::create(
        DelayTime::create(1.4f), SoundAction::create(kSoilOut, 0.2f, 0), Show::create(),
        DelayTime::create(0.6f), SoundAction::create(kSoilOut, 0.2f, 0),
        ImageChange::create("Phase1_View1ground_hole2.png", 0.5f),
        SoundAction::create(kSoilOut, 0.2f, 0), DelayTime::create(0.6f),
        ImageChange::create("Phase1_View1ground_hole3.png", 0.5f)));
    // This sequence is the clock of the stage: the pit shows at 1.3 s, deepens at 1.9 s and again
    // at 2.5 s, and then its last step calls Scale_Effect_Pot, which opens the choice of plants.
    pit->runAction(
        Sequence::create(DelayTime::create(1.3f), Show::create(), DelayTime::create(0.6f),
                         CallFuncN::create([](Node* n) {
                             static_cast<Sprite*>(n)->setTexture("Phase1_View1hole2.png");
                         }),
                         DelayTime::create(0.6f), CallFuncN::create([](Node* n) {
                             static_cast<Sprite*>(n)->setTexture("Phase1_View1hole3.png");
                         }),
                         CallFunc::create([this] { Scale_Effect_Pot(); })));
}

void Phase1_View1::Scale_Effect_Pot() {
    // digSound was stored by Digging_Pit; without this call the sound could run on into the next
    // spoken line.
    AudioEngine::instance().stopEffect(digSound);
    narration.isLabelShown = true;
    playLine(2, 0.5f);
    scheduleOnce([this](float) { Touch_Enable(); }, 0.5f, "Touch_Enable");
    stage = kStageChoose;
    character->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.2f, {180 * fx_, 0})));
    // Each pulse lasts 0.4 s, so delays of 0.4, 0.8 and 1.2 s make the cards swell one after the
    // other. Only the last hands over to Random_Scale, which keeps a single chain running.
    pulseCard(cards[plantIndex(kLily)], 0.4f, false);
    pulseCard(cards[plantIndex(kOrange)], 0.8f, false);
    pulseCard(cards[plantIndex(kSunflower)], 1.2f, true);
}

void Phase1_View1::pulseCard(Sprite* card, float delay, bool thenRandom) {
    // The resting size is read from the card itself, so call this only while the card is not in
    // the middle of a pulse, or the swollen size would become the new rest.
    const float sx = card->getScaleX(), sy = card->getScaleY();
    std::vector<Ptr<FiniteTimeAction>> steps{DelayTime::create(delay),
                                             ScaleTo::create(0.2f, 1.1f * sx, 1.1f * sy),
                                             ScaleTo::create(0.2f, sx, sy)};
    if (thenRandom) steps.push_back(CallFunc::create([this] { Random_Scale(); }));
    card->runAction(Sequence::create(steps));
}

// Pulses one random card and calls itself when done, so one card moves at a time. The chain has no
// end of its own; it stops when beganCard stops the actions of the cards.
void Phase1_View1::Random_Scale() {
    constexpr std::array<int, 3> kByDraw{kLily, kOrange, kSunflower};
    Sprite* card = cards[plantIndex(kByDraw[Random::randomModulo(3)])];
    const float sx = card->getScaleX(), sy = card->getScaleY();
    card->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f * sx, 1.1f * sy),
                                     ScaleTo::create(0.2f, sx, sy),
                                     CallFunc::create([this] { Random_Scale(); })));
}

// ---- Stage 1: the card -----------------------------------------------------------------------

bool Phase1_View1::beganCard() {
    // A non-zero dragItem means something is already held, so a second touch cannot pick up
    // another card.
    if (stage != kStageChoose || dragItem != 0) return false;
    for (int plant : {kLily, kSunflower, kOrange}) {
        Sprite* card = cards[plantIndex(plant)];
        if (!card->getBoundingBox().contains(touchPoint)) continue;
        // The plant id doubles as the drag code. endedDrag recognises a card by codes 1 to 3, so
        // the ids must stay in that range and clear of the other codes.
        dragItem = plant;
        for (Sprite* c : cards)
            c->stopAllActions();
        // The finger drags a copy while the card itself is only hidden, so a failed drop needs no
        // more than removing the copy and showing the card. If no sprite can be made from the
        // texture, an empty one stands in and the drag still works.
        auto copy = Sprite::createWithTexture(Ptr<Texture>(card->getTexture()));
        if (!copy) copy = Sprite::create();
        copy->setScale(card->getScaleX(), card->getScaleY());
        copy->setPosition(touchPoint);
        addChild(copy, card->getLocalZOrder());
        cardCopy = copy.get();
        card->setVisible(false);
        hint->RoundHint(cardTarget->getPosition(), kHintDelay);
        tapSound();
        return true;
    }
    return false;
}

void Phase1_View1::movedCard() {
    // The pointer is null once the card has been delivered, so further moves of the same touch do
    // nothing.
    if (!cardCopy) return;
    reorderChild(cardCopy, 10);
    cardCopy->setRotation(90);
    // Held 80 design units above the finger so that the finger does not cover it.
    cardCopy->setPosition(touchPoint + Vec2(0, 80 * fy_));
    if (!cardCopy->getBoundingBox().intersects(cardTarget->getBoundingBox())) return;
    setTouchOff();
    hint->HideRoundHint();
    cardCopy->setPosition(at(kCopyDrop.x, kCopyDrop.y));
    // The copy turns upright on its way to the rest point, pauses, then slides out on the left,
    // 0.9 s in all.
    cardCopy->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.4f, 0),
                      MoveTo::create(0.4f, at(kCopyRest.x, kCopyRest.y))),
        DelayTime::create(0.2f), MoveTo::create(0.3f, at(-kCopyRest.x, kCopyRest.y, false))));
    // From here the copy belongs to its running actions. If the pointer were kept, lifting the
    // finger would make endedDrag remove the copy halfway.
    cardCopy = nullptr;
    reorderChild(seed, 16);
    seed->setPosition(cardTarget->getPosition());
    // The seed appears at the target and drops 100 design units into the pit, where it stays until
    // growthStart fades it.
    const Vec2 seedEnd = cardTarget->getPosition() - Vec2(0, 100 * fy_);
    seed->runAction(Sequence::create(
        MoveTo::create(0.3f, seedEnd),
        CallFunc::create([] { AudioEngine::instance().playEffect("P1_Lseed put in dig.mp3"); }),
        ScaleTo::create(0.2f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.2f, fx_, fy_),
        ScaleTo::create(0.2f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.2f, fx_, fy_),
        DelayTime::create(3)));
    eventBurst(seedEnd, 0.3f);
    stage = kStageSoil;
    // Must come before dragItem is cleared, as the plant id is held only there. growthStart and
    // the later stages branch on chosenPlant.
    chosenPlant = dragItem;
    dragItem = 0;
    scheduleOnce([this](float) { Touch_Enable(); }, 1, "Touch_Enable");
    scheduleOnce([this](float) { GroundHole_Effect(); }, 1, "GroundHole_Effect");
}

void Phase1_View1::GroundHole_Effect() {
    playLine(3, 0.1f);
    // Swells the pile by 5% in a one-second cycle to invite a touch, until beganSoil stops it.
    soilPile->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.5f, fx_, fy_))));
}

// ---- Stage 2: the soil -----------------------------------------------------------------------

bool Phase1_View1::beganSoil() {
    if (stage != kStageSoil || dragItem != 0 || !soilPile->getBoundingBox().contains(touchPoint))
        return false;
    dragItem = 4;
    soilPile->stopAllActions();
    // Stopping the pulse can leave the pile anywhere between 1 and 1.05 times its size, so the
    // resting scale is set again.
    soilPile->setScale(fx_, fy_);
    hint->RoundHint(soilHintSpot->getPosition(), kHintDelay);
    tapSound();
    return true;
}

void Phase1_View1::movedSoil() {
    // Only x follows the finger, so the pile slides along the ground towards the pit and never
    // lifts.
    soilPile->setPositionX(touchPoint.x + 80 * fx_);
    if (!soilPile->getBoundingBox().intersects(pit->getBoundingBox())) return;
    setTouchOff();
    hint->HideRoundHint();
    // Delivered: the pile no longer follows the finger, and its release puts nothing back.
    dragItem = 0;
    reorderChild(soilPile, 9);
    const Vec2 into = at(kSoilIntoPit.x, kSoilIntoPit.y);
    soilPile->runAction(Sequence::create(MoveTo::create(0.5f, into), FadeOut::create(0.5f)));
    eventBurst(into, 0.3f);
    // The pit is gone after 0.8 s, while the pile is still fading over it. Only then does the can
    // come in.
    pit->runAction(
        Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.5f), CallFunc::create([this] {
                             // Runs before touch is reopened, so the first touch let through
                             // already meets the watering stage.
                             WaterJugEffect();
                             Touch_Enable();
                         })));
}

void Phase1_View1::WaterJugEffect() {
    playLine(4, 0.5f);
    stage = kStageWater;
    // Starts at the mirrored x, left of the play area, and slides to its rest. The pulse is
    // started from the callback so that it begins only after the can has arrived.
    can->setPosition(at(-kCanRest.x, kCanRest.y));
    can->runAction(Sequence::create(
        MoveTo::create(0.3f, at(kCanRest.x, kCanRest.y)), CallFunc::create([this] {
            can->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.5f, 1.05f * fx_, 1.05f * fy_), ScaleTo::create(0.5f, fx_, fy_))));
        })));
}

// ---- Stage 3: the watering -------------------------------------------------------------------

bool Phase1_View1::beganCan() {
    if (stage != kStageWater || dragItem != 0 || !can->getBoundingBox().contains(touchPoint))
        return false;
    dragItem = 5;
    can->stopAllActions();
    hint->RoundHint(waterTarget->getPosition(), kHintDelay);
    tapSound();
    return true;
}

void Phase1_View1::movedCan() {
    // Level 16 lifts the can and the stream above the plant parts at 15.
    reorderChild(can, 16);
    if (water) reorderChild(water, 16);
    can->setRotation(30);
    if (water) water->setPosition(touchPoint + Vec2(kWaterOffset.x * fx_, kWaterOffset.y * fy_));
    can->setPosition(touchPoint + Vec2(kCanOffset.x * fx_, kCanOffset.y * fy_));
    // This method runs for each move of the finger. The flag lets the looping sound start once per
    // drag, so pourSound keeps the one id that has to be stopped later.
    if (!pouring) {
        pourSound = AudioEngine::instance().playEffect(kPourSound, true);
        pouring = true;
    }
    if (!can->getBoundingBox().intersects(waterTarget->getBoundingBox())) return;
    hint->HideRoundHint();
    // Cleared on arrival, so lifting the finger does not make endedDrag stop the sound or put the
    // can back. The sound goes on until growthStart ends it a second later.
    dragItem = 0;
    if (water) water->setPosition(at(kWaterPour.x, kWaterPour.y));
    can->setPosition(at(kCanPour.x, kCanPour.y));
    // The can pours on the spot for 1 s, the same wait as for growthStart, then returns upright to
    // its rest and leaves on the left.
    can->runAction(Sequence::create(
        DelayTime::create(1),
        Spawn::create(MoveTo::create(0.2f, at(kCanRest.x, kCanRest.y)), RotateTo::create(0.2f, 0)),
        DelayTime::create(0.3f), MoveTo::create(0.2f, at(-kCanRest.x, kCanRest.y, false))));
    eventBurst(seed->getPosition(), 0.3f);
    narration.stopReminder();
    wetSoil->runAction(FadeIn::create(0.5f));
    // No began method accepts this stage, so taps have no effect until growthStart moves on.
    stage = kStageGrowing;
    setTouchOff();
    scheduleOnce([this](float) { growthStart(); }, 1, "growth");
}

// ---- Stage 4: growth -------------------------------------------------------------------------

void Phase1_View1::growthStart() {
    AudioEngine::instance().stopEffect(pourSound);
    pouring = false;
    AudioEngine::instance().playEffect("P1_Lplant grow.mp3");
    playLine(5, 0.5f);
    if (water) water->stopSystem();
    // Set before the plant has grown. What holds back early taps is touch, off since the pour;
    // each growth method has its own point for reopening it.
    stage = kStageYoungPlant;
    seed->runAction(FadeOut::create(4));
    // Uses the choice made in movedCard. An unknown value grows nothing.
    switch (chosenPlant) {
        case kLily:
            Pinkflower_Tree();
            break;
        case kSunflower:
            Sunflower_Tree();
            break;
        case kOrange:
            Orange_Tree();
            break;
        default:
            break;
    }
}

// Roots and stem reach full size together after 6 s, the stem by way of 0.6 at 3 s. Touch comes
// back indirectly: the second leaf starts the arrows, and PinkFlower_ArrowMoving schedules
// Touch_Enable for the lily.
void Phase1_View1::Pinkflower_Tree() {
    roots->runAction(ScaleTo::create(6, fx_, fy_));
    lilyStem->runAction(
        Sequence::create(ScaleTo::create(3, 0.6f * fx_, 0.6f * fy_), ScaleTo::create(3, fx_, fy_)));
    for (size_t i = 0; i < lilyLeaves.size(); ++i) {
        std::vector<Ptr<FiniteTimeAction>> steps{
            DelayTime::create(kLilyLeafGrowth[i].wait),
            ScaleTo::create(kLilyLeafGrowth[i].grow, fx_, fy_)};
        // Only one leaf may carry the callback, otherwise the arrows would be restarted in
        // mid-flight.
        if (i == 1) steps.push_back(CallFunc::create([this] { PinkFlower_ArrowMoving(); }));
        lilyLeaves[i]->runAction(Sequence::create(steps));
    }
    // Leaves the scene first, so that GirlWithBasket can change the character's look out of sight.
    character->runAction(Sequence::create(
        DelayTime::create(14), MoveTo::create(0.5f, {1200 * fx_, character->getPositionY()}),
        CallFunc::create([this] { GirlWithBasket(); })));
}

void Phase1_View1::Sunflower_Tree() {
    setTouchOff();
    roots->runAction(Sequence::create(ScaleTo::create(3, 0.3f * fx_, 0.3f * fy_),
                                      DelayTime::create(1), ScaleTo::create(2, fx_, fy_)));
    sunflowerStem->runAction(Sequence::create(ScaleTo::create(3, 0.7f * fx_, 0.3f * fy_),
                                              ScaleTo::create(3, 0.8f * fx_, 0.8f * fy_)));
    bud->runAction(Sequence::create(
        DelayTime::create(6), ScaleTo::create(0.2f, 0.5f * fx_, 0.5f * fy_),
        ScaleTo::create(1, fx_, fy_), DelayTime::create(1.5f), CallFunc::create([this] {
            SunFlowerLeaf_Effect();
            narration.lineNumber = 6;
            Vocal_Text();
            Touch_Enable();
        })));
}

void Phase1_View1::Orange_Tree() {
    roots->runAction(Sequence::create(ScaleTo::create(3, 0.3f * fx_, 0.3f * fy_),
                                      DelayTime::create(1), ScaleTo::create(2, fx_, fy_)));
    // The trunk is full grown at 6 s and waits another 6 s, so the child can tap it only after 12
    // s.
    orangeTrunk->runAction(Sequence::create(ScaleTo::create(3, 0.7f * fx_, 0.3f * fy_),
                                            DelayTime::create(1), ScaleTo::create(2, fx_, fy_),
                                            DelayTime::create(6), CallFunc::create([this] {
                                                narration.lineNumber = 6;
                                                Vocal_Text();
                                                Touch_Enable();
                                            })));
    // The crown grows to 0.6 while hidden. Orange_Tree1_Moving reveals it at that size and only
    // has to carry it on to full.
    orangeCrown->setVisible(false);
    orangeCrown->runAction(ScaleTo::create(3, 0.6f * fx_, 0.6f * fy_));
}

// Plays the rising arrows for whichever plant was chosen, at a height taken from kArrowBaseY. For
// the lily it also ends the wait for touch; the other two plants reopen it elsewhere.
void Phase1_View1::PinkFlower_ArrowMoving() {
    const float baseY = kArrowBaseY[static_cast<size_t>(plantIndex(chosenPlant))];
    // Three batches of ten rising arrows, the later ones 1.5 s and 3 s behind.
    for (size_t i = 0; i < arrows.size(); ++i) {
        const float x = kArrowColumns[i % kArrowColumns.size()];
        // Every second row sits 40 lower, which staggers the arrows.
        const float y = baseY - ((i / kArrowColumns.size()) % 2 ? 40.0f : 0.0f);
        // Integer division on purpose: arrow 17 gives 1, so it waits 1.5 s, and arrow 23 gives 2
        // and waits 3 s.
        const float wait = 1.5f * static_cast<float>(i / 10);
        Sprite* arrow = arrows[i];
        arrow->stopAllActions();
        // An earlier run leaves an arrow faded out, so opacity and position are set afresh before
        // the new actions start.
        arrow->setOpacity(255);
        arrow->setPosition(kOffscreen);
        arrow->runAction(Sequence::create(DelayTime::create(wait), Place::create(at(x, y - 100)),
                                          MoveTo::create(1, at(x, y)), FadeOut::create(0.5f)));
    }
    // Pink arrows run up the roots from both sides.
    struct Path {
        Vec2 from, corner, to;
        // Degrees added during the last leg, from corner to end, so that the arrow points up the
        // root.
        float turn;
        bool mirrored;
    };
    constexpr std::array<Path, 2> kPaths{{
        {{427, 163}, {512, 163}, {512, 214}, -90, false},
        {{652, 163}, {542, 163}, {542, 214}, 90, true},
    }};
    for (size_t side = 0; side < kPaths.size(); ++side) {
        const Path& path = kPaths[side];
        for (size_t j = 0; j < 10; ++j) {
            // The first side uses arrows 0 to 9 and the second 10 to 19, so the pool must hold at
            // least twenty.
            Sprite* arrow = pinkArrows[side * 10 + j];
            arrow->stopAllActions();
            arrow->setOpacity(255);
            // RotateBy adds to the current angle, so an arrow must start from 0 or it would end up
            // turned too far.
            arrow->setRotation(0);
            arrow->setFlippedX(path.mirrored);
            arrow->setPosition(kOffscreen);
            arrow->runAction(
                Sequence::create(DelayTime::create(0.5f * static_cast<float>(j)),
                                 Place::create(at(path.from.x, path.from.y)),
                                 MoveTo::create(0.5f, at(path.corner.x, path.corner.y)),
                                 Spawn::create(MoveTo::create(0.5f, at(path.to.x, path.to.y)),
                                               RotateBy::create(0.5f, path.turn)),
                                 FadeOut::create(0.5f)));
        }
    }
    if (chosenPlant == kLily) {
        scheduleOnce([this](float) { Touch_Enable(); }, 8, "Touch_Enable");
        playLine(6, 8);
    }
}

void Phase1_View1::SunFlowerLeaf_Effect() {
    Sprite* leaf = sunflowerLeaves[Random::randomModulo(3)];
    // Waiting leaves pulse between 0.2 and 0.3, while a tapped one grows to 1, so 0.5 tells them
    // apart. Drawing an opened leaf ends the chain.
    if (leaf->getScaleX() > 0.5f) return;
    leaf->runAction(Sequence::create(ScaleTo::create(0.2f, 0.3f), ScaleTo::create(0.2f, 0.2f),
                                     CallFunc::create([this] { SunFlowerLeaf_Effect(); })));
}

// ---- Stage 5: the young plant ----------------------------------------------------------------

bool Phase1_View1::beganYoungPlant() {
    if (stage != kStageYoungPlant) return false;
    if (chosenPlant == kSunflower) {
        // The leaf areas are children of the stem, so the touch is taken through world space into
        // the stem's space before it is compared with their boxes.
        const Vec2 inStem = sunflowerStem->convertToNodeSpace(convertToWorldSpace(touchPoint));
        for (size_t k = 0; k < leafAreas.size(); ++k) {
            Sprite* leaf = sunflowerLeaves[k];
            if (leafDone[k] || leaf->getScaleX() == 1 ||
                !leafAreas[k]->getBoundingBox().contains(inStem))
                continue;
            tapSound();
            leaf->stopAllActions();
            setTouchOff();
            // Marked at the tap, not at the end of the growth, so the same leaf cannot count
            // twice.
            leafDone[k] = true;
            leaf->runAction(Sequence::create(ScaleTo::create(0.2f, 1),
                                             CallFunc::create([this] { Touch_Enable(); })));
            eventBurst(touchPoint, 0);
            if (leafDone[0] && leafDone[1] && leafDone[2]) {
                narration.stopReminder();
                // beganFlowers takes no touch for the sunflower, so this stage is just a pause for
                // the arrows until Sunflower_ImageChange moves on to the harvest.
                stage = kStageFlowers;
                playLine(7, 0.2f);
                scheduleOnce([this](float) { PinkFlower_ArrowMoving(); }, 1, "arrows");
                scheduleOnce([this](float) { Sunflower_ImageChange(); }, 5.5f,
                             "Sunflower_ImageChange");
            }
            return true;
        }
        return false;
    }
    if (chosenPlant == kOrange) {
        if (!orangeTrunk->getBoundingBox().contains(touchPoint)) return false;
        tapSound();
        narration.stopReminder();
        // Also moves the stage on, so a second tap on the trunk is no longer taken here.
        Orange_Tree1_Moving();
        return true;
    }
    if (chosenPlant == kLily) {
        bool onLeaf = false;
        for (Sprite* leaf : lilyLeaves)
            onLeaf = onLeaf || leaf->getBoundingBox().contains(touchPoint);
        if (!onLeaf) return false;
        setTouchOff();
        // One tap sound, one line and one pulse for the six buds together.
        tapSound();
        narration.stopReminder();
        narration.lineNumber = 10;
        for (size_t k = 0; k < lilyBuds.size(); ++k) {
            // Gives each bud a size of its own: a draw of 0.5 yields 0.3 + 0.1 = 0.4 times avg().
            const float s = avg() * static_cast<float>(0.3 + 0.2 * Random::unit());
            std::vector<Ptr<FiniteTimeAction>> steps{ScaleTo::create(0.5f, s)};
            if (k == 0)
                steps.push_back(CallFunc::create([this] {
                    Touch_Enable();
                    Vocal_Text();
                    Flower_Efffect();
                }));
            lilyBuds[k]->runAction(Sequence::create(steps));
        }
        stage = kStageFlowers;
        return true;
    }
    return false;
}

void Phase1_View1::Flower_Efffect() {
    for (Sprite* b : lilyBuds) {
        // The 0.1 is added, not multiplied, so a bud resting at 0.3 swings up to 0.4 and a larger
        // one can pass half size.
        const float s = b->getScaleX();
        b->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, s + 0.1f), ScaleTo::create(0.5f, s))));
    }
}

void Phase1_View1::Sunflower_ImageChange() {
    bud->runAction(FadeOut::create(1));
    sunflower->setPosition(bud->getPosition());
    sunflower->setAnimation(kTrack, "animation", false);
    // Times the flower head to the opening animation: it begins to fade in at 3.5 s and is
    // complete at 4.5 s, when SunEffect takes over.
    head->runAction(Sequence::create(DelayTime::create(3.5f), Show::create(), FadeIn::create(1),
                                     CallFunc::create([this] { SunEffect(); })));
    stage = kStageHarvest;
}

void Phase1_View1::SunEffect() {
    playLine(8, 12);
    playLine(9, 26);
    headFrames->setVisible(true);
    headFrames->runAction(ImageChange::create(kHeadBands[1].frame, 0.2f));
    head->runAction(Sequence::create(DelayTime::create(0.2f), RotateTo::create(0.5f, 15)));
    // This changes only the scale, so it can go on while movedSun sets the position.
    sun->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.1f * avg()), ScaleTo::create(0.5f, avg()))));
}

void Phase1_View1::Orange_Tree1_Moving() {
    playLine(7, 0.5f);
    stage = kStageFlowers;
    orangeCrown->setVisible(true);
    orangeCrown->setOpacity(0);
    orangeCrown->runAction(Sequence::create(
        Spawn::create(FadeIn::create(1), ScaleTo::create(4, fx_, fy_)), DelayTime::create(2),
        CallFunc::create([this] { Orange_plant_Growing_Vocal1(); }), DelayTime::create(2),
        CallFunc::create([this] { Touch_Enable(); })));
    // The leaves wait 4 s, until the crown has its full size, because their points are laid out
    // for the grown crown.
    for (Sprite* leaf : orangeLeaves)
        leaf->runAction(Sequence::create(DelayTime::create(4), ScaleTo::create(1, fx_, fy_)));
    scheduleOnce([this](float) { PinkFlower_ArrowMoving(); }, 5, "arrows");
    character->runAction(Sequence::create(
        DelayTime::create(6), MoveTo::create(0.5f, {1200 * fx_, character->getPositionY()}),
        CallFunc::create([this] { GirlWithBasket(); })));
}

void Phase1_View1::Orange_plant_Growing_Vocal1() {
    playLine(8, 0.2f);
    // Set far ahead; beganFlowers cancels it once the crown has been tapped.
    playLine(9, 26);
}

void Phase1_View1::GirlWithBasket() {
    character->clearTracks();
    // The slot is looked up and may be absent. Zero alpha makes it invisible while the skeleton
    // stays as it is.
    if (auto* slot = character->findSlot("Showel")) {
        Color4F color = slot->getColor();
        color.a = 0;
        slot->setColor(color);
    }
    character->setAnimation(kTrack, kRest, true);
    character->runAction(
        Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, at(824, 220))));
    const Vec2 basketAt{824 * fx_ + i5_, 365 * fy_ - 50};
    // Both halves share one target, delay and duration, also those of the character's move, so the
    // basket stays whole and arrives together with the character.
    for (Sprite* part : {basketBack, basketFront})
        part->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, basketAt)));
}

// ---- Stage 6: flowers ------------------------------------------------------------------------

bool Phase1_View1::beganFlowers() {
    if (stage != kStageFlowers) return false;
    if (chosenPlant == kLily) {
        for (size_t k = 0; k < lilyBuds.size(); ++k) {
            Sprite* b = lilyBuds[k];
            // A bud counts until it has opened. Its pulse lifts it above half size at times,
            // so the size alone would turn some taps away.
            if (budDone[k] || !b->getBoundingBox().contains(touchPoint)) continue;
            AudioEngine::instance().playEffect(kFlowerGrow);
            // Ends the endless pulse from Flower_Efffect, which would otherwise go on changing the
            // scale of the opened bud.
            b->stopAllActions();
            b->runAction(Sequence::create(ScaleTo::create(0.2f, 0.5f * avg()),
                                          CallFunc::create([this] { Touch_Enable(); })));
            budDone[k] = true;
            if (std::all_of(budDone.begin(), budDone.end(), [](bool d) { return d; })) {
                narration.stopReminder();
                playLine(7, 0.1f);
                stage = kStageHarvest;
                scheduleOnce(
                    [this](float) {
                        // The last flower may be in the basket before the 14.5 s are over.
                        // deliverLily raises the stage, and this test then drops the late prompt.
                        // It relies on kStageOranges being greater than kStageHarvest.
                        if (stage >= kStageOranges) return;
                        narration.lineNumber = 8;
                        Vocal_Text();
                    },
                    14.5f, "Vocal_Text_8");
            }
            return true;
        }
        return false;
    }
    if (chosenPlant == kOrange) {
        if (!crownArea->getBoundingBox().contains(touchPoint)) return false;
        AudioEngine::instance().playEffect(kFlowerGrow);
        setTouchOff();
        // One tap on the crown opens all the blossoms together; picking them one by one begins in
        // the harvest stage.
        for (Sprite* b : blossoms)
            b->runAction(ScaleTo::create(0.5f, 0.5f * avg()));
        cancelLine(9);
        stage = kStageHarvest;
        playLine(10, 0.5f);
        scheduleOnce([this](float) { Touch_Enable(); }, 5, "Touch_Enable");
        return true;
    }
    return false;
}

// ---- Stage 7: harvest, or the sun ------------------------------------------------------------

bool Phase1_View1::beganHarvest() {
    if (stage != kStageHarvest) return false;
    if (chosenPlant == kLily) {
        if (dragItem != 0) return false;
        for (size_t k = 0; k < lilyBuds.size(); ++k) {
            // The bud's box is the one tested, even though the flower is dragged, as the flower
            // has no size until now.
            if (flowerDone[k] || !lilyBuds[k]->getBoundingBox().contains(touchPoint)) continue;
            const int spot = static_cast<int>(k);
            tapSound();
            hint->RoundHint(basketSpotWorld(spot), kHintDelay);
            lilyFlowers[k]->stopAllActions();
            // Swaps bud for flower at the same point and size, so it looks as if the bud itself
            // were picked up.
            lilyFlowers[k]->setScale(0.5f * avg());
            lilyBuds[k]->stopAllActions();
            lilyBuds[k]->setScale(0);
            // Codes 101 to 106 stand for the six lilies, so flower 2 becomes 103. movedFlower and
            // endedDrag subtract 101 to get the index back.
            dragItem = 101 + spot;
            return true;
        }
        return false;
    }
    if (chosenPlant == kSunflower) {
        if (!sun->getBoundingBox().contains(touchPoint)) return false;
        tapSound();
        dragItem = 50;
        return true;
    }
    if (chosenPlant == kOrange) {
        for (size_t k = 0; k < blossoms.size(); ++k) {
            if (blossomDone[k] || !blossoms[k]->getBoundingBox().contains(touchPoint)) continue;
            tapSound();
            // Marked at once so that this blossom is not counted twice; the orange then grows in
            // its place while the blossom shrinks away.
            blossomDone[k] = true;
            setTouchOff();
            oranges[k]->runAction(Sequence::create(ScaleTo::create(0.5f, 0.5f * avg()),
                                                   CallFunc::create([this] { Touch_Enable(); })));
            blossoms[k]->runAction(ScaleTo::create(0.5f, 0));
            if (std::all_of(blossomDone.begin(), blossomDone.end(), [](bool d) { return d; })) {
                scheduleOnce([this](float) { Orange_Effect(); }, 0.5f, "Orange_Effect");
                // From the last blossom on, touches go to beganOranges, which lets the fruit be
                // dragged.
                stage = kStageOranges;
                playLine(11, 0.5f);
                playLine(12, 12);
            }
            return true;
        }
        return false;
    }
    return false;
}

void Phase1_View1::movedFlower() {
    // Valid only while dragItem is between 101 and 106; the index is not checked here.
    const int k = dragItem - 101;
    Sprite* flower = lilyFlowers[static_cast<size_t>(k)];
    reorderChild(flower, 20);
    flower->setPosition(touchPoint + Vec2(10 * fx_, 40 * fy_));
    // A flower is accepted only at the spot with its own number, the one that RoundHint pointed
    // out when it was picked up.
    if (!flower->getBoundingBox().intersects(basketBox(k))) return;
    deliverLily(k);
}

void Phase1_View1::deliverLily(int k) {
    const auto i = static_cast<size_t>(k);
    character->clearTracks();
    queueOnce(kHappy, kRest);
    AudioEngine::instance().playEffect(kGive);
    // The dragged flower is hidden and its twin in the basket shown at the spot, so nothing has to
    // change parent.
    lilyFlowers[i]->setVisible(false);
    basketLilies[i]->setVisible(true);
    // With no drag left, lifting the finger does not send the flower back.
    dragItem = 0;
    flowerDone[i] = true;
    hint->HideRoundHint();
    eventBurst(basketSpotWorld(k), 0.1f);
    // The steps below close the lesson, so they run only for the last flower.
    if (!std::all_of(flowerDone.begin(), flowerDone.end(), [](bool d) { return d; })) return;
    levelBurst(0.2f);
    playLine(9, 0.5f);
    pulseMenuControl();
    markViewVisited(true);
    narration.stopReminder();
    stage = kStageOranges;
    lessonEnded = true;
    setTouchOff();
}

void Phase1_View1::movedSun() {
    sun->setPositionX(touchPoint.x);
    const Vec2 toSun = sun->getPosition() - head->getPosition();
    const float angle = radiansToDegrees(std::atan2(toSun.y, toSun.x));
    // Negated because atan2 and the sprite turn in opposite senses. The offset depends on the half
    // of the screen: a sun at 45 degrees on the right gives -45 + 50 = 5, and one at 135 degrees
    // on the left gives 0.
    head->setRotation(-angle + (sun->getPositionX() > 512 * fx_ ? 50.0f : 135.0f));
    // Dividing by fx_ turns the touch into design units, in which the bands are looked up. Where
    // no band matches, the last frame stays.
    const HeadBand* band = headBandFor(touchPoint.x / fx_);
    if (!band) return;
    headFrames->runAction(ImageChange::create(band->frame, 0.2f));
    // Dragging calls this many times within one band, and the flag keeps the line from being
    // spoken more than once.
    if (band->speaksLine10 && !line10Played) {
        line10Played = true;
        narration.lineNumber = 10;
        Vocal_Text();
    }
}

void Phase1_View1::Orange_Effect() {
    for (Sprite* spot : basketSpots) {
        const float s = spot->getScaleX();
        spot->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.2f, 1.05f * s), ScaleTo::create(0.2f, s))));
    }
}

// ---- Stage 8: oranges into the basket --------------------------------------------------------

bool Phase1_View1::beganOranges() {
    if (stage != kStageOranges || chosenPlant != kOrange || dragItem != 0) return false;
    for (size_t k = 0; k < oranges.size(); ++k) {
        if (orangeDone[k] || !oranges[k]->getBoundingBox().contains(touchPoint)) continue;
        tapSound();
        hint->RoundHint(basketSpotWorld(static_cast<int>(k)), kHintDelay);
        oranges[k]->stopAllActions();
        // Codes 201 to 205 keep oranges apart from lilies in endedDrag; orange 3 becomes 204.
        dragItem = 201 + static_cast<int>(k);
        return true;
    }
    return false;
}

void Phase1_View1::movedOrange() {
    const int k = dragItem - 201;
    Sprite* orange = oranges[static_cast<size_t>(k)];
    // Drawn well above the other sprites while it is held; endedDrag puts it back to 16, the level
    // it was built with.
    reorderChild(orange, 52);
    orange->setPosition(touchPoint + Vec2(0, 50 * fy_));
    if (!orange->getBoundingBox().intersects(basketBox(k))) return;
    deliverOrange(k);
}

void Phase1_View1::deliverOrange(int k) {
    const auto i = static_cast<size_t>(k);
    AudioEngine::instance().playEffect(kGive);
    queueOnce(kHappy, kRest);
    // The spot is a world point, but MoveTo works in this node's space, hence the conversion. The
    // orange glides there in 0.2 s and is then hidden.
    oranges[i]->runAction(Sequence::create(
        MoveTo::create(0.2f, convertToNodeSpace(basketSpotWorld(k))), Hide::create()));
    dragItem = 0;
    orangeDone[i] = true;
    hint->HideRoundHint();
    if (!std::all_of(orangeDone.begin(), orangeDone.end(), [](bool d) { return d; })) return;
    narration.stopReminder();
    cancelLine(12);
    levelBurst(0.1f);
    markViewVisited(false);
    pulseMenuControl();
    playLine(13, 0.5f);
    lessonEnded = true;
    setTouchOff();
}

// ---- Releases --------------------------------------------------------------------------------

void Phase1_View1::endedDrag() {
    // The code in dragItem picks what to undo. Zero matches no branch, so a release after a
    // delivery changes nothing.
    if (dragItem >= 1 && dragItem <= 3) {
        if (cardCopy) cardCopy->removeFromParent();
        cardCopy = nullptr;
        cards[static_cast<size_t>(plantIndex(dragItem))]->setVisible(true);
        hint->HideRoundHint();
        dragItem = 0;
    } else if (dragItem == 4) {
        hint->HideRoundHint();
        dragItem = 0;
        // Moves the pile back at once, without an action, so it can be picked up again right away.
        soilPile->setPosition(at(kSoilRest.x, kSoilRest.y));
    } else if (dragItem == 5) {
        hint->HideRoundHint();
        // Sound, flag, tilt and stream are all reset here, so that the next drag starts pouring
        // afresh.
        AudioEngine::instance().stopEffect(pourSound);
        pouring = false;
        dragItem = 0;
        can->setRotation(0);
        can->setPosition(at(kCanRest.x, kCanRest.y));
        if (water) water->setPosition(kOffscreen);
    } else if (dragItem == 50) {
        dragItem = 0;
        // The sun can still be dragged after the lesson has ended; this keeps the burst and the
        // closing line from being repeated.
        if (lessonEnded) return;
        lessonEnded = true;
        levelBurst(0.5f);
        playLine(11, 0.5f);
        markViewVisited(false);
        pulseMenuControl();
        cancelLine(9);
    } else if (dragItem > 100 && dragItem <= 106) {
        const auto k = static_cast<size_t>(dragItem - 101);
        // The flower flies home in 0.2 s and vanishes through a zero-length ScaleTo. The bud
        // returns after the same 0.2 s, so the swap is not noticed and the bud can be picked
        // again.
        lilyFlowers[k]->runAction(Sequence::create(MoveTo::create(0.2f, lilyBuds[k]->getPosition()),
                                                   ScaleTo::create(0, 0)));
        lilyBuds[k]->runAction(
            Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0, 0.5f * avg())));
        dragItem = 0;
        hint->HideRoundHint();
    } else if (dragItem > 200 && dragItem <= 205) {
        const auto k = static_cast<size_t>(dragItem - 201);
        reorderChild(oranges[k], 16);
        // The blossom has shrunk to nothing but keeps its position, which marks where the orange
        // hung.
        oranges[k]->runAction(MoveTo::create(0.2f, blossoms[k]->getPosition()));
        dragItem = 0;
        hint->HideRoundHint();
    }
}
