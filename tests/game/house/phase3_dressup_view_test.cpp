// Dress-up played as a child plays it, headless.
#include "game/house/Phase3_DressupView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SkeletonSprite.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;

// Plays the dress-up scene through synthetic touches and game time that advances only when a test
// asks. The fixture puts the scene on the director, a helper turns an item number into a touch
// point, and one down-move-up gesture carries the icon there. Tests then read the view's own
// fields, the recorded sounds and the log. Time matters as much as touch: sounds, glides home and
// wiggles need frames to pass, so most tests let the opening second go by first. The last two
// tests build their own harness, because their damaged assets must be in place before the scene
// loads.
const std::vector<std::string> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                       "WOW GREAT CHOICE .mp3"};
const std::vector<std::string> kTryAgain{"A AW IT DOESN'T FIT HERE .mp3", "AWW THAT'S WRONG .mp3",
                                         "KINDLY TRY AGAIN .mp3"};

// Shared stage for the dress-up tests. The harness member is constructed before the constructor
// body runs, so the director already exists when the scene is handed to it.
class Dressup : public ::testing::Test {
  protected:
    // Sets the screen globals before building the scene, so the layout starts from known values.
    // The view is taken as the scene's first child and kept as a plain pointer, valid only while
    // that scene lives.
    Dressup() {
        isIphone5 = true;
        I5_Width = 44;
        auto scene = Phase3_DressupView::scene();
        view = static_cast<Phase3_DressupView*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
    }

