// The leaf-shadow jigsaw played as a child plays it, headless.
#include "game/house/Phase3_LeafJigsaw_View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/SceneHelpers.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;

// Plays the leaf-shadow jigsaw with scripted touches and controlled game time. The layer is
// narrowed to 0.8, so the helpers convert its points to screen points before touching, and checks
// on a dragged leaf convert back. Leaves pop in one after another and touch opens at 3 s, which is
// why most tests first advance 3.5 s. Each placement shuts touch for about half a second; when it
// reopens after the sixth leaf the game finishes, and a stored flag records it. The last test uses
// its own harness so that broken pictures are in place before the scene loads.
const std::vector<std::string> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                       "YOU HAVE A GREAT SPEED .mp3"};
const std::vector<std::string> kTryAgain{"A AW IT DOESN'T FIT HERE .mp3", "AWW THAT'S WRONG .mp3",
                                         "KINDLY TRY AGAIN .mp3"};

// Shared stage for the jigsaw tests. Leaves and shadows are numbered from 1, and leaf i belongs on
// shadow i.
class LeafJigsaw : public ::testing::Test {
  protected:
    // The screen globals come first because the layout depends on them: with I5_Width at 44 the
    // settings panel is expected at x = 44 + 132 = 176.
    LeafJigsaw() {
        isIphone5 = true;
        I5_Width = 44;
        auto scene = Phase3_LeafJigsaw_View::scene();
        view = static_cast<Phase3_LeafJigsaw_View*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
    }

    /// Where a point of the layer shows on screen (the layer is narrowed to 0.8).
    Vec2 onScreen(Vec2 layerPoint) const { return view->convertToWorldSpace(layerPoint); }
    Vec2 leafOnScreen(int i) const { return onScreen(view->leaf(i)->getPosition()); }
    Vec2 shadowOnScreen(int i) const { return onScreen(view->shadow(i)->getPosition()); }
    /// The finger carries leaf i onto shadow `target` and lets go there.
    void carry(int i, int target) {
        // The finger travels for 0.3 s and so passes through the points between, unlike the single
        // step of the jump below. The extra frame lets the result settle before a test reads it.
        drag(leafOnScreen(i), shadowOnScreen(target), 0.3f);
        h.frames(1);
    }
    /// The same in one move, passing over nothing on the way.
    void jump(int i, Vec2 to) {
        // Read before the touch, because the leaf leaves its tray place as soon as the finger
        // moves.
        const Vec2 from = leafOnScreen(i);
        touchDown(from.x, from.y);
        touchMove(to.x, to.y);
        touchUp(to.x, to.y);
        h.frames(1);
    }
    // Adds up the variants of a spoken line, so a test does not depend on which one was chosen.
    size_t plays(const std::vector<std::string>& files) const {
        size_t n = 0;
        for (const std::string& f : files)
            n += h.audio().effectPlays(f).size();
        return n;
    }
    size_t plays(const std::string& file) const { return h.audio().effectPlays(file).size(); }
    // The menu counts as hidden only when its x equals the constant exactly; a menu still sliding
    // would count as shown.
    bool panelHidden() const {
        return view->settingPanel->getMenuControl()->getPositionX() == SettingPanal::kHiddenX;
    }
    // The stored flag that the finish sets, used as proof that the game was completed.
    bool visited() const { return KeyValueStore::instance().getBoolForKey("IsView_Enable_9"); }

    mutable GameHarness h;
    Phase3_LeafJigsaw_View* view = nullptr;
};

