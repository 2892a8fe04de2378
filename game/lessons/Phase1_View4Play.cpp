// The shelf's play: picking a card, carrying it, the drop test against the moving frames, and
// the end of the lesson.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/StoredKeys.h"
#include "game/lessons/Phase1_View4.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace shelf;

namespace {

constexpr const char* kPraise = "appreciation_Vocal";
constexpr const char* kWrong = "wrong_Appreciation";

}  // namespace

// ---- Touches --------------------------------------------------------------------------------

bool Phase1_View4::onTouchesBegan(Touch*, Event*) {
    if (const int k = cardUnder(touchPoint)) pickCard(k);
    return true;
}

void Phase1_View4::onTouchesMoved(Touch*, Event*) {
    if (selectedCard == 0) return;
    card(selectedCard)->setPosition(touchPoint + Vec2(0, kHoldAbove * fit.fy));
}

void Phase1_View4::onTouchesEnded(Touch*, Event*) {
    if (selectedCard == 0) return;
    const int k = selectedCard;
    dropCard(k);
    selectedCard = 0;
    if (allPlaced() && !completed) completeLesson();
}

// Returns 0 when nothing is hit, which the caller reads as no pick. Where boxes overlap, the
// lowest card number wins.
int Phase1_View4::cardUnder(Vec2 point) const {
    for (int k = 1; k <= kCards; ++k)
        if (!placed[static_cast<size_t>(k - 1)] && card(k)->getBoundingBox().contains(point))
            return k;
    return 0;
}

void Phase1_View4::pickCard(int k) {
    playEffectOnce(kPickSound);
    Sprite* held = card(k);
    // Ends a pulse in progress, so the card keeps whatever scale it had at that moment until its
    // next turn.
    held->stopAllActions();
    reorderChild(held, kHeldCardZ);
    shadow(k)->setVisible(false);
    selectedCard = k;
}

// ---- The drop -------------------------------------------------------------------------------

Rect Phase1_View4::dropTarget(int k) const {
    const Sprite* picture = pictures[static_cast<size_t>(k - 1)];
    // The picture's position is in the frame's space, so it goes through world space into this
    // layer's, where the card's box is measured. It becomes the rectangle's lower-left corner: a
    // frame centred at (507, 613) with fit factors of 1 gives a target of 507..707 by 613..813.
    const Vec2 world = frame(k)->convertToWorldSpace(picture->getPosition());
    return {convertToNodeSpace(world), {kTargetSide * fit.fx, kTargetSide * fit.fy}};
}

void Phase1_View4::dropCard(int k) {
    const bool fits =
        !placed[static_cast<size_t>(k - 1)] && card(k)->getBoundingBox().intersects(dropTarget(k));
    if (fits) {
        placeCard(k);
        return;
    }
    // Judged by the finger, not by the card, which rides 80 design units higher once moved. With a
    // vertical factor of 1, a finger at 350 returns the card silently and one at 351 brings the
    // line.
    if (touchPoint.y > kWrongLineAboveY * fit.fy)
        scheduleOnce([this](float) { wrong_Appreciation(); }, 0, kWrong);
    returnCard(k);
}

void Phase1_View4::placeCard(int k) {
    const size_t i = static_cast<size_t>(k - 1);
    scheduleOnce([this](float) { appreciation_Vocal(); }, 0, kPraise);
    playEffectOnce(kPlacedSound);
    sparkles[i]->resetSystem();
    card(k)->setVisible(false);
    card(k)->setPosition({kAwayX, kAwayY});
    shadow(k)->setPosition({kAwayX, kAwayY});
    pictures[i]->setVisible(true);
    // Takes the card out of cardUnder's search and feeds allPlaced, so it must be set before
    // control returns to onTouchesEnded.
    placed[i] = true;
}

void Phase1_View4::returnCard(int k) {
    card(k)->setPosition(slotPosition(slotOf[static_cast<size_t>(k - 1)]));
    shadow(k)->setVisible(true);
}

void Phase1_View4::appreciation_Vocal() {
    // The mask yields draws 0..3 only, so a fifth praise line would never be picked without
    // widening it.
    playEffectOnce(praiseLine(Random::randomMask(3)));
}

void Phase1_View4::wrong_Appreciation() {
    playEffectOnce(wrongLine(Random::randomModulo(kWrongLines.size())));
}

// ---- The end --------------------------------------------------------------------------------

bool Phase1_View4::allPlaced() const {
    for (bool done : placed)
        if (!done) return false;
    return true;
}

void Phase1_View4::completeLesson() {
    completed = true;
    getParticleLayer()->ResetParticle(true, {}, kCompleteBurstDelay);
    // Stops whichever action a frame is in, lead-in or round. A lead-in cut short never reaches
    // the call that starts its round, so the frame stays put.
    for (Sprite* f : frames)
        f->stopAllActions();
    ScaleInOutEffect(getSettingPanal()->getMenuControl());
    char key[32];
    std::snprintf(key, sizeof key, stored_keys::kIsViewEnableFormat, kView);
    auto& store = KeyValueStore::instance();
    store.setBoolForKey(key, true);
    store.flush();
}