    // A bounding box is in the parent's coordinates, so the parent does the conversion to screen
    // space. The node must therefore have a parent.
    Vec2 centreOf(const Node* n) const {
        const Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    /// Where item k goes on: the face for the hat, else its garment (or `part` 2's place).
    Vec2 placeOf(int k, int part = 1) const {
        // The hat hangs on a bone of the face and has no garment place of its own to aim at, so
        // the middle of the face stands in.
        if (k == 1) return centreOf(view->face);
        return centreOf(part == 2 ? view->secondPart(k) : view->garment(k));
    }
    /// The finger takes icon k and goes straight to `to`, then lets go.
    void carry(int k, Vec2 to) {
        // The start point is read before the touch, since the icon moves with the finger. For a
        // worn item it lies at (20000, 20000), so the same gesture touches nothing.
        const Vec2 from = centreOf(view->icon(k));
        touchDown(from.x, from.y);
        touchMove(to.x, to.y);
        touchUp(to.x, to.y);
        h.frames(1);
    }
    void wear(int k) { carry(k, placeOf(k)); }
    // Sums the plays of several files, so a test can count "one praise" without knowing which of
    // the variants was spoken.
    size_t plays(const std::vector<std::string>& files) const {
        size_t n = 0;
        for (const std::string& f : files)
            n += h.audio().effectPlays(f).size();
        return n;
    }
    size_t plays(const std::string& file) const { return h.audio().effectPlays(file).size(); }
    // Name of the animation on the face track, or an empty string when that track has no entry.
    std::string expression() const {
        const TrackEntry* entry = view->face->getCurrent(dressup::kFaceTrack);
        return entry ? entry->getAnimationName() : "";
    }

    // Mutable because the const counting helpers reach the audio recorder through it.
    mutable GameHarness h;
    Phase3_DressupView* view = nullptr;
};

// Checks the stage before any time passes: positions, draw order, hidden garments and the hat's
// bone.
TEST_F(Dressup, TheCharacterStandsWithItsHeadOnTheBodyGroup) {
    EXPECT_EQ(h.host().lines(),
              std::vector<std::string>{
                  "host GoogleAnalytics.sendScreen \"Florimo :: Phase3_DressupView\""});
    EXPECT_EQ(view->body->getPosition(), Vec2(730, 321));
    EXPECT_EQ(view->bodyShirt->getLocalZOrder(), 12);
    EXPECT_EQ(view->bodyPant->getLocalZOrder(), 2);
    EXPECT_EQ(view->face->getPosition(), Vec2(748, 278));
    EXPECT_FLOAT_EQ(view->face->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(view->face->getScaleY(), 0.8f);
    EXPECT_EQ(expression(), "Bubble_idle_normal");
    // The garments, hidden, after the body's own sprites in their order (children stand by z).
    const auto& kids = view->bodyGroup->getChildren();
    // The second glove and the second sock come before their partners. The plain legs (z 2), plain
    // top (z 12) and item 8 (z 13) close the list in that order.
    std::vector<Node*> want{view->body, view->secondPart(2), view->garment(2), view->secondPart(3),
                            view->garment(3)};
    for (int k = 4; k <= 7; ++k)
        want.push_back(view->garment(k));
    want.push_back(view->bodyPant);
    want.push_back(view->bodyShirt);
    want.push_back(view->garment(8));
    std::vector<Node*> got;
    for (const auto& kid : kids)
        got.push_back(&*kid);
    EXPECT_EQ(got, want);
    for (int k = 2; k <= 8; ++k)
        EXPECT_FALSE(view->garment(k)->isVisible()) << k;
    EXPECT_EQ(view->garment(8)->getLocalZOrder(), 13);
    EXPECT_EQ(view->garment(4)->getPosition(), Vec2(738, 268));
    // The hat rides the bone "hair", upside down in Y.
    ASSERT_NE(view->hairItem, nullptr);
    EXPECT_EQ(view->hairItem->getParent(), view->face);
    EXPECT_EQ(view->hairItem->GetBoneName(), "hair");
    EXPECT_NE(view->hairItem->GetBone(), nullptr);
    EXPECT_FLOAT_EQ(view->hairItem->getScaleY(), -0.6f);
    // Forced visibility is on while the node itself is still hidden, so the two flags have to be
    // checked separately.
    EXPECT_TRUE(view->hairItem->GetForcedVisibility());
    EXPECT_FALSE(view->hairItem->isVisible());
    EXPECT_EQ(view->icon(1)->getPosition(), Vec2(192, 588));
    EXPECT_EQ(view->icon(8)->getPosition(), Vec2(102, 517));
}

// A slot counts as body when its name contains one of the hidden parts anywhere, and such a slot
// must have alpha 0. All others must keep a non-zero alpha.
TEST_F(Dressup, TheFaceShowsOnlyItsHead) {
    const Skeleton* skeleton = view->face->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    const auto& bodyParts = dressup::kHiddenSlotParts;
    int shown = 0;
    for (size_t i = 0; i < view->face->getSlotCount(); ++i) {
        const Slot* slot = view->face->getSlot(i);
        const std::string& name = slot->getName();
        const bool body = std::any_of(bodyParts.begin(), bodyParts.end(), [&](const char* p) {
            return name.find(p) != std::string::npos;
        });
        EXPECT_EQ(slot->getColor().a == 0, body) << name;
        shown += body ? 0 : 1;
        // Guards the list of hidden parts: an entry that also matched "head" or "hair" would blank
        // the very slots meant to stay.
        if (name == "head" || name == "hair") {
            EXPECT_FALSE(body) << name;
        }
    }
    // Without this count the loop would also pass on a skeleton whose slots were all hidden, or
    // that had none.
    EXPECT_GE(shown, 2) << "the head and its hair still show";
    // The slots and animations are listed before the hiding starts.
    const auto& lines = h.log().lines();
    const auto firstSlotLine = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Slot ", 0) == 0; });
    const auto listing = std::find(lines.begin(), lines.end(), "Bubble_idle_normal,2.000000");
    // Both iterators point into the same list of lines, so the smaller one was logged earlier. A
    // missing listing gives the end position, which is never smaller, and the check fails.
    EXPECT_LT(listing, firstSlotLine);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Str Showel"), lines.end());
}

// Samples the hand at about 1.1 s and again a second later to prove it moves right, then checks
// that picking an icon ends the hint.
TEST_F(Dressup, TheHintGlidesFromThePanelToTheCharacterUntilTheFirstPick) {
    h.advance(0.51);
    EXPECT_EQ(plays("TIME TO DRESS UP.mp3"), 1u);
    h.advance(0.6);
    const Sprite* hand = view->hint->getHand();
    const float x1 = hand->getPositionX();
    EXPECT_GE(x1, 165);
    h.advance(1.0);
    EXPECT_GT(hand->getPositionX(), x1);
    EXPECT_GT(hand->getOpacity(), 0);
    const Vec2 from = centreOf(view->icon(4));
    touchDown(from.x, from.y);
    // No frame runs between the touch and this check, so the hand must vanish and drop its actions
    // within the touch handler itself.
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    touchUp(from.x, from.y);
}

// Wearing the items in number order meets both dependencies, as 3 comes before 5 and 6 before 7.
// Every step must add exactly one praise and one to the worn count.
TEST_F(Dressup, EightItemsPutOnFinishOnceAndStoreNothing) {
    h.advance(1);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const size_t praised = plays(kPraise);
        wear(k);
        EXPECT_TRUE(view->worn(k));
        EXPECT_EQ(view->wornCount, k);
        EXPECT_FALSE(view->icon(k)->isVisible());
        // A worn icon is parked far off the screen as well as hidden, so no finger can reach it.
        EXPECT_EQ(view->icon(k)->getPosition(), Vec2(20000, 20000));
        EXPECT_EQ(plays(kPraise), praised + 1);
        EXPECT_EQ(view->selectedItem, 0);
        EXPECT_EQ(plays("Level Complete particle.mp3"), 0u);
        h.advance(0.7);
        // A worn item's icon cannot be picked again.
        carry(k, {600, 100});
        EXPECT_EQ(view->wornCount, k);
    }
    EXPECT_TRUE(view->item3Worn);
    EXPECT_TRUE(view->item6Worn);
    EXPECT_FLOAT_EQ(view->panel->getScaleX(), 0);
    EXPECT_NE(view->settingPanel->getMenuControl()->getActionByTag(kPulseTag), nullptr);
    EXPECT_FALSE(view->isScheduled("dress_Random_Effect"));
    // Since the eighth item, 0.7 s and two single frames have passed. This brings the total to
    // about 1.08 s, just past the one-second delay.
    h.advance(0.35);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u) << "1 s after the eighth item";
    // Five more seconds show that the finishing sound does not repeat.
    h.advance(5);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
    for (int v = 1; v <= 9; ++v)
        EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("IsView_Enable_" + std::to_string(v)));
}

