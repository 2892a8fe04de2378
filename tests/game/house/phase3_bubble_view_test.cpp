// Bubbles played as a child plays it, headless.
#include "game/house/Phase3_Bubble_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/SceneHelpers.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;

// The space before each ".mp3" belongs to the file name, since plays() looks a sound up by its
// exact name.
const std::vector<std::string> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                       "YOU HAVE A GREAT SPEED .mp3"};

// Builds the bubble scene and makes it the running one, without advancing the clock, so each test
// picks its own moments. Touch comes on only at 2.5 s, so tests that play open with a 2.6 s
// advance.
class Bubbles : public ::testing::Test {
  protected:
    Bubbles() {
        // Set before scene() is called, so whatever the view reads from these globals while it is
        // built is the same in each test.
        isIphone5 = true;
        I5_Width = 44;
        auto scene = Phase3_Bubble_View::scene();
        // The cast is unchecked and relies on the view being the scene's first child. The pointer
        // owns nothing; the running scene keeps the view alive.
        view = static_cast<Phase3_Bubble_View*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
    }

    // The bounding box is in the parent's coordinates, so the parent does the conversion to the
    // world point a touch needs. The node must therefore have a parent.
    Vec2 centreOf(const Node* n) const {
        const Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    void tapAt(Vec2 p) {
        tap(p.x, p.y);
        h.frames(1);
    }
    /// The finger takes the hand and slides the wand onto the soap, then lets go.
    void dip() {
        // The hand is looked up on each dip. Its own height is kept for the whole slide, because
        // the wand follows only a finger below y = 300. For a hand at x = 450 the moves go 450,
        // 430, ... 210, a frame after each, and the finger lifts at 200.
        const Vec2 hand = centreOf(view->stickHand);
        touchDown(hand.x, hand.y);
        h.frames(1);
        for (float x = hand.x; x >= 200; x -= 20) {
            touchMove(x, hand.y);
            h.frames(1);
        }
        touchUp(200, hand.y);
        h.frames(1);
    }
    // A popped bubble keeps its number and its sprite; a scale of exactly 0 is what marks it.
    // Bubbles are numbered from 1.
    bool popped(int n) const { return view->bubble(n)->getScaleX() == 0; }
    /// Pops every bubble on screen, one tap each, for `seconds`.
    void popWhatFloats(double seconds) {
        // One pass per frame at 60 a second, so 3.1 s gives 186 passes. A pass that taps spends a
        // second frame inside tapAt(), so the call runs slightly longer than asked when bubbles
        // pop.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            for (int n = 1; n <= view->bubbleCount; ++n) {
                Sprite* b = view->bubble(n);
                const Vec2 at = centreOf(b);
                // Skips bubbles that are gone, those still small, and those whose centre has left
                // the area below y = 660. That limit also keeps the taps away from the counter row
                // at y = 705.
                if (popped(n) || b->getScaleX() < 0.3f || !Rect(0, 0, 1024, 660).contains(at))
                    continue;
                tapAt(at);
                // After a tap the search starts over from bubble 1 on the next frame, with
                // positions read afresh.
                break;
            }
            h.frames(1);
        }
    }
    /// Puts bubble n still, full size, at `at`.
    void holdBubble(int n, Vec2 at) {
        Sprite* b = view->bubble(n);
        // Stopped first, since an action still running would move or scale the bubble again on the
        // next frame.
        b->stopAllActions();
        b->setScale(1);
        b->setPosition(at);
    }
    size_t plays(const std::string& file) const { return h.audio().effectPlays(file).size(); }
    // Sums over the three files, so a test can tell that praise was given without knowing which
    // one was picked.
    size_t praises() const {
        size_t n = 0;
        for (const std::string& p : kPraise)
            n += plays(p);
        return n;
    }
    bool panelHidden() const {
        return view->settingPanel->getMenuControl()->getPositionX() == SettingPanal::kHiddenX;
    }
    bool visited() const { return KeyValueStore::instance().getBoolForKey("IsView_Enable_8"); }
    // Gives "" when nothing plays on the face track, so a comparison fails cleanly instead of
    // reading through null.
    std::string expression() const {
        const TrackEntry* entry = view->face->getCurrent(bubbleview::kFaceTrack);
        return entry ? entry->getAnimationName() : "";
    }
    bool hintRuns() const { return view->stickHint->getNumberOfRunningActions() > 0; }

    // Mutable so that const helpers such as plays() can use the harness. Declared before the view
    // pointer and ready before the constructor body runs the scene.
    mutable GameHarness h;
    Phase3_Bubble_View* view = nullptr;
};

