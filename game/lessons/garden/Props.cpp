// The props of the play: soil, pit, seed, can and water, the three plants, the basket.
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace garden;

// Creates the pieces used by the digging, planting and watering before any of them is needed.
// Pieces wait in one of three ways: invisible, parked at kOffscreen, or fully transparent, and the
// stage that uses a piece must undo the matching one. Sprites made from kHidden are never meant to
// be seen; they only mark a place for hints and overlap tests.
void Phase1_View1::buildProps() {
    soilPile =
        addSprite(this, "Phase1_View1ground_hole1.png", at(kSoilRest.x, kSoilRest.y), fx_, fy_);
    soilPile->setVisible(false);
    pit = addSprite(this, "Phase1_View1hole1.png", at(520, 192), fx_, fy_);
    pit->setVisible(false);
    // beganSoil places the round hint here, so moving this marker moves the hint and not the pit's
    // own overlap test.
    soilHintSpot = addSprite(this, kHidden, at(kSoilHintSpot.x, kSoilHintSpot.y), fx_, fy_);
    soilHintSpot->setVisible(false);
    shovelArea = addSprite(this, "Shovelhidden1.png", at(913, 311), fx_, 0.7f * fy_);
    shovelArea->setRotation(-50);
    shovelArea->setVisible(false);
    flyingSoil = addSprite(this, "Phase1_View1shovel_sand.png", kOffscreen, fx_, fy_);
    flyingSoil->setRotation(10);
    // The average scale keeps the seed in proportion at first; the pulse in movedCard leaves it at
    // the separate X and Y fit scales.
    seed = addSprite(this, "Phase1_View1dote.png", kOffscreen, avg(), avg());
    // This marker serves twice: the card copy is tested against it, and the seed starts its fall
    // from its position.
    cardTarget = addSprite(this, kHidden, at(kCardTarget.x, kCardTarget.y), fx_, fy_);
    cardTarget->setVisible(false);
    can = addSprite(this, "Phase1View1watering_can.png", kOffscreen, fx_, fy_, 8);
    waterTarget = addSprite(this, kHidden, at(kWaterTarget.x, kWaterTarget.y), fx_, fy_, 15);
    waterTarget->setVisible(false);
    wetSoil = addSprite(this, "Phase1View1_woter_sand.png", at(509, 145), fx_, fy_, 8);
    // Zero opacity instead of setVisible(false), because movedCan reveals the wet soil with FadeIn
    // alone, which would not show an invisible node.
    wetSoil->setOpacity(0);
    // The member is set only when the system was created, so every use of water has to test it
    // first.
    if (auto w = ParticleSystem::create("WaterParticle.plist")) {
        w->setPosition(kOffscreen);
        w->setScale(fx_, fy_);
        addChild(w, 15);
        water = w.get();
    }
}