// Item 5 needs item 3 and item 7 needs item 6. Dropped too early, an item goes back without praise
// or complaint, and it can be worn once the needed one is on.
TEST_F(Dressup, ShoesBeforeSocksAndJacketBeforeShirtGoHomeSilently) {
    h.advance(1);
    struct Case {
        int item, needs;
    };
    for (const Case c : {Case{5, 3}, Case{7, 6}}) {
        SCOPED_TRACE(c.item);
        const size_t spoken = plays(kPraise) + plays(kTryAgain);
        // The second case starts with two items already worn, so the count is compared with its
        // earlier value and not with zero.
        const int wornBefore = view->wornCount;
        carry(c.item, placeOf(c.item));
        EXPECT_FALSE(view->worn(c.item));
        EXPECT_EQ(view->wornCount, wornBefore);
        EXPECT_EQ(plays(kPraise) + plays(kTryAgain), spoken) << "over the character: no word";
        EXPECT_EQ(view->icon(c.item)->getLocalZOrder(), 1);
        // The way home takes time: the icon's position is compared only after 0.21 s, whereas its
        // z-order is back at 1 straight after the release.
        h.advance(0.21);
        EXPECT_EQ(view->icon(c.item)->getPosition(), view->iconHome(c.item));
        wear(c.needs);
        h.advance(0.7);
        wear(c.item);
        EXPECT_TRUE(view->worn(c.item));
        h.advance(0.7);
    }
}

