/*
 * Sets up the jigsaw screen and switches between its three cuts. init() shuffles the orders, makes
 * the sprites of every cut in advance and offers the first batch of the 4-piece cut; the other
 * cuts wait parked. Changing cuts later only moves sprites that already exist. `mode` holds the
 * number of pieces of the cut in play, while the arrays go by its index 0 to 2, so a change of cut
 * has to set `mode` before a batch is offered.
 */
#include "game/outdoor/Phase2_PanelActivtiy.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace panel;

namespace {

constexpr float kWideBackScaleX = 0.8f;  // of fx

std::string pieceFile(const char* format, int k, int picture) {
    return puzzle::pictureFile(format, k, picture);
}

}  // namespace

bool Phase2_PanelActivtiy::init() {
    if (!OutdoorPuzzle::init()) return false;
    sendScreenName();
    voiceBusy = true;
    runAction(Sequence::create(DelayTime::create(kWelcomeWait),
                               SoundAction::create(kWelcome, kWelcomeLength, 0)));
    // The welcome waits 1 second and lasts 2.53, so this timer fires at 3.53, just as it ends. If
    // either of those changes, kFirstLineAfter must change with them.
    flow::once<OutdoorPuzzle>(*this, puzzle::kStartSound, kFirstLineAfter);
    scheduleEnableKeyBack();
    setTouchOn();

    addBlackStrip();
    addParticleLayer(kParticleZ);
    addSettingPanal(kSettingPanalZ);
    // Must agree with the cut at index 0, whose outlines and lit button are shown first, and must
    // be set before offerBatch(), which is told no cut.
    mode = 4;

    addFixedLayout();
    addCutButtons();

    // Drawn before any batch is offered and not again in buttonShap(), so a cut that is started
    // over keeps its order for the visit.
    for (int c = 0; c < kCutCount; ++c)
        cuts[static_cast<size_t>(c)].order = shuffledOrder(kCuts[c].pieces);
    for (int c = 0; c < kCutCount; ++c)
        createPieces(c, c == 0);
    offerBatch(0);

    addBackButton(kWideBackScaleX * fx(), BackPulse::WideFixed);
    registerSceneListeners();
    return true;
}

// k counts from 1 and must not exceed the cut's pieces. Piece 1 of the 4 cut is designed at (278,
// 443), so with fx and fy at 1 it stands at (278, 503).
Vec2 Phase2_PanelActivtiy::outlinePlace(int pieces, int k) const {
    const Design d = kCuts[cutIndex(pieces)].outlines[static_cast<size_t>(k - 1)];
    return {d.x * fx(), d.y * fy() + kOutlineRaise};
}

// s counts from 0. Slot 0 of the 6 cut is 885 - 40 and 590 + 60, so (845, 650) with fx and fy at
// 1. The shifts are not scaled.
Vec2 Phase2_PanelActivtiy::slotPlace(int pieces, int s) const {
    const Slot slot = kCuts[cutIndex(pieces)].slots[static_cast<size_t>(s)];
    return {slot.x * fx() + slot.dx, slot.y * fy() + slot.dy};
}

void Phase2_PanelActivtiy::addFixedLayout() {
    const Size window = Director::instance().getWinSize();
    addSprite(this, kBackground, {window.width / 2, window.height / 2}, fx(), fy(), 0);
    addSprite(this, kButtonBar, {kButtonBarAt.x * fx(), kButtonBarAt.y * fy() + kOutlineRaise},
              fx(), fy(), 0);
    addSprite(this, kBoard, {kBoardAt.x * fx(), kBoardAt.y * fy() + kOutlineRaise}, fx(), fy(), 0);
}