// Checks the layout before time runs. Every leaf already stands at its tray place but with a scale
// of 0, so it is there without being seen.
TEST_F(LeafJigsaw, TheTrayAndTheShadowsStandWithTheirOffsets) {
    EXPECT_EQ(h.host().lines(),
              std::vector<std::string>{
                  "host GoogleAnalytics.sendScreen \"Florimo :: Phase3_LeafJigsaw_View\""});
    const std::vector<Vec2> trays{{282, 131}, {1058, 337}, {553, 131},
                                  {999, 179}, {977, 439},  {733, 177}};
    const std::vector<Vec2> shadows{{567, 400}, {309, 556}, {312, 398},
                                    {59, 409},  {87, 601},  {581, 570}};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // The tables start at 0 and the leaves at 1, hence the shift by one.
        EXPECT_EQ(view->trayPosition(i), trays[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(view->leaf(i)->getPosition(), trays[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(view->shadow(i)->getPosition(), shadows[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(view->leaf(i)->getTag(), i);
        EXPECT_EQ(view->shadow(i)->getTag(), i);
        EXPECT_FLOAT_EQ(view->leaf(i)->getScaleX(), 0);
        EXPECT_TRUE(view->shadow(i)->isVisible());
    }
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(view->background->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(view->settingPanel->getScaleY(), 0.8f);
    EXPECT_EQ(view->settingPanel->getPosition(), Vec2(44 + 132, 44));
    EXPECT_TRUE(part3exit);
}

// Leaves start half a second apart. The opening 0.02 s puts each sample just behind a start: at
// 0.52 s leaf 1 is growing while leaf 2 is still at 0.
TEST_F(LeafJigsaw, TheLeavesPopInOneByOneAndTouchWaitsThreeSeconds) {
    h.advance(0.02);
    for (int i = 1; i <= 6; ++i) {
        h.advance(0.5);
        EXPECT_GT(view->leaf(i)->getScaleX(), 0) << i;
        if (i < 6) {
            EXPECT_FLOAT_EQ(view->leaf(i + 1)->getScaleX(), 0) << i + 1;
        }
        if (i == 1) {
            EXPECT_EQ(plays("LET'S DO SOME ACTIVITY .mp3"), 1u);
        }
    }
    // 3 s: leaf 1 is in the tray at 0.9; touch just came on.
    EXPECT_FLOAT_EQ(view->leaf(1)->getScaleX(), 0.9f);
    // Leaf 6 starts last, at about 3 s, and has reached its full tray size of 0.9 by 3.42 s.
    h.advance(0.4);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FLOAT_EQ(view->leaf(i)->getScaleX(), 0.9f) << i;
    EXPECT_EQ(plays("MATCH THE LEAVES WITH THE SHADOW .mp3"), 0u);
    // Moves the clock from 3.42 s to 3.52 s, so the instruction must start between the two, at
    // about 3.5 s.
    h.advance(0.1);
    EXPECT_EQ(plays("MATCH THE LEAVES WITH THE SHADOW .mp3"), 1u);
}

// The same point is touched at 2.9 s and at 3.1 s. The first touch must leave no trace, neither a
// selection nor a sound.
TEST_F(LeafJigsaw, NoLeafIsTakenBeforeThreeSeconds) {
    h.advance(2.9);
    const Vec2 at = leafOnScreen(1);
    touchDown(at.x, at.y);
    EXPECT_EQ(view->selectedLeaf, 0);
    EXPECT_EQ(plays("tap button.mp3"), 0u);
    touchUp(at.x, at.y);
    h.advance(0.2);
    touchDown(at.x, at.y);
    EXPECT_EQ(view->selectedLeaf, 1);
    EXPECT_EQ(view->leaf(1)->getLocalZOrder(), 5);
    // A picked leaf grows from its tray size of 0.9 to full size, and the settings menu hides
    // while it is held.
    EXPECT_FLOAT_EQ(view->leaf(1)->getScaleX(), 1);
    EXPECT_TRUE(panelHidden());
    EXPECT_EQ(plays("tap button.mp3"), 1u);
    touchMove(600, 200);
    // The finger is in screen space and the leaf in the narrowed layer, so the finger's point is
    // converted before the two are compared.
    EXPECT_EQ(view->leaf(1)->getPosition(), view->convertToNodeSpace({600, 200}) - Vec2(0, 1))
        << "one unit below the finger";
    touchUp(600, 200);
}

// Follows each placement through its stages: praise and closed touch at once, the leaf settled on
// its vanished shadow by 0.21 s, and touch open again by about half a second.
TEST_F(LeafJigsaw, SixLeavesOnTheirShadowsFinishOnceHalfASecondAfterTheLast) {
    h.advance(3.5);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const size_t praised = plays(kPraise);
        carry(i, i);
        EXPECT_EQ(view->placedCount, i);
        EXPECT_EQ(plays(kPraise), praised + 1);
        EXPECT_EQ(view->leaf(i)->getLocalZOrder(), 1);
        EXPECT_FALSE(view->isTouchOn());
        EXPECT_FALSE(panelHidden());
        h.advance(0.21);
        EXPECT_FALSE(view->shadow(i)->isVisible());
        EXPECT_EQ(view->leaf(i)->getPosition(), view->shadow(i)->getPosition());
        EXPECT_EQ(plays("particle 1.mp3"), static_cast<size_t>(i));
        // Also holds for the sixth leaf: being placed is not enough, as the finish waits until
        // touch comes back on.
        EXPECT_FALSE(visited());
        h.advance(0.3);
        EXPECT_TRUE(view->isTouchOn());
        // Left out after the last leaf, so that the checks below run right after the finish and
        // can still see that its sound has not played.
        if (i < 6) h.advance(0.5);
    }
    EXPECT_TRUE(visited());
    // The finish pushes the count past 6. A later call to turn touch on then no longer finds
    // exactly six leaves, and nothing finishes twice.
    EXPECT_EQ(view->placedCount, 7);
    EXPECT_NE(view->settingPanel->getMenuControl()->getActionByTag(kPulseTag), nullptr);
    EXPECT_FALSE(view->isScheduled("leaf_Random_Effect"));
    EXPECT_EQ(plays("Level Complete particle.mp3"), 0u);
    // The closing sound comes about a second after the finish, not with it.
    h.advance(1.05);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
    // Touch on again later does not finish a second time.
    KeyValueStore::instance().setBoolForKey("IsView_Enable_9", false);
    // Calls the step that led to the finish once more. The flag was cleared just before, so a
    // second finish would show by setting it again.
    view->setTouchOn();
    h.advance(2);
    EXPECT_FALSE(visited());
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
}

// Dragging a placed leaf must not select it, sound a tap or move it off its shadow.
TEST_F(LeafJigsaw, APlacedLeafCannotBePickedAgain) {
    h.advance(3.5);
    carry(1, 1);
    h.advance(1);
    const size_t taps = plays("tap button.mp3");
    drag(leafOnScreen(1), {900, 300}, 0.3f);
    EXPECT_EQ(view->selectedLeaf, 0);
    EXPECT_EQ(plays("tap button.mp3"), taps);
    EXPECT_EQ(view->leaf(1)->getPosition(), view->shadow(1)->getPosition());
}

// Which answer a release gets depends on its side of a line at x = 650 + 44 = 694 in layer units.
// Up to and including the line the try-again voice speaks; beyond it the leaf goes home silently.
TEST_F(LeafJigsaw, AWrongShadowDoesNothingAndTheReleaseSaysTryAgainOverThePicture) {
    h.advance(3.5);
    jump(2, shadowOnScreen(5));
    EXPECT_EQ(view->placedCount, 0);
    EXPECT_TRUE(view->shadow(5)->isVisible());
    EXPECT_EQ(plays(kTryAgain), 1u);
    EXPECT_EQ(plays(kPraise), 0u);
    // Only one frame has passed since the release, so the leaf is put back at once and does not
    // glide.
    EXPECT_EQ(view->leaf(2)->getPosition(), view->trayPosition(2));
    EXPECT_FLOAT_EQ(view->leaf(2)->getScaleX(), 0.7f) << "a leaf sent back sits smaller";
    EXPECT_EQ(view->leaf(2)->getLocalZOrder(), 1);
    EXPECT_FALSE(panelHidden());
    EXPECT_EQ(view->selectedLeaf, 0);
    // Let go over the tray, past 650·fx + I5_Width: silently home.
    const Vec2 tray = onScreen({650 + 44 + 20, 300});
    // At x = 714 this is 20 units past the line, so the try-again count must stay at 1.
    jump(3, tray);
    EXPECT_EQ(plays(kTryAgain), 1u);
    EXPECT_EQ(view->leaf(3)->getPosition(), view->trayPosition(3));
    // Exactly on the line still counts as the picture side.
    jump(3, onScreen({650 + 44, 300}));
    EXPECT_EQ(plays(kTryAgain), 2u);
}

// Leaf 2 is laid over leaf 4 and the touch hits both. The lower number wins and just one tap
// sounds, so the other leaf does not answer at all.
TEST_F(LeafJigsaw, OverlappingTrayLeavesGiveTheLowerNumber) {
    h.advance(3.5);
    view->leaf(2)->setPosition(view->trayPosition(4) + Vec2(10, 0));
    const Vec2 at = leafOnScreen(4);
    touchDown(at.x, at.y);
    EXPECT_EQ(view->selectedLeaf, 2);
    EXPECT_EQ(plays("tap button.mp3"), 1u);
    touchUp(at.x, at.y);
}

// Checks one whole wiggle first, turning left and back to upright, then holds leaf 3 while the
// cursor keeps going round.
TEST_F(LeafJigsaw, TheWiggleGoesRoundTheTrayAndNeverMovesTheDraggedLeaf) {
    h.advance(3.05);  // the first wiggle: leaf 1
    EXPECT_EQ(view->wiggleCursor, 1);
    EXPECT_GT(view->leaf(1)->getNumberOfRunningActions(), 0u);
    h.advance(0.3);
    EXPECT_LT(view->leaf(1)->getRotation(), 0);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(view->leaf(1)->getRotation(), 0);
    // Hold leaf 3 through two rounds of the cursor.
    const Vec2 held{600, 250};
    const Vec2 at = leafOnScreen(3);
    touchDown(at.x, at.y);
    touchMove(held.x, held.y);
    std::vector<int> wiggled;
    // Twelve ticks of 3 s at 60 frames a second, which is two rounds of six leaves.
    for (int f = 0; f < 12 * 3 * 60; ++f) {
        const int before = view->wiggleCursor;
        h.frames(1);
        if (view->wiggleCursor != before) wiggled.push_back(view->wiggleCursor);
        ASSERT_FLOAT_EQ(view->leaf(3)->getRotation(), 0) << "frame " << f;
        // Checked on every frame, so a wiggle that shifted the held leaf even briefly would be
        // caught.
        ASSERT_EQ(view->leaf(3)->getPosition(), view->convertToNodeSpace(held) - Vec2(0, 1));
    }
    touchUp(held.x, held.y);
    // Leaf 3 is passed over: the tick that reaches it wiggles leaf 4 instead.
    for (size_t k = 1; k < wiggled.size(); ++k)
        EXPECT_NE(wiggled[k], 3) << "tick " << k;
    // About twelve ticks are expected. The lower bound leaves room at the ends and keeps the loop
    // above from passing on an empty list.
    EXPECT_GE(wiggled.size(), 10u);
}

// The touch must stop the turning and set the leaf upright at once. The later check shows that no
// rest of the wiggle resumes during the drag.
TEST_F(LeafJigsaw, ALeafPickedInTheMiddleOfItsWiggleFollowsUpright) {
    h.advance(3.25);  // leaf 1 is turning
    ASSERT_LT(view->leaf(1)->getRotation(), 0);
    const Vec2 at = leafOnScreen(1);
    touchDown(at.x, at.y);
    ASSERT_EQ(view->selectedLeaf, 1);
    EXPECT_FLOAT_EQ(view->leaf(1)->getRotation(), 0);
    touchMove(600, 250);
    h.advance(1.5);
    EXPECT_FLOAT_EQ(view->leaf(1)->getRotation(), 0);
    EXPECT_FLOAT_EQ(view->leaf(1)->getScaleX(), 1);
    touchUp(600, 250);
}

// A placed leaf does not wiggle, but the cursor still stops at its number, so the last leaf moves
// only once in six ticks.
TEST_F(LeafJigsaw, WithFivePlacedTheLastLeafWigglesOnlyWhenTheCursorReachesIt) {
    h.advance(3.5);
    for (int i = 1; i <= 5; ++i) {
        carry(i, i);
        h.advance(0.6);
    }
    ASSERT_EQ(view->placedCount, 5);
    // With the timer off and the cursor at 0, the twelve calls below are the only ticks.
    view->unschedule("leaf_Random_Effect");
    view->wiggleCursor = 0;
    for (int tick = 1; tick <= 12; ++tick) {
        view->leaf_Random_Effect();
        // The cursor runs 1 to 6 and starts over: tick 6 gives 5 % 6 + 1 = 6 and tick 7 gives 6 %
        // 6 + 1 = 1.
        EXPECT_EQ(view->wiggleCursor, (tick - 1) % 6 + 1);
        EXPECT_EQ(view->leaf(6)->getNumberOfRunningActions() > 0, tick % 6 == 0) << tick;
        // Longer than one wiggle, so an action counted at the next tick was started by that tick.
        h.advance(1.3);
        for (int i = 1; i <= 5; ++i)
            EXPECT_FLOAT_EQ(view->leaf(i)->getRotation(), 0);
    }
}

// Both the exit button and the popup's Yes button must lie inside the 1024 by 768 screen, or a
// child could open the question and not answer it.
TEST_F(LeafJigsaw, TheExitPopupFitsTheNarrowedScreen) {
    h.advance(3.5);
    SettingPanal* panel = view->settingPanel;
    const Vec2 exit =
        panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition());
    EXPECT_TRUE(Rect(0, 0, 1024, 768).contains(exit)) << exit.x << ", " << exit.y;
    tap(exit.x, exit.y);
    h.frames(1);
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Vec2(popup->getScaleX(), popup->getScaleY()), Vec2(1.0f, 1.2f));
    // The popup is a child of the panel, which stands at (176, 44), so the negative offset draws
    // it back towards the corner of the screen.
    EXPECT_EQ(popup->getPosition(), Vec2(-130, -40));
    const Rect yes = popup->getYesButton()->getBoundingBox();
    const Vec2 at =
        popup->getYesButton()->getParent()->convertToWorldSpace({yes.getMidX(), yes.getMidY()});
    EXPECT_TRUE(Rect(0, 0, 1024, 768).contains(at)) << at.x << ", " << at.y;
}

// The half-second pause after a placement must run on game time, not on the clock of the real
// world.
TEST_F(LeafJigsaw, TheBackKeyDoesNothingAndTheBackgroundHoldsThePause) {
    h.advance(3.5);
    keyTap(KeyCode::Back);
    h.advance(0.2);
    EXPECT_EQ(h.runningLayer<Phase3_LeafJigsaw_View>(), view);
    carry(1, 1);
    h.app().applicationDidEnterBackground();
    // Ten times the length of the pause, yet touch must still be off after the return. Only the
    // 0.55 s played afterwards may end it.
    h.advance(5);
    h.app().applicationWillEnterForeground();
    EXPECT_FALSE(view->isTouchOn()) << "the pause after a placement waits with the game";
    h.advance(0.55);
    EXPECT_TRUE(view->isTouchOn());
}

// Leaf 3's tray picture is not an image and a second picture, numbered 4, is empty. The screen
// globals are set here again because this test does not use the fixture.
TEST(LeafJigsawAssets, BrokenFilesGivePlaceholdersAndTheLeavesStillFit) {
    GameHarness h;
    h.addAsset("Phase3_LeafView_Tray_Leaf3.png", "not a picture");
    h.addAsset("Phase3_LeafView_Original_Leaf4.png", "");
    isIphone5 = true;
    I5_Width = 44;
    auto scene = Phase3_LeafJigsaw_View::scene();
    auto* view = static_cast<Phase3_LeafJigsaw_View*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    EXPECT_TRUE(h.log().contains("Phase3_LeafView_Tray_Leaf3.png"));
    EXPECT_TRUE(h.log().contains("Phase3_LeafView_Original_Leaf4.png"));
    h.advance(3.5);
    for (int i = 1; i <= 6; ++i) {
        drag(view->convertToWorldSpace(view->leaf(i)->getPosition()),
             view->convertToWorldSpace(view->shadow(i)->getPosition()), 0.3f);
        h.advance(0.6);
    }
    // The flag is set only when all six leaves are down, so this one check covers the two with
    // broken pictures as well.
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("IsView_Enable_9"));
}

}  // namespace
