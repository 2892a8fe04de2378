// The picture-piece puzzle in play: taking an icon's piece, carrying it, the drop (snap or
// miss), the batches, and the end of a cut.
#include <cstddef>

#include "engine/actions/Actions.h"
#include "engine/media/Sprite.h"
#include "game/outdoor/Phase2_PanelActivtiy.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/MyEffect.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace panel;

namespace {

// The tag on the icon is what marks a drag: onTouchesBegan sets it, the move and end handlers look
// for it, and snap and miss each put it back to 0.
bool carried(const Sprite* icon) {
    return icon->getTag() == OutdoorPuzzle::kDragTag;
}

}  // namespace

// ---- Batches and cuts ---------------------------------------------------------------------

void Phase2_PanelActivtiy::offerBatch(int firstPosition) {
    // firstPosition counts from 0 into the cut's order, while the order itself holds piece numbers
    // from 1, hence the − 1 below: an entry of 3 picks pieces[2].
    const Cut& cut = kCuts[cutIndex(mode)];
    CutPieces& set = current();
    for (size_t s = 0; s < cut.slots.size(); ++s) {
        const size_t position = static_cast<size_t>(firstPosition) + s;
        // The last batch can have fewer pieces than the cut has slots; the slots left over stay
        // empty.
        if (position >= set.order.size()) break;
        Sprite* icon = set.pieces[static_cast<size_t>(set.order[position] - 1)].icon;
        icon->setPosition(slotPlace(mode, static_cast<int>(s)));
        // In the taller columns the upper icons overlap the lower ones.
        if (cut.slots[s].z != 0) reorderChild(icon, cut.slots[s].z);
        MyEffect::BouncingJelly(icon, kJellyStep, 0);
    }
}

void Phase2_PanelActivtiy::createNext() {
    // The number of pieces placed is also the position of the next one to offer: after 3 snaps the
    // batch starts at order[3]. This holds because snap asks for a new batch only when the current
    // one is used up.
    offerBatch(placedCount);
}

void Phase2_PanelActivtiy::placeOutlines(int c) {
    const int pieces = kCuts[c].pieces;
    auto& set = cuts[static_cast<size_t>(c)].pieces;
    for (int k = 1; k <= pieces; ++k) {
        Sprite* outline = set[static_cast<size_t>(k - 1)].outline;
        // snap leaves a delayed move to the parking place on each outline; one still waiting would
        // carry the outline off again after it is laid out here.
        outline->stopAllActions();
        outline->setPosition(outlinePlace(pieces, k));
    }
}

// Takes the index of a cut, not its piece count. The icons are left alone, as resetAllIcon parks
// those.
void Phase2_PanelActivtiy::parkCut(int c) {
    for (Piece& piece : cuts[static_cast<size_t>(c)].pieces) {
        park(piece.outline);
        park(piece.colour);
    }
}

void Phase2_PanelActivtiy::resetAllIcon() {
    placedCount = 0;
    for (CutPieces& set : cuts)
        for (Piece& piece : set.pieces) {
            // A pick-up hides the icon and a snap never shows it again, so without this the piece
            // would be missing when its cut is played again.
            piece.icon->setVisible(true);
            park(piece.icon);
        }
}

// Returns a reference so that the caller can set the flag. A count other than 4 or 6 falls through
// to done9.
bool& Phase2_PanelActivtiy::doneFlag(int pieces) {
    return pieces == 4 ? done4 : pieces == 6 ? done6 : done9;
}

void Phase2_PanelActivtiy::completeCut() {
    // The buttons stay off until compliteSingleLevel turns them on, so the cut can't be switched
    // from them during the burst.
    disableButton();
    if (ParticleSetup* particles = getParticleLayer())
        particles->ResetParticle(true, {0, 0}, kCutBurstDelay);
    flow::once(*this, kCompliteSingleLevel, kNextCutAfter);
}