// Checks the state straight after entry, before any time has passed.
TEST_F(Bubbles, TheSceneIsLaidOutWithTheFacePeekingIn) {
    // Compares the whole list, so a second report to the host would fail as well as a missing one.
    EXPECT_EQ(h.host().lines(),
              std::vector<std::string>{
                  "host GoogleAnalytics.sendScreen \"Florimo :: Phase3_Bubble_View\""});
    for (int k = 1; k <= 12; ++k) {
        const Sprite* c = view->counterBubbles[static_cast<size_t>(k - 1)];
        // The row steps by 70 from x = 120, which puts the twelfth bubble at 120 + 70 * 11 = 890.
        EXPECT_EQ(c->getPosition(), Vec2(120 + 70 * (k - 1), 705)) << k;
        EXPECT_FLOAT_EQ(c->getScaleX(), 0.5f);
    }
    EXPECT_EQ(view->dipBubble->getPosition(), Vec2(215, 265));
    EXPECT_FLOAT_EQ(view->dipBubble->getScaleX(), 0.4f);
    EXPECT_EQ(view->face->getPosition(), Vec2(213, -200));
    EXPECT_FLOAT_EQ(view->face->getScaleY(), 1.6f);
    EXPECT_EQ(expression(), "Bubble_idle_normal");
    EXPECT_EQ(view->stick->getPosition(), Vec2(470, 215));
    EXPECT_EQ(view->stickHand->getPosition(), Vec2(450, 90));
    EXPECT_EQ(view->blast->getLocalZOrder(), 10000);
    EXPECT_FALSE(view->blast->isActive());
    EXPECT_EQ(view->stickHint->getLocalZOrder(), 1000);
    EXPECT_EQ(view->settingPanel->getPositionY(), -100) << "lowered by 100";
    EXPECT_FALSE(part3exit);
    // The face's animations are listed between two rules of asterisks.
    const auto& lines = h.log().lines();
    const auto first = std::find(lines.begin(), lines.end(), bubbleview::kListingRule);
    // Has to stop the test: with no rule in the log, the next line would read beyond the end.
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*(first + 1), "Bubble_idle_normal,2.000000");
    EXPECT_NE(std::find(first + 1, lines.end(), bubbleview::kListingRule), lines.end());
}

// The checks sit on both sides of the 2.5 s mark: one tap at about 2 s is ignored, and the same
// spot answers half a second later.
TEST_F(Bubbles, TheIntroPlaysAndTouchComesOnAtTwoAndAHalfSeconds) {
    h.advance(0.51);
    EXPECT_EQ(plays("LET'S HAVE FUN WITH BUBBLES .mp3"), 1u);
    EXPECT_TRUE(hintRuns()) << "the wand hint starts at 0.5 s";
    h.advance(1.5);
    tapAt(centreOf(view->stickHand));  // at 2 s: touch is still off
    EXPECT_EQ(plays("tap button.mp3"), 0u);
    EXPECT_FALSE(view->isStickHeld);
    h.advance(0.5);
    const Vec2 hand = centreOf(view->stickHand);
    touchDown(hand.x, hand.y);
    // No frame runs between the touch and these checks, so the view must take the wand within the
    // touch callback itself.
    EXPECT_TRUE(view->isStickHeld);
    EXPECT_EQ(plays("tap button.mp3"), 1u);
    EXPECT_FALSE(hintRuns());
    EXPECT_FALSE(view->stickHint->isVisible());
    EXPECT_TRUE(panelHidden());
    touchUp(hand.x, hand.y);
}