void Phase2_PanelActivtiy::addCutButtons() {
    for (int c = 0; c < kCutCount; ++c) {
        const int number = kCuts[c].button;
        const std::string image = getFormatedString(kCutButton, number);
        auto button =
            MenuItemImage::create(image, image, [this](MenuItem* sender) { buttonShap(sender); });
        // buttonShap() reads this tag back to learn which cut was pressed.
        button->setTag(number);
        // Starts with no size and fully clear, then grows in after 0.2, 0.4 or 0.6 seconds for
        // buttons 1 to 3.
        button->setScale(0);
        button->setOpacity(0);
        // Each comes in a little after the one before.
        button->runAction(Sequence::create(
            DelayTime::create(kButtonWaitStep * static_cast<float>(number)),
            Spawn::create(FadeIn::create(kButtonShow),
                          EaseBounceInOut::create(ScaleTo::create(kButtonBounce, fx(), fy())))));
        // Each button gets a menu of its own, which is why switching the buttons off means going
        // through all the menus.
        auto menu = Menu::createWithItem(button.get());
        // The cut buttons keep their spacing whatever the width: fy on both axes.
        menu->setPosition({kCutButtonsAt[c].x * fy(), kCutButtonsAt[c].y * fy()});
        addChild(menu, kCutButtonZ);
        cutButtons[static_cast<size_t>(c)] = button.get();
        cutMenus[static_cast<size_t>(c)] = menu.get();
    }
    // Only after the loop, because it touches every entry of cutButtons.
    showButtonImages(0);
}

// Meant to run once for each cut: it overwrites the piece pointers without removing sprites made
// before. Coloured pieces and icons start parked, the icons also at scale 0; only the outlines can
// begin on the board.
void Phase2_PanelActivtiy::createPieces(int c, bool outlinesInPlace) {
    const Cut& cut = kCuts[c];
    CutPieces& set = cuts[static_cast<size_t>(c)];
    set.pieces.resize(static_cast<size_t>(cut.pieces));
    const Vec2 parked{kParked, kParked};
    for (int k = 1; k <= cut.pieces; ++k) {
        Piece& piece = set.pieces[static_cast<size_t>(k - 1)];
        const Vec2 outlineAt = outlinesInPlace ? outlinePlace(cut.pieces, k) : parked;
        piece.outline = addSprite(this, pieceFile(cut.outline, k, picture).c_str(), outlineAt,
                                  cut.outlineFit * fx(), cut.outlineFit * fy(), kPieceZ);
        // Replaces the X scale alone, so these three outlines are 1.01 of fx wide and keep 0.99 of
        // fy in height.
        if (cut.pieces == 9 && picture == kNaturePicture && k <= kWideOutlines)
            piece.outline->setScaleX(kWideOutlineScaleX * fx());
        piece.colour =
            addSprite(this, pieceFile(cut.colour, k, picture).c_str(), parked, fx(), fy(), kPieceZ);
        piece.icon = addSprite(this, pieceFile(cut.icon, k, picture).c_str(), parked, 0, 0, kIconZ);
    }
}

// `lit` is a cut index; -1 matches none and leaves all the buttons unlit.
void Phase2_PanelActivtiy::showButtonImages(int lit) {
    for (int c = 0; c < kCutCount; ++c) {
        const int number = kCuts[c].button;
        cutButtons[static_cast<size_t>(c)]->setNormalImageFile(
            getFormatedString(c == lit ? kCutButtonLit : kCutButton, number));
    }
}

void Phase2_PanelActivtiy::bounceButton(int c) {
    cutButtons[static_cast<size_t>(c)]->runAction(
        EaseBounceInOut::create(ScaleTo::create(kButtonBounce, fx(), fy())));
    showButtonImages(c);
}

void Phase2_PanelActivtiy::buttonShap(MenuItem* sender) {
    TapButtonSound();
    // A batch still to come belongs to the cut that is left.
    flow::cancel(*this, kCreateNext);
    resetAllIcon();
    showButtonImages(-1);
    // Tags 1 to 3 become indexes 0 to 2, so tag 2 gives index 1 and `mode` 6. A null sender or any
    // other tag falls back to the 4 cut.
    const int b = sender ? sender->getTag() : 1;
    const int c = (b >= 1 && b <= kCutCount) ? b - 1 : 0;
    bounceButton(c);
    resetAllIcon();
    mode = kCuts[c].pieces;
    offerBatch(0);
    // Parks the chosen cut as well, so placeOutlines() has to come after the loop.
    for (int other = 0; other < kCutCount; ++other)
        parkCut(other);
    placeOutlines(c);
}

// A plain switch with no count: a single EnableButton() undoes any number of these calls.
void Phase2_PanelActivtiy::disableButton() {
    for (Menu* menu : cutMenus)
        menu->setEnabled(false);
}

void Phase2_PanelActivtiy::EnableButton() {
    for (Menu* menu : cutMenus)
        menu->setEnabled(true);
}
