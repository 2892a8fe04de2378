/*
 * Builds the leaf jigsaw and runs it through touch handlers and one timer that switches touch back
 * on. A drag holds its leaf number in selectedLeaf; a move over the matching shadow calls place,
 * and a touch that ends without that calls sendBack. place turns touch off and leaves the check
 * for the end to setTouchOn, which runs after a pause. A shadow's visibility records whether its
 * leaf is placed, but it changes a little later than placedCount, and the order of steps in place
 * allows for that.
 */
#include "game/house/Phase3_LeafJigsaw_View.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace leafjigsaw;

namespace {

using Scene = Phase3_LeafJigsaw_View;
// Names this scene's setTouchOn, so each firing also checks whether the jigsaw is finished.
constexpr flow::Timer<Scene> kTouchOn{"setTouchOn", &Scene::setTouchOn};
constexpr flow::Timer<Scene> kWiggle{"leaf_Random_Effect", &Scene::leaf_Random_Effect};

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

bool Phase3_LeafJigsaw_View::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    sendScreenName();
    selectedLeaf = 0;
    placedCount = 0;
    wiggleCursor = 0;
    scheduleEnableKeyBack();

    particles = addParticleLayer(kOverlayZ);
    settingPanel = addSettingPanal(kOverlayZ);
    settingPanel->setPositionX(settingPanel->getPositionX() +
                               kPanelI5Right * static_cast<float>(I5_Width));

    runAction(Sequence::create(DelayTime::create(kIntroDelay),
                               SoundAction::create(kIntroLine, kIntroSeconds, 0)));
    background =
        addSprite(this, kBackground, fitted(kBackgroundAt.x, kBackgroundAt.y), fit.fx, fit.fy);
    buildLeaves();
    // The second line comes 0.5 s after the last leaf has popped in.
    runAction(Sequence::create(DelayTime::create(kMatchDelay),
                               SoundAction::create(kMatchLine, kMatchSeconds, 0)));

    // Touch stays off while the leaves pop in, so none can be taken before the timer fires.
    setTouchOff();
    flow::once(*this, kTouchOn, kTouchOnAfter);
    flow::every(*this, kWiggle, kWiggleEvery);

    // Has to follow the building steps, because it rescales the background and shifts the panel
    // from the position set above.
    if (isIphone5) fitWideScreen();
    registerSceneListeners();
    return true;
}

void Phase3_LeafJigsaw_View::onKeyReleased(KeyCode, Event*) {}

void Phase3_LeafJigsaw_View::buildLeaves() {
    const float i5 = static_cast<float>(I5_Width);
    for (int i = 1; i <= kLeafCount; ++i) {
        const LeafPlace& p = kPlaces[static_cast<size_t>(i - 1)];
        // Filled before any leaf is created, since trayPosition supplies both the starting place
        // and the place a leaf returns to.
        trayPositions[static_cast<size_t>(i - 1)] =
            fitted(p.tray.x, p.tray.y) + Vec2(kTrayI5Right * i5, 0);
    }
    // Every shadow first, so that a leaf, even one in the tray, draws above all of them.
    for (int i = 1; i <= kLeafCount; ++i) {
        const LeafPlace& p = kPlaces[static_cast<size_t>(i - 1)];
        Sprite* s = addSprite(this, getFormatedString(kShadowFormat, i).c_str(),
                              fitted(p.shadow.x, p.shadow.y) - Vec2(p.shadowI5Left * i5, 0), fit.fx,
                              fit.fy);
        s->setTag(i);
        shadows[static_cast<size_t>(i - 1)] = s;
    }
    for (int i = 1; i <= kLeafCount; ++i) {
        // The leaf starts at scale 0 and so is unseen until its turn. Leaf i waits i times
        // kPopInEvery: leaf 1 one interval, leaf 6 six.
        Sprite* l =
            addSprite(this, getFormatedString(kLeafFormat, i).c_str(), trayPosition(i), 0, 0);
        l->setTag(i);
        l->runAction(Sequence::create(
            DelayTime::create(kPopInEvery * static_cast<float>(i)),
            ScaleTo::create(kPopInSeconds, kPopInScale * fit.fx, kPopInScale * fit.fy),
            ScaleTo::create(kPopInSeconds, kTrayScale * fit.fx, kTrayScale * fit.fy)));
        leaves[static_cast<size_t>(i - 1)] = l;
    }
}

void Phase3_LeafJigsaw_View::fitWideScreen() {
    setScaleX(kWideLayerScaleX);
    // The background is a child of the layer scaled above, so its width on screen is the product
    // of both factors.
    background->setScaleX(kWideBackgroundScaleX);
    settingPanel->setScaleY(kWidePanelScaleY);
    settingPanel->setPositionY(settingPanel->getPositionY() + static_cast<float>(I5_Width));
    // The exit popup reads it to fit this narrowed screen.
    part3exit = true;
}

// Lags behind place: the shadow hides after kShadowHidesAfter, and until then this still answers
// false for a leaf already counted.
bool Phase3_LeafJigsaw_View::placed(int i) const {
    return !shadow(i)->isVisible();
}

// ---- Touches ----------------------------------------------------------------------------------

bool Phase3_LeafJigsaw_View::onTouchesBegan(Touch*, Event*) {
    // Where tray leaves overlap, the lower number is taken; a placed leaf is never taken.
    const int i = 1 + flow::firstUnder(leaves, touchPoint, [this](int k) { return placed(k + 1); });
    // The pick uses indexes from 0, and the 1 added turns them into leaf numbers. A sum of 0
    // therefore means an index of −1, no free leaf under the finger.
    if (i == 0) return true;
    selectedLeaf = i;
    Sprite* l = leaf(i);
    // A wiggle under way stops: the leaf follows the finger upright.
    l->stopAllActions();
    l->setRotation(0);
    reorderChild(l, kDraggedZ);
    // Full size is also the scale of the shadows, so the held leaf can be matched by eye.
    l->setScale(fit.fx, fit.fy);
    settingPanel->hideSettingPanal();
    playEffectOnce(kPickSound);
    return true;
}