// The dips make a random number of bubbles, so the test plays until twelve are popped and checks
// ranges and differences rather than fixed totals.
TEST_F(Bubbles, DipsAndTwelvePopsFinishTheActivityOnceAndLaterPopsOnlySoundAndBurst) {
    h.advance(2.6);
    int dips = 0;
    // At three bubbles a dip, four dips could be enough; the limit of ten leaves room for bubbles
    // that escape and still ends the loop if pops stop counting.
    while (view->poppedCount < 12 && dips < 10) {
        const int before = view->bubbleCount;
        dip();
        ++dips;
        const int made = view->bubbleCount - before;
        EXPECT_GE(made, 3);
        EXPECT_LE(made, 6);
        EXPECT_EQ(expression(), "Bubble_idle_Oh");
        // Also lets the wand's three-second rest run out, without which the next dip would make no
        // bubbles.
        popWhatFloats(3.1);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(view->counterBubbles[static_cast<size_t>(k - 1)]->getScaleX() == 0,
                      k <= std::min(view->poppedCount, 12));
    }
    ASSERT_GE(view->poppedCount, 12);
    EXPECT_TRUE(visited());
    EXPECT_NE(view->settingPanel->getMenuControl()->getActionByTag(kPulseTag), nullptr);
    EXPECT_FALSE(panelHidden());
    h.advance(1.1);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);

    // More dips and pops: a sound and a burst each, nothing else.
    KeyValueStore::instance().setBoolForKey("IsView_Enable_8", false);
    const int poppedBefore = view->poppedCount;
    const size_t splats = plays("bubble splate.mp3");
    const int blasts = view->blasts;
    dip();
    popWhatFloats(3.1);
    const int more = view->poppedCount - poppedBefore;
    // Without at least one extra pop the equalities below would hold even if nothing had happened.
    EXPECT_GT(more, 0);
    EXPECT_EQ(plays("bubble splate.mp3"), splats + static_cast<size_t>(more));
    EXPECT_EQ(view->blasts, blasts + more);
    // The flag was set to false before the extra pops, so finding it still false shows that they
    // did not write it.
    EXPECT_FALSE(visited()) << "the view is not stored again";
    h.advance(2);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
}

// Three dips: the first makes bubbles, the second comes too early, the third comes after the rest
// is over.
TEST_F(Bubbles, ASecondDipWithinThreeSecondsMakesNone) {
    h.advance(2.6);
    dip();
    const int made = view->bubbleCount;
    EXPECT_FALSE(view->isStickReady);
    EXPECT_EQ(view->moodChoice, bubbleview::kDipMood);
    h.advance(2.5);
    dip();
    EXPECT_EQ(view->bubbleCount, made);
    EXPECT_EQ(plays("bubble sound.mp3"), 1u);
    h.advance(0.5);
    // The refused dip must not restart the rest. Just over 3 s have passed since the first dip but
    // well under 3 s since the second, so a restarted rest would still be running here.
    EXPECT_TRUE(view->isStickReady);
    EXPECT_EQ(view->moodChoice, 0);
    dip();
    EXPECT_GT(view->bubbleCount, made);
    EXPECT_EQ(plays("bubble sound.mp3"), 2u);
}

// Praise belongs to every third bubble by number, whatever the order of the taps.
TEST_F(Bubbles, PraiseFollowsTheOrderBubblesWereMadeNotPopped) {
    h.advance(2.6);
    // Queued before the dip so that the dip draws it. The count is asserted next, because the
    // loops below address bubbles 1 to 6.
    Random::queue(3);  // six bubbles
    dip();
    ASSERT_EQ(view->bubbleCount, 6);
    for (int n = 1; n <= 6; ++n)
        holdBubble(n, {200.0f + 120.0f * static_cast<float>(n), 500});
    // The order separates the two possible rules. Bubble 3 is popped second and must bring praise;
    // bubble 2 is popped sixth and must not, though a count of pops would praise it.
    for (int n : {5, 3, 6, 1, 4, 2}) {
        const size_t before = praises();
        tapAt({200.0f + 120.0f * static_cast<float>(n), 500});
        EXPECT_TRUE(popped(n)) << n;
        EXPECT_EQ(praises() - before, n % 3 == 0 ? 1u : 0u) << "bubble " << n;
        tapAt({200.0f + 120.0f * static_cast<float>(n), 500});  // a popped bubble is gone
        EXPECT_EQ(praises() - before, n % 3 == 0 ? 1u : 0u) << "bubble " << n;
    }
    // Twelve taps gave six pops, so the repeated taps were not counted.
    EXPECT_EQ(view->poppedCount, 6);
}