void Phase2_PanelActivtiy::compliteSingleLevel() {
    EnableButton();
    resetAllIcon();
    showButtonImages(-1);
    // mode moves on two lines below, yet the finished cut is still needed to park its pieces.
    const int finished = mode;
    doneFlag(finished) = true;
    mode = nextCut(finished);
    if (!(done4 && done6 && done9)) {
        // The round goes on to the next cut, done already or not.
        const int next = cutIndex(mode);
        bounceButton(next);
        parkCut(cutIndex(finished));
        placeOutlines(next);
        offerBatch(0);
        return;
    }
    if (SettingPanal* panelOverlay = getSettingPanal()) panelOverlay->hideSettingPanal();
    // Must come before the navigation timer is set, or it would cancel that one too.
    unscheduleAllCallbacks();
    flow::once<OutdoorPuzzle>(*this, puzzle::kNavigateToLevel, kPopAfter);
}

// ---- The drag -----------------------------------------------------------------------------

bool Phase2_PanelActivtiy::onTouchesBegan(Touch*, Event*) {
    for (Piece& piece : current().pieces) {
        Sprite* icon = piece.icon;
        // An icon that still has an action running can't be taken; its place and visibility are
        // not settled yet.
        if (!icon->getBoundingBox().contains(touchPoint) || icon->getNumberOfRunningActions() != 0)
            continue;
        playEffectOnce(kTapSound);
        icon->setTag(kDragTag);
        // Only the coloured piece follows the finger. The hidden icon keeps its slot position,
        // which miss reads as the way home.
        icon->setVisible(false);
        piece.colour->setPosition({touchPoint.x, touchPoint.y - kCarryBelow});
        if (SettingPanal* overlay = getSettingPanal()) overlay->hideSettingPanal();
    }
    return true;
}

void Phase2_PanelActivtiy::onTouchesMoved(Touch*, Event*) {
    for (Piece& piece : current().pieces) {
        if (!carried(piece.icon)) continue;
        piece.colour->setPosition({touchPoint.x, touchPoint.y - kCarryBelow * fy()});
        reorderChild(piece.colour, kCarriedZ);
    }
}

void Phase2_PanelActivtiy::onTouchesEnded(Touch*, Event*) {
    if (SettingPanal* overlay = getSettingPanal()) overlay->showSettingPanal();
    // A snap may finish the cut and bring the next one in; the loop walks the cut it began in.
    const int playing = mode;
    auto& pieces = cuts[static_cast<size_t>(cutIndex(playing))].pieces;
    for (Piece& piece : pieces) {
        if (!carried(piece.icon)) continue;
        // The test compares the coloured piece with its outline; the finger's own position plays
        // no part.
        if (snaps(piece.outline->getPosition(), piece.colour->getPosition()))
            snap(piece);
        else
            miss(piece);
    }
}

void Phase2_PanelActivtiy::snap(Piece& piece) {
    sayUnlessBusy(true);
    playEffectOnce(kPutSound);
    park(piece.icon);
    piece.icon->setTag(0);
    const Vec2 home = piece.outline->getPosition();
    piece.colour->runAction(EaseBackOut::create(MoveTo::create(kSnapGlide, home)));
    // The outline waits under the gliding piece before it is parked; home was read beforehand, so
    // the glide doesn't depend on it.
    piece.outline->runAction(
        Sequence::create(DelayTime::create(kOutlineLeaves), Place::create({kParked, kParked})));
    if (ParticleSetup* particles = getParticleLayer())
        particles->ResetParticle(false, piece.colour->getPosition(), kSnapBurstDelay);
    ++placedCount;
    if (endsBatch(mode, placedCount)) flow::once(*this, kCreateNext, kNextBatchAfter);
    // mode is the piece count of the cut, so with mode 4 the fourth snap ends it.
    if (placedCount == mode) completeCut();
}

void Phase2_PanelActivtiy::miss(Piece& piece) {
    // The spoken reaction comes only for a drop left of the column; letting go further right just
    // sends the piece back.
    if (touchPoint.x < kColumnX * fx()) sayUnlessBusy(false);
    setTouchOff();
    flow::once<OutdoorPuzzle>(*this, puzzle::kSetTouchOn, kMissTouchOff);
    piece.colour->runAction(Sequence::create(MoveTo::create(kMissGlide, piece.icon->getPosition()),
                                             Place::create({kParked, kParked})));
    // The icon waits exactly as long as the glide, so it appears as the coloured piece arrives and
    // is parked.
    piece.icon->runAction(Sequence::create(DelayTime::create(kMissGlide), Show::create()));
    piece.icon->setTag(0);
}