// Items 2 and 3 have two places each. Dropping on either one shows both halves but adds only one
// to the worn count: item 2 is tried at its second place, item 3 at its first.
TEST_F(Dressup, GlovesAndSocksGoOnWholeFromEitherPlace) {
    h.advance(1);
    carry(2, placeOf(2, 2));
    EXPECT_TRUE(view->garment(2)->isVisible());
    EXPECT_TRUE(view->secondPart(2)->isVisible());
    EXPECT_EQ(view->wornCount, 1);
    h.advance(0.1);
    EXPECT_EQ(plays("particle 1.mp3"), 2u) << "a sparkle on each glove";
    carry(3, placeOf(3, 1));
    EXPECT_TRUE(view->garment(3)->isVisible());
    EXPECT_TRUE(view->secondPart(3)->isVisible());
    EXPECT_TRUE(view->item3Worn);
    EXPECT_EQ(view->wornCount, 2);
    h.advance(0.1);
    EXPECT_EQ(plays("particle 1.mp3"), 4u);
}

// Pins the edge of the panel side: a release at x = 550 is answered with a try-again line, one at
// x = 551 sends the icon home silently.
TEST_F(Dressup, AReleaseOverThePanelSaysTryAgain) {
    h.advance(1);
    carry(4, {550, 600});
    EXPECT_EQ(plays(kTryAgain), 1u);
    EXPECT_FALSE(view->worn(4));
    h.advance(0.3);
    carry(4, {551, 600});
    EXPECT_EQ(plays(kTryAgain), 1u);
    h.advance(0.21);
    EXPECT_EQ(view->icon(4)->getPosition(), view->iconHome(4));
    EXPECT_NE(view->settingPanel->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
}

// Items 4 and 6 each hide one plain body sprite, and no other item may do so. The other items
// tried go on first, with item 3 ahead of item 5, to show that both sprites survive them.
TEST_F(Dressup, PantsReplaceThePlainLegsAndTheShirtThePlainTop) {
    h.advance(1);
    for (int k : {1, 2, 3, 5, 8}) {
        wear(k);
        h.advance(0.7);
    }
    EXPECT_TRUE(view->bodyPant->isVisible());
    EXPECT_TRUE(view->bodyShirt->isVisible());
    wear(4);
    EXPECT_FALSE(view->bodyPant->isVisible());
    EXPECT_TRUE(view->bodyShirt->isVisible());
    EXPECT_EQ(view->garment(4)->getLocalZOrder(), 11);
    h.advance(0.7);
    wear(6);
    EXPECT_FALSE(view->bodyShirt->isVisible());
    // Item 6 at z 12 is drawn over item 4 at z 11.
    EXPECT_EQ(view->garment(6)->getLocalZOrder(), 12);
}

// Icon 4 is laid 10 units beside icon 6 so that one touch hits both. Both play the tap sound and
// rise to z 12, but the selection ends on the higher number.
TEST_F(Dressup, OverlappingIconsAllAnswerAndTheHighestIsTaken) {
    h.advance(1);
    view->icon(4)->setPosition(view->iconHome(6) + Vec2(10, 0));
    const Vec2 at = view->iconHome(6);
    touchDown(at.x, at.y);
    EXPECT_EQ(plays("tap button.mp3"), 2u);
    EXPECT_EQ(view->selectedItem, 6);
    EXPECT_EQ(view->icon(4)->getLocalZOrder(), 12);
    EXPECT_EQ(view->icon(6)->getLocalZOrder(), 12);
    touchUp(at.x, at.y);
}

// Holds icon 1 for 45 s and checks its scale on every frame, while recording each change of the
// wiggle index.
TEST_F(Dressup, TheDraggedIconNeverWiggles) {
    h.advance(1);
    const Vec2 from = centreOf(view->icon(1));
    touchDown(from.x, from.y);
    touchMove(500, 150);
    std::vector<int> ticks;
    for (int f = 0; f < 60 * 45; ++f) {
        const int before = view->pulseIndex;
        h.frames(1);
        if (view->pulseIndex != before) ticks.push_back(view->pulseIndex);
        ASSERT_FLOAT_EQ(view->icon(1)->getScaleX(), 1) << "frame " << f;
    }
    touchUp(500, 150);
    // Nine ticks in 45 s are one every 5 s. The index runs from 2 to 8 and then returns to 2, not
    // 1, because icon 1 is in the hand.
    EXPECT_EQ(ticks, (std::vector<int>{1 + 1, 2 + 1, 3 + 1, 4 + 1, 5 + 1, 6 + 1, 7 + 1, 2, 3}))
        << "the tick that reaches icon 1 wiggles icon 2";
}

// Picking an icon must cancel a wiggle that is under way; otherwise the icon would go on changing
// size under the finger.
TEST_F(Dressup, AnIconPickedInTheMiddleOfItsWiggleKeepsItsSize) {
    h.advance(5.2);  // icon 1 is growing
    ASSERT_GT(view->icon(1)->getScaleX(), 1);
    const Vec2 at = centreOf(view->icon(1));
    touchDown(at.x, at.y);
    // Stops here if the touch missed the swollen icon, as the size check below would then say
    // nothing about a picked one.
    ASSERT_EQ(view->selectedItem, 1);
    touchMove(500, 150);
    h.advance(1);
    EXPECT_FLOAT_EQ(view->icon(1)->getScaleX(), 1);
    touchUp(500, 150);
}

// Only item 7 stays on the panel. The timer is taken off and ticks are called by hand from index
// 0, so the pattern does not depend on when the items were worn.
TEST_F(Dressup, WithSevenWornTheLastIconWigglesEveryOtherTick) {
    h.advance(1);
    for (int k : {1, 2, 3, 4, 5, 6, 8}) {
        wear(k);
        h.advance(0.7);
    }
    ASSERT_EQ(view->wornCount, 7);
    view->unschedule("dress_Random_Effect");
    view->pulseIndex = 0;
    std::vector<bool> popped;
    for (int tick = 0; tick < 6; ++tick) {
        view->dress_Random_Effect();
        popped.push_back(view->icon(7)->getNumberOfRunningActions() > 0);
        // Lets the wiggle end before the next sample; an action still running would make an idle
        // tick look like an active one.
        h.advance(1);
    }
    // The first tick finds icon 1 gone and points the next one at icon 7.
    EXPECT_EQ(popped, (std::vector<bool>{false, true, false, true, false, true}));
}

// The tap restarts the quiet time at a known moment. At 29.9 s the face is not yet sad, and by
// 30.1 s it is.
TEST_F(Dressup, ThirtyQuietSecondsMakeTheFaceSad) {
    h.advance(1);
    tap(600, 100);
    h.advance(29.9);
    EXPECT_FALSE(view->isSad);
    h.advance(0.2);
    EXPECT_TRUE(view->isSad);
    // The timer takes itself off once it has fired; the next tap clears the sadness and schedules
    // it again.
    EXPECT_FALSE(view->isScheduled("user_Did_Not_Touch_Since_Long_Time"));
    // From the next idle tick on, only the sad expressions and the sad rest.
    h.advance(3.6);
    // The only animations allowed while sad. The last is the rest pose, which must also be seen at
    // least once, or a face stuck in one expression would pass.
    const std::vector<std::string> sad{"Bubble_idle_Sad_EB",
                                       "Bubble_idle_happy_looking_down_side_EB",
                                       "Bubble_idle_happy_looking_left_side_EB", "Bubble_idle_sad"};
    bool rested = false;
    for (int f = 0; f < 60 * 10; ++f) {
        h.frames(1);
        ASSERT_NE(std::find(sad.begin(), sad.end(), expression()), sad.end()) << expression();
        rested |= expression() == "Bubble_idle_sad";
    }
    EXPECT_TRUE(rested);
    tap(600, 100);
    EXPECT_FALSE(view->isSad);
    EXPECT_TRUE(view->isScheduled("user_Did_Not_Touch_Since_Long_Time"));
}

// The back key must neither change the running layer nor set the exit flag. The exit popup must
// stop the scene's timers, and answering No must let play go on.
TEST_F(Dressup, TheBackKeyDoesNothingAndThePopupHoldsTheScene) {
    h.advance(2.6);
    keyTap(KeyCode::Back);
    h.advance(0.2);
    EXPECT_EQ(h.runningLayer<Phase3_DressupView>(), view);
    EXPECT_FALSE(part3exit);
    SettingPanal* panel = view->settingPanel;
    // The button's position is relative to the menu that holds it, so the menu converts it to a
    // screen point.
    const Vec2 exit =
        panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition());
    tap(exit.x, exit.y);
    h.frames(1);
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    const int pulse = view->pulseIndex;
    // Twelve seconds would hold at least two 5 s wiggle ticks, so an unchanged index shows that
    // the timer stood still.
    h.advance(12);
    EXPECT_EQ(view->pulseIndex, pulse) << "frozen under the popup";
    tap(centreOf(popup->getNoButton()).x, centreOf(popup->getNoButton()).y);
    h.advance(0.5);
    wear(6);
    EXPECT_TRUE(view->worn(6));
}