// The hint hand is a child of bubble 3, so it travels with it. It starts hidden and has to be
// visible 0.81 s after the dip.
TEST_F(Bubbles, TheThirdBubbleSaysPopThemNowOnceAndCarriesAHand) {
    h.advance(2.6);
    dip();
    ASSERT_NE(view->popHint, nullptr);
    EXPECT_EQ(view->popHint->getParent(), view->bubble(3));
    EXPECT_FALSE(view->popHint->isVisible());
    h.advance(0.81);
    EXPECT_TRUE(view->popHint->isVisible());
    h.advance(3);
    dip();
    h.advance(3.1);
    dip();
    EXPECT_EQ(plays("POP THE BUBBLES NOW .mp3"), 1u);
    // Both waits outlast the wand's rest, so each of the three dips makes at least three bubbles.
    // The spoken line still plays once in all.
    EXPECT_GE(view->bubbleCount, 9);
}

// The limit is strict: a finger at y = 300 leaves the wand alone, one at 299 moves it.
TEST_F(Bubbles, TheWandSlidesOnlyInTheBottomBandAndGoesHomeOnRelease) {
    h.advance(2.6);
    const Vec2 hand = centreOf(view->stickHand);
    touchDown(hand.x, hand.y);
    touchMove(600, 300);  // at 300·fy: the wand stays
    h.frames(1);
    EXPECT_EQ(view->stickHand->getPosition(), Vec2(450, 90));
    EXPECT_EQ(view->stick->getPosition(), Vec2(470, 215));
    touchMove(600, 299);
    h.frames(1);
    // Only x follows the finger; the hand stays at y = 90 though the finger is at 299. The stick
    // keeps its offset of 20 to the right, 470 - 450 at rest and 620 - 600 here.
    EXPECT_EQ(view->stickHand->getPosition(), Vec2(600, 90));
    EXPECT_EQ(view->stick->getPosition(), Vec2(620, 215));
    EXPECT_EQ(view->bubbleCount, 0);
    // The release lies outside the band, and still has to drop the wand and bring the panel back.
    touchUp(900, 700);
    EXPECT_FALSE(view->isStickHeld);
    EXPECT_FALSE(panelHidden());
    h.advance(0.31);
    EXPECT_EQ(view->stickHand->getPosition(), Vec2(450, 90));
    EXPECT_EQ(view->stick->getPosition(), Vec2(470, 215));
}

TEST_F(Bubbles, ABubbleOverTheWandIsPoppedAndTheWandStays) {
    h.advance(2.6);
    dip();
    // Lets the wand become ready again, so that the bubble above it is the reason the wand is not
    // taken.
    h.advance(3.1);
    holdBubble(2, view->stick->getPosition());
    const size_t taps = plays("tap button.mp3");
    tapAt(view->stick->getPosition());
    EXPECT_TRUE(popped(2));
    EXPECT_FALSE(view->isStickHeld);
    // The sound of taking the wand was not added, which confirms that the touch stopped at the
    // bubble.
    EXPECT_EQ(plays("tap button.mp3"), taps);
    EXPECT_EQ(view->blast->getPosition(), view->stick->getPosition());
    EXPECT_TRUE(view->blast->isActive());
}