void Phase3_LeafJigsaw_View::onTouchesMoved(Touch*, Event*) {
    if (selectedLeaf == 0) return;
    // The leaf hangs below the finger, but the drop test uses the finger's own point, so the
    // leaf's picture may overlap a shadow without being placed.
    leaf(selectedLeaf)->setPosition({touchPoint.x, touchPoint.y - kBelowFinger * fit.fy});
    // Only the leaf's own shadow takes it.
    if (!placed(selectedLeaf) && flow::contains(shadow(selectedLeaf), touchPoint))
        place(selectedLeaf);
}

void Phase3_LeafJigsaw_View::place(int i) {
    ++placedCount;
    appreciation_Vocal(true);
    Sprite* l = leaf(i);
    Sprite* s = shadow(i);
    reorderChild(l, kRestingZ);
    // The leaf is still at the full size it got when picked, so the pop ends at that size and not
    // at the smaller tray scale. The slide finishes before the pop begins.
    const float sx = l->getScaleX(), sy = l->getScaleY();
    l->runAction(Sequence::create(
        MoveTo::create(kSnapSeconds, s->getPosition()),
        ScaleTo::create(kSnapPopSeconds, sx + kSnapPop * fit.fx, sy + kSnapPop * fit.fy),
        ScaleTo::create(kSnapPopSeconds, sx, sy)));
    particles->ResetParticle(false, s->getPosition(), kBurstAfterPlacing);
    s->runAction(Sequence::create(DelayTime::create(kShadowHidesAfter), Hide::create()));
    // Must be cleared here and not left to the touch's end: placed(i) is still false, so another
    // move would count the leaf twice and lifting the finger would send it back to the tray.
    selectedLeaf = 0;
    settingPanel->showSettingPanal();
    setTouchOff();
    // For the last leaf this same timer also starts the completion, so the end waits until the
    // pause is over.
    flow::restartOnce(*this, kTouchOn, kPauseAfterPlacing);
}

void Phase3_LeafJigsaw_View::onTouchesEnded(Touch*, Event*) {
    if (selectedLeaf == 0) return;
    leaf(selectedLeaf)->setPosition(touchPoint);
    // A leaf that found its shadow has already cleared selectedLeaf, so what arrives here is a
    // leaf let go elsewhere.
    if (!placed(selectedLeaf)) sendBack(selectedLeaf);
    selectedLeaf = 0;
}

void Phase3_LeafJigsaw_View::sendBack(int i) {
    // Let go over the picture: a try-again line; over the tray: nothing said.
    if (touchPoint.x <= kPictureSideX * fit.fx + static_cast<float>(I5_Width))
        appreciation_Vocal(false);
    Sprite* l = leaf(i);
    // The leaf jumps back without a glide, and its scale is set again because picking it up
    // enlarged it.
    l->setScale(kReturnedScale * fit.fx, kReturnedScale * fit.fy);
    l->setPosition(trayPosition(i));
    reorderChild(l, kRestingZ);
    settingPanel->showSettingPanal();
}

// ---- Touch on and the end ---------------------------------------------------------------------

void Phase3_LeafJigsaw_View::setTouchOn() {
    SceneLayer::setTouchOn();
    if (placedCount != kLeafCount) return;
    completion.finish({.view = kVisitedView, .burstDelay = kCompleteBurstDelay});
    flow::cancel(*this, kWiggle);
    // Moves the count off kLeafCount, so a later call just switches touch on and does not complete
    // again. kCompleted must therefore differ from kLeafCount.
    placedCount = kCompleted;
}

// ---- The idle wiggle --------------------------------------------------------------------------

void Phase3_LeafJigsaw_View::leaf_Random_Effect() {
    // At most one round of the six: with fewer than five placed there is always a leaf to
    // wiggle, but a round stops the search whatever happens.
    for (int tries = 0; tries < kLeafCount; ++tries) {
        // The cursor survives between ticks, so leaves take turns. From 2, with leaf 3 placed and
        // leaf 4 free, the first try rejects 3 and the second wiggles 4; from 6 it wraps to 1.
        if (wiggleCursor >= kLeafCount) wiggleCursor = 0;
        ++wiggleCursor;
        if (!placed(wiggleCursor) && wiggleCursor != selectedLeaf) {
            // RotateTo takes absolute angles, so repeated wiggles do not add up to a growing tilt.
            std::array<Ptr<FiniteTimeAction>, kWiggleAngles.size()> steps;
            for (size_t i = 0; i < steps.size(); ++i)
                steps[i] = RotateTo::create(kWiggleStepSeconds, kWiggleAngles[i]);
            leaf(wiggleCursor)->runAction(Sequence::create(steps.data(), steps.size()));
            return;
        }
        // Near the end a tick tries a single leaf, so it may pass without a wiggle; the cursor has
        // still moved on for the next tick.
        if (placedCount >= kWiggleLastLeaves) return;
    }
}

// ---- Spoken feedback --------------------------------------------------------------------------

void Phase3_LeafJigsaw_View::appreciation_Vocal(bool right) {
    // Silences whatever is still sounding, including the pick sound, before a line chosen at
    // random. Both tables need at least one entry for the remainder to be defined.
    AudioEngine::instance().stopAllEffects();
    const auto& lines = right ? kPraise : kTryAgain;
    playEffectOnce(lines[Random::randomModulo(static_cast<uint32_t>(lines.size()))]);
}