// Builds the parts of all three plants, since the card has not been chosen yet. Most parts start
// at scale zero in one or both directions, so they cannot be seen until a ScaleTo grows them.
void Phase1_View1::buildPlants() {
    roots = addSprite(this, "Phase1View1_veins3.png", at(536, 168), 0, 0, 15);
    addSprite(this, "Phase1_View1dote-down.png", at(528, 226), 0, 0, 15);
    addSprite(this, "Phase1_View1dote-up.png", at(532, 222), 0, 0, 17);

    lilyStem = addSprite(this, "Phase1_View1L_tree.png", at(536, 169), 0, 0, 15);
    // The anchor lies on the bottom edge, so the stem rises from the ground when its Y scale
    // grows; a central anchor would make it spread downwards too.
    lilyStem->setAnchorPoint({0.25f, 0});
    for (size_t i = 0; i < lilyLeaves.size(); ++i) {
        lilyLeaves[i] = addSprite(this, "Phase1_View1L_tree_leaf.png",
                                  at(kLilyLeaves[i].x, kLilyLeaves[i].y), 0, 0, 15);
        lilyLeaves[i]->setAnchorPoint({0.5f, 0});
    }
    // A bud and its open flower share one index and one point, so the flower appears exactly where
    // the bud was. lilyFlowers needs at least as many entries as lilyBuds.
    for (size_t i = 0; i < lilyBuds.size(); ++i) {
        const Vec2 p = at(kLilyBuds[i].x, kLilyBuds[i].y);
        lilyBuds[i] = addSprite(this, "Phase1_View1L_Flower_Lily.png", p, 0, 0, 16);
        lilyFlowers[i] = addSprite(this, "Phase1_View1L_Full_flower.png", p, 0, 0, 16);
    }

    // The trunk starts narrow and flat and can widen as it rises; the crown below starts at full
    // width and gains only height.
    orangeTrunk = addSprite(this, "Phase1_View1O_tree2.png", at(541, 156), 0.3f * fx_, 0, 15);
    orangeTrunk->setAnchorPoint({0.56f, 0});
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
    // The marker picture is enlarged tenfold to cover the crown; beganFlowers takes a tap anywhere
    // inside it.
    crownArea = addSprite(this, kHidden, at(kCrownArea.x, kCrownArea.y), 10 * fx_, 10 * fy_, 15);
    crownArea->setVisible(false);

    sunflowerStem =
        addSprite(this, "Phase1_View1S_tree_line1.png", at(540, 141.7f), 0.3f * fx_, 0, 15);
    sunflowerStem->setAnchorPoint({0.63f, 0});
    // The content size ignores scale, so the leaves can be placed while the stem is still flat.
    // With a stem 400 high, a fraction of 0.5 puts a leaf at Y 200 in the stem's own space.
    const Size stem = sunflowerStem->getContentSize();
    for (size_t i = 0; i < sunflowerLeaves.size(); ++i) {
        const Vec2 p{stem.width / 2, stem.height * kSunflowerLeaves[i].heightFraction};
        sunflowerLeaves[i] = addSprite(sunflowerStem, kSunflowerLeaves[i].image, p, 0.2f, 0.2f, 16);
        // The tap area is separate from the leaf and keeps its size while the leaf grows. As a
        // child of the stem it needs touches converted to stem space, as beganYoungPlant does.
        leafAreas[i] = addSprite(sunflowerStem, kHidden, p, 2, 2);
        leafAreas[i]->setVisible(false);
    }
    bud = addSprite(this, "Phase1_View1S1.png", at(538.1f, 462), 0, 0, 16);
    bud->setAnchorPoint({0.5f, 0});
    head = addSprite(this, "Phase1_View1S_sun-flower.png", at(534.1f, 488.8f), fx_, fy_, 16);
    head->setAnchorPoint({0.3f, 0.5f});
    // The head is both invisible and transparent, so Sunflower_ImageChange has to run Show before
    // FadeIn.
    head->setVisible(false);
    head->setOpacity(0);
    headFrames =
        addSprite(this, kHeadBands[0].frame, at(534.1f, 540.8f), 0.85f * fx_, 0.85f * fy_, 15);
    headFrames->setVisible(false);
    auto flower = SkeletonNode::createWithFile("Sunflower.json", "Sunflower.atlas", avg());
    // The skeleton waits off screen until Sunflower_ImageChange puts it on the bud and plays its
    // animation.
    flower->setPosition(kOffscreen);
    flower->setScale(avg());
    addChild(flower, 15);
    sunflower = flower.get();

    // Taking each entry by reference stores the new sprite in the member array; a copy would lose
    // it.
    for (auto& arrow : arrows)
        arrow = addSprite(this, "Phase1_View1arrow.png", kOffscreen, fx_, fy_, 17);
    for (auto& arrow : pinkArrows)
        arrow =
            addSprite(this, "Phase1_View1arrow-pink.png", kOffscreen, 0.5f * fx_, 0.5f * fy_, 17);
}

// The basket is two pictures moved together, the back added before the front so that the fruit and
// flowers, children of the back, appear to lie inside.
void Phase1_View1::buildBasket() {
    // The start lies beyond the right edge of the 1024-wide design; GirlWithBasket brings it in.
    // The 70 is taken off after fitting, so at fy_ = 2 the height is 730 - 70 = 660.
    const Vec2 start{1200 * fx_, 365 * fy_ - 70};
    basketBack = addSprite(this, "Phase1_View1basket_down.png", start, fx_, fy_);
    basketFront = addSprite(this, "Phase1_View1basket_up.png", start, fx_, fy_);
    const Size size = basketBack->getContentSize();
    for (size_t k = 0; k < basketSpots.size(); ++k) {
        // The spots are fractions of the back picture in its own space, so whatever is placed
        // there travels with the basket.
        const Vec2 p{size.width * kBasketSpots[k].x, size.height * kBasketSpots[k].y};
        basketSpots[k] = addSprite(basketBack, kHidden, p, 1, 1);
        basketSpots[k]->setVisible(false);
        basketLilies[k] = addSprite(basketBack, "Phase1_View1L_Full_flower.png", p, 0.5f, 0.5f);
        basketLilies[k]->setVisible(false);
        // There may be fewer oranges than spots, so the shared loop checks before indexing them;
        // lilies are indexed at each spot.
        if (k < basketOranges.size()) {
            basketOranges[k] = addSprite(basketBack, "Phase1_View1O_orange.png", p, 0.5f, 0.5f);
            basketOranges[k]->setVisible(false);
        }
    }
}