// Steps over the 30 s limit twice: once after a dip, and once after a touch has ended the sad
// mood.
TEST_F(Bubbles, ThirtyQuietSecondsMakeTheFaceSadAndBringTheWandHintBack) {
    h.advance(2.6);
    dip();
    ASSERT_FALSE(hintRuns());
    h.advance(29.9);
    EXPECT_FALSE(view->isSad);
    h.advance(0.2);
    EXPECT_TRUE(view->isSad);
    EXPECT_TRUE(hintRuns());
    // Once the face is sad, the counter is back at zero and its timer is off, so nothing counts
    // during the mood.
    EXPECT_EQ(view->noTouchSeconds, 0);
    EXPECT_FALSE(view->isScheduled("user_Did_Not_Touch_Since_Long_Time"));
    h.advance(3.6);
    const std::vector<std::string> sad{"Bubble_idle_sad_EB",
                                       "Bubble_idle_sad_looking_down_side_EB",
                                       "Bubble_idle_sad_looking_left_side_EB",
                                       "Bubble_idle_sad_looking_right_side_EB",
                                       "Bubble_idle_sad_looking_up_side_EB",
                                       "Bubble_idle_sad"};
    // The sad look is picked from several, so any of the six passes.
    EXPECT_NE(std::find(sad.begin(), sad.end(), expression()), sad.end()) << expression();
    // A touch ends the mood; the count starts again when it ends.
    touchDown(900, 500);
    EXPECT_FALSE(view->isSad);
    // Longer than the 30 s limit, so a count that went on under the finger would show.
    h.advance(40);
    EXPECT_FALSE(view->isSad) << "no counting while the finger is down";
    touchUp(900, 500);
    h.advance(29.9);
    EXPECT_FALSE(view->isSad);
    h.advance(0.2);
    EXPECT_TRUE(view->isSad);
}

TEST_F(Bubbles, TheExitPopupStandsHigherOverThisScene) {
    h.advance(2.6);
    SettingPanal* panel = view->settingPanel;
    const Vec2 exit =
        panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition());
    EXPECT_TRUE(Rect(0, 0, 1024, 768).contains(exit)) << exit.x << ", " << exit.y;
    tapAt(exit);
    // The cast gives null both when no popup is there and when the tagged child is of another
    // class.
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Vec2(popup->getScaleX(), popup->getScaleY()), Vec2(0.8f, 1.0f));
    EXPECT_EQ(popup->getPosition(), Vec2(0, 110));
    // Frozen under it: no dip, no hint moves.
    const Vec2 hint = view->stickHint->getPosition();
    h.advance(1);
    // The wand has not been touched yet, so its hint would be moving by now if the scene were not
    // paused.
    EXPECT_EQ(view->stickHint->getPosition(), hint);
    tapAt(centreOf(popup->getNoButton()));
    h.advance(0.5);
    EXPECT_EQ(panel->getChildByTag(SettingPanal::kPopupTag), nullptr);
    // Bubbles from a fresh dip show that closing the popup sets the scene going again.
    dip();
    EXPECT_GE(view->bubbleCount, 3);
}

TEST_F(Bubbles, TheBackKeyDoesNothingAndTheBackgroundFreezesTheBubbles) {
    h.advance(2.6);
    keyTap(KeyCode::Back);
    h.advance(0.2);
    EXPECT_EQ(h.runningLayer<Phase3_Bubble_View>(), view);
    dip();
    h.advance(1.5);
    const Vec2 at = view->bubble(1)->getPosition();
    h.app().applicationDidEnterBackground();
    h.advance(5);
    EXPECT_EQ(view->bubble(1)->getPosition(), at);
    h.app().applicationWillEnterForeground();
    h.advance(0.5);
    // The bubble must move on after the return, otherwise one that had merely come to rest would
    // pass the check above.
    EXPECT_NE(view->bubble(1)->getPosition(), at);
}

// Does not use the fixture, because the broken files have to be in place before the scene is
// built.
TEST(BubblesAssets, BrokenFilesGivePlaceholdersAndBubblesStillPop) {
    GameHarness h;
    h.addAsset("Bubble_face.json", "{\"skeleton\": ");
    h.addAsset("BubbleView_Bubble_Stick.png", "not a picture");
    auto scene = Phase3_Bubble_View::scene();
    auto* view = static_cast<Phase3_Bubble_View*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    EXPECT_TRUE(h.log().contains("Bubble_face.json"));
    EXPECT_TRUE(h.log().contains("BubbleView_Bubble_Stick.png"));
    EXPECT_FALSE(view->face->hasSkeleton());
    h.advance(3);
    const Vec2 hand = view->stickHand->getPosition();
    touchDown(hand.x, hand.y);
    for (float x = hand.x; x >= 200; x -= 20)
        touchMove(x, hand.y);
    touchUp(200, hand.y);
    // No frame runs during this slide, so the bubbles have to be made by the touch moves
    // themselves.
    EXPECT_GE(view->bubbleCount, 3);
    h.advance(4);  // a random_Animation and an idle_Animation on the empty face
}

}  // namespace
