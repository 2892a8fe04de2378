/*
 * Runs a drag-and-drop matching board. init() lays out one picture with its icons, its unseen
 * picture items and its outlines, in arrays where the same index means the same item. A press tags
 * an icon as carried, moves bring the tagged icon along, and the release either places it or sends
 * it home, clearing the tag both ways. place() also counts the matches, and the fifth starts the
 * timer that leaves the board.
 */
#include "game/outdoor/Phase2_DottedActivity.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/media/Sprite.h"
#include "game/app/TextHelpers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/MyEffect.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace dotted;

namespace {

constexpr float kWideBackScaleX = 0.8f;  // exactly, not of fx

}  // namespace

bool Phase2_DottedActivity::init() {
    if (!OutdoorPuzzle::init()) return false;
    sendScreenName();
    voiceBusy = true;
    runAction(Sequence::create(DelayTime::create(kWelcomeWait),
                               SoundAction::create(kWelcome, kWelcomeLength, 0)));
    // The welcome starts after 1 s and is given 3.39 s, so it is over at 4.39 s, just before this
    // timer fires at 4.4 s.
    flow::once<OutdoorPuzzle>(*this, puzzle::kStartSound, kFirstLineAfter);
    addBlackStrip();
    addParticleLayer(kParticleZ);
    addSettingPanal(kSettingPanalZ);
    scheduleEnableKeyBack();
    setTouchOn();

    const Size window = Director::instance().getWinSize();
    addSprite(this, kBackground, {window.width / 2, window.height / 2}, fx(), fy(), 0);
    addSprite(this, getFormatedString(kPicture, picture).c_str(), placed(kPictureAt), fx(), fy(),
              0);
    addSprite(this, kFrame, placed(kFrameAt), fx(), fy(), 0);
    addItems();

    addBackButton(kWideBackScaleX, BackPulse::Uniform);
    registerSceneListeners();
    return true;
}

void Phase2_DottedActivity::addItems() {
    // picture counts from 1 and the table from 0, so picture must be 1 to 4 or this reads outside
    // the table.
    const auto& items = kItems[picture - 1];
    for (int i = 1; i <= kItemCount; ++i) {
        const Item& item = items[i - 1];
        const size_t at = static_cast<size_t>(i - 1);
        // Kept apart from the icon's own position, which dragging overwrites, so that sendHome()
        // knows where to return it.
        homes[at] = placed(item.home);
        Sprite* icon = addSprite(this, puzzle::pictureFile(kIcon, i, picture).c_str(), homes[at], 0,
                                 0, kIconZ);
        // The icons start at scale 0 and pop up in turn: the first waits 0.1 s, the fifth 0.5 s
        // and is full size at 0.6 s.
        icon->runAction(
            Sequence::create(DelayTime::create(kIconWaitStep * static_cast<float>(i)),
                             EaseBounceInOut::create(ScaleTo::create(kIconGrow, fx(), fy()))));
        icons[at] = icon;
        // The snow picture shows its icons themselves once placed.
        const char* inPicture = picture == kIconsInPicture ? kIcon : kPictureItem;
        // Created at scale 0, so the item stays unseen in the picture until place() animates it.
        pictureItems[at] = addSprite(this, puzzle::pictureFile(inPicture, i, picture).c_str(),
                                     placed(item.picture), 0, 0, kPictureItemZ);
        outlines[at] =
            addSprite(this, puzzle::pictureFile(kOutline, i, picture).c_str(), placed(item.outline),
                      kOutlineFit * fx(), kOutlineFit * fy(), kOutlineZ);
    }
}

bool Phase2_DottedActivity::onTouchesBegan(Touch*, Event*) {
    for (Sprite* icon : icons) {
        // A placed icon is invisible and is passed over. The loop stops at the first hit, so where
        // two icons overlap the lower index is taken.
        if (!icon->isVisible() || !icon->getBoundingBox().contains(touchPoint)) continue;
        playEffectOnce(kTapSound);
        icon->setTag(kDragTag);
        reorderChild(icon, kCarriedZ);
        MyEffect::ShakingJelly(icon, kJellyStep, 0);
        break;
    }
    return true;
}

void Phase2_DottedActivity::onTouchesMoved(Touch*, Event*) {
    for (Sprite* icon : icons) {
        if (icon->getTag() != kDragTag) continue;
        // With fy() at 1 and the finger at y 500, the icon rides at y 350, where the finger does
        // not cover it.
        icon->setPosition({touchPoint.x, touchPoint.y - kCarryBelow * fy()});
        if (SettingPanal* overlay = getSettingPanal()) overlay->hideSettingPanal();
    }
}

// The icon's whole bounding box counts, not its centre. For an outline at (342, 510) the square
// runs from 337 to 347 and from 505 to 515, and any overlap with it is a match.
bool Phase2_DottedActivity::matches(int i) const {
    const Vec2 centre = outlines[static_cast<size_t>(i)]->getPosition();
    const Rect square{centre.x - kMatchSquare / 2, centre.y - kMatchSquare / 2, kMatchSquare,
                      kMatchSquare};
    return icons[static_cast<size_t>(i)]->getBoundingBox().intersects(square);
}

void Phase2_DottedActivity::onTouchesEnded(Touch*, Event*) {
    if (SettingPanal* overlay = getSettingPanal()) overlay->showSettingPanal();
    // Every item tested before the match goes home, carried or not.
    for (int i = 0; i < kItemCount; ++i) {
        // The tag is needed because matches() looks at position alone and would accept an icon
        // nobody carries. When the third item is dropped correctly, the first two have already
        // gone through sendHome(), which switches touches off briefly even though the drop was
        // right.
        if (matches(i) && icons[static_cast<size_t>(i)]->getTag() == kDragTag) {
            place(i);
            return;
        }
        sendHome(i);
    }
}

void Phase2_DottedActivity::place(int i) {
    const size_t at = static_cast<size_t>(i);
    sayUnlessBusy(true);
    playEffectOnce(kPutSound);
    Sprite* icon = icons[at];
    icon->setScale(0);
    icon->setVisible(false);
    icon->setTag(0);
    // matches() reads the outline's position, so parking it takes the target away as well as the
    // drawing.
    outlines[at]->setPosition({kParked, kParked});
    MyEffect::ShakingJelly(pictureItems[at], kItemJellyStep, 0);
    ParticleSetup* particles = getParticleLayer();
    if (particles) particles->ResetParticle(false, pictureItems[at]->getPosition(), 0);
    // The first four matches end here; only the fifth goes on to the celebration.
    if (++placedCount < kItemCount) return;
    if (SettingPanal* overlay = getSettingPanal()) overlay->hideSettingPanal();
    placedCount = 0;
    if (particles) particles->ResetParticle(true, {0, 0}, kFinalBurstDelay);
    flow::once<OutdoorPuzzle>(*this, puzzle::kNavigateToLevel, kPopAfter);
}

void Phase2_DottedActivity::sendHome(int i) {
    const size_t at = static_cast<size_t>(i);
    Sprite* icon = icons[at];
    // Must run before the tag is cleared below. The line is for a carried icon dropped left of the
    // column; one let go over the column returns without it.
    if (touchPoint.x < kColumnX * fx() && icon->getTag() == kDragTag) sayUnlessBusy(false);
    // Touches stay off for 0.3 s, exactly as long as the glide, so an icon cannot be picked up on
    // its way home.
    setTouchOff();
    flow::once<OutdoorPuzzle>(*this, puzzle::kSetTouchOn, kMissTouchOff);
    icon->runAction(MoveTo::create(kHomeGlide, homes[at]));
    icon->setTag(0);
}