// One file holds text that is no picture, the other is empty. Both must be named in the log, and
// items 2 and 6, whose numbers the files carry, must still be draggable.
TEST(DressupAssets, BrokenFilesGivePlaceholdersAndTheClothesStillGoOn) {
    GameHarness h;
    h.addAsset("DressupView_Char_Drees6.png", "not a picture");
    h.addAsset("DressupView_Panel_Drees2.png", "");
    auto scene = Phase3_DressupView::scene();
    auto* view = static_cast<Phase3_DressupView*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    EXPECT_TRUE(h.log().contains("DressupView_Char_Drees6.png"));
    EXPECT_TRUE(h.log().contains("DressupView_Panel_Drees2.png"));
    h.advance(1);
    for (int k : {2, 6}) {
        const Rect icon = view->icon(k)->getBoundingBox();
        const Rect target = view->garment(k)->getBoundingBox();
        touchDown(icon.getMidX(), icon.getMidY());
        touchMove(target.getMidX(), target.getMidY());
        touchUp(target.getMidX(), target.getMidY());
        h.advance(0.7);
        EXPECT_TRUE(view->worn(k)) << k;
    }
}

// The JSON breaks off after its first key, so the face has no skeleton.
TEST(DressupAssets, AFaceThatCannotBeReadLeavesTheRestToDress) {
    GameHarness h;
    h.addAsset("Bubble_face.json", "{\"skeleton\": ");
    auto scene = Phase3_DressupView::scene();
    auto* view = static_cast<Phase3_DressupView*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    EXPECT_TRUE(h.log().contains("Bubble_face.json"));
    EXPECT_FALSE(view->face->hasSkeleton());
    // Eight seconds let the idle timer try to change expression with no skeleton present. Item 4
    // is then worn, since its target is its own garment and not the face.
    h.advance(8);  // idle expressions on the empty face
    const Rect icon = view->icon(4)->getBoundingBox();
    const Rect target = view->garment(4)->getBoundingBox();
    touchDown(icon.getMidX(), icon.getMidY());
    touchMove(target.getMidX(), target.getMidY());
    touchUp(target.getMidX(), target.getMidY());
    EXPECT_TRUE(view->worn(4));
}

}  // namespace
