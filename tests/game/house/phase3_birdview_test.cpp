// Bird feeding played as a child plays it, headless.
#include "game/house/Phase3_BirdView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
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

// Runs the scene with the wide screen settings and gives the tests a child's moves, tap and drag,
// in screen coordinates. Tests read the view's own fields to follow the feeding.
class BirdFeeding : public ::testing::Test {
  protected:
    BirdFeeding() {
        // Set before the scene is made, because the layout depends on both: the narrowed layer and
        // the shifted panel come from them.
        isIphone5 = true;
        I5_Width = 44;
        auto scene = Phase3_BirdView::scene();
        // The view is the scene's first child. The pointer is borrowed and holds as long as the
        // scene does.
        view = static_cast<Phase3_BirdView*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
    }

    /// Where a point of the layer shows on screen (the layer is narrowed to 0.8 about the
    /// centre).
    Vec2 onScreen(Vec2 layerPoint) const { return view->convertToWorldSpace(layerPoint); }
    // A bounding box is given in the coordinates of the parent, so the parent, not the node
    // itself, converts its centre to the screen.
    Vec2 centreOf(const Node* n) const {
        const Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    void tapAt(Vec2 p) {
        tap(p.x, p.y);
        // One frame lets the scene act on the tap before a test looks.
        h.frames(1);
    }
    /// The finger carries the box from the table into the ring.
    void dropGrain() {
        drag(centreOf(view->seedBox), onScreen(view->dropRing->getPosition()), 0.5f);
        h.frames(1);
    }
    // Compares the exact resting place, so a panel that is still sliding does not count as hidden.
    bool panelHidden() const {
        return view->settingPanel->getMenuControl()->getPositionX() == SettingPanal::kHiddenX;
    }
    size_t plays(const std::string& file) const { return h.audio().effectPlays(file).size(); }
    bool visited() const { return KeyValueStore::instance().getBoolForKey("IsView_Enable_7"); }
    // Gives the animation now playing on the birds' track, or an empty name when the track has
    // none.
    std::string pose(int i) const {
        const TrackEntry* entry = view->bird(i)->getCurrent(birdview::kBirdTrack);
        return entry ? entry->getAnimationName() : "";
    }
    /// A point of the big tree's crown away from the birds and the house.
    Vec2 crown() const { return onScreen({200, 780}); }

    // Mutable because the const helpers above reach the recorded audio through it.
    mutable GameHarness h;
    Phase3_BirdView* view = nullptr;
};

TEST_F(BirdFeeding, TheBirdsFlyInAndTouchComesOnAfterThreeSeconds) {
    // The whole list is compared, so opening the scene must make this one host call and no other.
    EXPECT_EQ(
        h.host().lines(),
        std::vector<std::string>{"host GoogleAnalytics.sendScreen \"Florimo :: Phase3_BirdView\""});
    EXPECT_TRUE(view->isBoxReady);
    EXPECT_EQ(view->isDragging, 0);
    EXPECT_EQ(view->dropCount, 0);
    EXPECT_EQ(plays("bird fly.mp3"), 1u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(pose(i), "idle_Fly");
        EXPECT_EQ(view->bird(i)->getTag(), i);
        EXPECT_EQ(view->bird(i)->getLocalZOrder(), 5);
        // The negative scale mirrors the bird.
        EXPECT_FLOAT_EQ(view->bird(i)->getScaleX(), -0.35f);
    }
    // Just past 0.5 s, when the first line is due.
    h.advance(0.51);
    EXPECT_EQ(plays("TIME TO FEED THE BIRDS.mp3"), 1u);
    // 2.51 s after the start the birds have landed, each on a perch of its own.
    h.advance(2.0);
    const std::vector<Vec2> perches{{770, 618}, {500, 625}, {306, 583}};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(view->bird(i)->getPosition(), perches[static_cast<size_t>(i - 1)]);
    tapAt(centreOf(view->seedBox));  // at 2.5 s: touch is still off
    EXPECT_EQ(view->isDragging, 0);
    EXPECT_EQ(plays("tap button.mp3"), 0u);
    // Now 3.01 s: the second line is heard and the tap that was ignored before works.
    h.advance(0.5);
    EXPECT_EQ(plays("PUT SOME GRAINS .mp3"), 1u);
    tapAt(centreOf(view->seedBox));
    EXPECT_EQ(plays("tap button.mp3"), 1u);
}

TEST_F(BirdFeeding, IdleBirdsKeepLookingAndPeckingWithoutAGrowingQueue) {
    // A round every 3 s queues a look or a peck and then the perch, whole loops that can
    // outlast the round: the queues stay short, and the birds still go through all three.
    std::vector<std::string> seen;
    // Ninety seconds are about thirty rounds, so a queue that grew by even one entry a round would
    // soon pass the limit of 2.
    for (int second = 0; second < 90; ++second) {
        h.advance(1.0);
        for (int i = 1; i <= birdview::kBirdCount; ++i) {
            EXPECT_LE(view->bird(i)->getQueuedCount(birdview::kBirdTrack), 2) << "bird " << i;
            // Poses are gathered over all birds, since each round draws its own and a single bird
            // need not show all three.
            if (std::find(seen.begin(), seen.end(), pose(i)) == seen.end()) seen.push_back(pose(i));
        }
    }
    for (const char* idle : {birdview::kPerched, birdview::kLooking, birdview::kEating})
        EXPECT_NE(std::find(seen.begin(), seen.end(), idle), seen.end()) << idle;
}

TEST_F(BirdFeeding, TheWideScreenNarrowsTheLayerAndWidensTheGround) {
    // The ground's 1.26 makes up for the layer's 0.8: together they give 1.008, a little more than
    // the full width.
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(view->background->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(view->wood->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(view->settingPanel->getScaleY(), 0.8f);
    EXPECT_TRUE(part3exit);
    // The panel stands 2.5·I5 further right, its menu control larger and 1.5·I5 higher.
    EXPECT_FLOAT_EQ(view->settingPanel->getPositionX(), 44 + 110);
    EXPECT_FLOAT_EQ(view->settingPanel->getMenuControl()->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(view->settingPanel->getMenuControl()->getPositionY(), 700 + 66);
    EXPECT_EQ(view->dropRing->getPosition(), Vec2(673, 456));
    // The ring has its place from the start, so a drag can aim at it while it is still hidden.
    EXPECT_FALSE(view->dropRing->isVisible());
}

TEST_F(BirdFeeding, ThreeDropsFeedEachBirdOnceAndFinishTheActivity) {
    // Past the 3 s during which touch is off.
    h.advance(3.1);
    std::vector<int> order;
    for (int drop = 1; drop <= 3; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        // A drop with the box not ready would not count and the later checks would mislead, so the
        // test stops here instead.
        ASSERT_TRUE(view->isBoxReady);
        dropGrain();
        EXPECT_EQ(view->dropCount, drop);
        EXPECT_FALSE(view->isBoxReady);
        EXPECT_FALSE(view->dropRing->isVisible());
        EXPECT_EQ(panelHidden(), drop == 3) << "the first two drops bring the panel back";
        h.advance(0.8);
        EXPECT_TRUE(view->pouringSeeds->isVisible());
        h.advance(2.1);
        EXPECT_FALSE(view->pouringSeeds->isVisible());
        EXPECT_EQ(view->seedBox->getPosition(), Vec2(229, 292));

        h.advance(0.95);  // 3.85 s: a hungry bird is called
        // Which bird comes is drawn at random, so the test reads the choice and derives the
        // expected places from it. The bird is already marked as fed when it is called, before it
        // has eaten.
        const int bird = view->selectedBird;
        EXPECT_TRUE(view->fed(bird));
        EXPECT_EQ(std::count(order.begin(), order.end(), bird), 0) << "bird " << bird;
        order.push_back(bird);
        EXPECT_EQ(panelHidden(), drop == 3);
        h.advance(2.0);
        // Bird 1 eats a little further left than the other two.
        EXPECT_EQ(view->bird(bird)->getPosition(), Vec2(bird == 1 ? 660 : 690, 390));
        h.advance(0.5);  // 6.35 s: it eats
        EXPECT_EQ(pose(bird), "idle_Eating");
        h.advance(3.0);  // 9.35 s: it leaves
        EXPECT_EQ(pose(bird), "idle_Fly_EB");
        EXPECT_FLOAT_EQ(view->bird(bird)->getRotation(), 0);
        EXPECT_EQ(panelHidden(), false) << "the panel is back when the bird flies away";
        EXPECT_FALSE(view->isBoxReady);
        // The sounds are not cleared between drops, so the count adds up: 2, 4, then 6.
        EXPECT_EQ(plays("particle 1.mp3"), 2u * static_cast<size_t>(drop))
            << "a burst at the house when the bird comes and when it goes";
        EXPECT_EQ(plays("Level Complete particle.mp3"), 0u);
        h.advance(2.0);  // 11.35 s
        EXPECT_EQ(plays("Level Complete particle.mp3"), drop == 3 ? 1u : 0u)
            << "the big burst 2 s after the last bird left";
        // After the third drop no hungry bird is left, and the box stays away.
        EXPECT_EQ(view->isBoxReady, drop < 3) << "the box comes back only for a hungry bird";
        h.advance(2.0);
        const Vec2 gone = view->bird(bird)->getPosition();
        // Bird 1 leaves past the left edge and the others past the right; the height is only
        // checked to lie between 300 and 700.
        EXPECT_FLOAT_EQ(gone.x, bird == 1 ? -500 : 1500) << "bird " << bird;
        EXPECT_GE(gone.y, 300);
        EXPECT_LE(gone.y, 700);
        // The visited flag belongs to the finished activity, so it must still be unset after the
        // first two birds.
        if (drop == 3) {
            EXPECT_TRUE(visited());
        } else {
            EXPECT_FALSE(visited());
        }
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the three choices are 1, 2 and 3, so no bird was called twice and none was left out.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
    EXPECT_NE(view->settingPanel->getMenuControl()->getActionByTag(kPulseTag), nullptr);
    // A long wait shows that nothing starts over after the end: no box and no second big burst.
    h.advance(20);
    EXPECT_FALSE(view->isBoxReady);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1u);
}

TEST_F(BirdFeeding, ThePanelStaysHiddenFromTheThirdDropUntilTheLastBirdLeaves) {
    h.advance(3.1);
    for (int drop = 1; drop <= 2; ++drop) {
        dropGrain();
        // Long enough for the whole round, so that the box is ready for the next drop.
        h.advance(11.4);
    }
    dropGrain();
    // 9.2 s are 552 frames, and each one is checked, so a panel that came back for a moment would
    // be caught.
    for (int i = 0; i < static_cast<int>(9.2 * 60); ++i) {
        h.frames(1);
        ASSERT_TRUE(panelHidden()) << "frame " << i;
    }
    // By 9.4 s the last bird is on its way and the panel is back.
    h.advance(0.2);
    EXPECT_FALSE(panelHidden());
}

TEST_F(BirdFeeding, ADrawnBirdThatHasEatenIsDrawnAgain) {
    h.advance(3.1);
    // Bird i is kept at index i - 1, so this marks bird 1 as fed.
    view->isFed = {1, 0, 0};
    // Drops the sounds of the birds flying in, so the counts below belong to this call.
    h.audio().clearCalls();
    // A drawn number n stands for bird n % 3 + 1: 0 and 3 both give bird 1 and are drawn again,
    // and 2 gives bird 3.
    Random::queue(0);  // bird 1, fed
    Random::queue(3);  // bird 1 again
    Random::queue(2);  // bird 3
    view->call_Bird_To_Take_Food();
    // An empty queue shows that all three numbers were used, so the fed bird was turned down
    // twice.
    EXPECT_EQ(Random::queuedCount(), 0u);
    EXPECT_EQ(view->selectedBird, 3);
    EXPECT_TRUE(view->fed(3));
    EXPECT_FALSE(view->fed(2));
    EXPECT_EQ(plays("bird fly.mp3"), 1u);
    // The burst is heard one frame after the call.
    h.frames(1);
    EXPECT_EQ(plays("particle 1.mp3"), 1u) << "one burst at the house";
}

TEST_F(BirdFeeding, CallingABirdWhenAllHaveEatenEndsWithoutOne) {
    h.advance(3.1);
    view->isFed = {1, 1, 1};
    // A known value, so that an unwanted choice would show.
    view->selectedBird = 2;
    h.audio().clearCalls();
    h.log().clear();
    // Serves as a marker: if anything were drawn, the queue would be empty afterwards.
    Random::queue(0);
    view->call_Bird_To_Take_Food();  // would spin for ever drawing fed birds
    EXPECT_EQ(Random::queuedCount(), 1u) << "nothing drawn";
    // The queue is static and outlives the fixture, so the number left in it would be drawn by a
    // later test.
    Random::clearQueue();
    EXPECT_EQ(view->selectedBird, 2);
    // The next step of the feeding is not scheduled, so the chain stops with this call.
    EXPECT_FALSE(view->isScheduled("bird_Eating_Animation"));
    h.advance(1);
    EXPECT_EQ(plays("bird fly.mp3"), 0u);
    EXPECT_EQ(plays("particle 1.mp3"), 0u);
    int lines = 0;
    for (const std::string& line : h.log().lines())
        if (line.find("every bird has eaten") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(BirdFeeding, ABoxLetGoOutsideTheRingReturnsAndStaysReady) {
    h.advance(3.1);
    // Well away from the ring at (673, 456).
    const Vec2 away = onScreen({450, 600});
    drag(centreOf(view->seedBox), away, 0.4f);
    h.frames(1);
    EXPECT_EQ(view->isDragging, 0);
    EXPECT_TRUE(view->isBoxReady);
    EXPECT_EQ(view->dropCount, 0);
    EXPECT_EQ(view->seedBox->getPosition(), Vec2(229, 292));
    // The box pulses again, under its own tag, as it waits for the next try.
    EXPECT_NE(view->seedBox->getActionByTag(Phase3_BirdView::kBoxPulseTag), nullptr);
    EXPECT_FALSE(view->dropRing->isVisible());
    EXPECT_FALSE(panelHidden());
    // A miss costs nothing: the next drop counts as the first.
    dropGrain();
    EXPECT_EQ(view->dropCount, 1);
}

TEST_F(BirdFeeding, TheRingTestsTheFingerNotTheBox) {
    h.advance(3.1);
    // The box (80 above the finger) passes over the ring; the finger stays below it.
    const Vec2 ring = onScreen(view->dropRing->getPosition());
    const Vec2 below = ring - Vec2(0, 80);
    // Pressed and moved by hand rather than with a whole drag, so that the state can be read while
    // the finger is still down.
    touchDown(centreOf(view->seedBox).x, centreOf(view->seedBox).y);
    touchMove(below.x, below.y);
    h.frames(1);
    // The box really does lie over the ring here; without this check the zero below would prove
    // little.
    EXPECT_TRUE(view->seedBox->getBoundingBox().contains(view->dropRing->getPosition()));
    EXPECT_EQ(view->dropCount, 0);
    touchMove(ring.x, ring.y);
    // The drop counts as soon as the finger moves into the ring, before it is lifted.
    EXPECT_EQ(view->dropCount, 1);
    touchUp(ring.x, ring.y);
}

TEST_F(BirdFeeding, TheBoxCannotBePickedUpWhileABirdEats) {
    h.advance(3.1);
    dropGrain();
    // 7 s after the drop lies between the start of eating at about 6.35 s and the departure at
    // about 9.35 s.
    h.advance(7);  // the bird eats; the box is back on the table
    // The first pick already made this sound, so the count is compared with itself and not with 0.
    const size_t taps = plays("tap button.mp3");
    tapAt(centreOf(view->seedBox));
    EXPECT_EQ(plays("tap button.mp3"), taps);
    // A whole drag to the ring is ignored as well: no second drop, and the box does not leave the
    // table.
    drag(centreOf(view->seedBox), onScreen(view->dropRing->getPosition()), 0.3f);
    EXPECT_EQ(view->isDragging, 0);
    EXPECT_EQ(view->dropCount, 1);
    EXPECT_EQ(view->seedBox->getPosition(), Vec2(229, 292));
    EXPECT_FALSE(view->dropRing->isVisible());
}

TEST_F(BirdFeeding, TwoTreeTapsWithinALockGiveOneBurst) {
    h.advance(3.1);
    // Queued because the leaf picture depends on whether the drawn number is odd or even.
    Random::queue(3);  // odd: the second leaf
    tapAt(crown());
    EXPECT_EQ(view->leafBursts, 1);
    EXPECT_EQ(view->leafBurst->getTexture()->getName(), "BirdView_leaf2.png");
    EXPECT_TRUE(view->leafBurst->isActive());
    // 1 s after the first burst the tree is still locked, and a tap at another spot of the crown
    // is ignored too.
    h.advance(1.0);
    tapAt(crown() + Vec2(30, 0));
    EXPECT_EQ(view->leafBursts, 1);
    EXPECT_EQ(plays("tree tap.mp3"), 1u);
    // 1.6 s after the first burst the lock is over.
    h.advance(0.6);
    Random::queue(4);  // even: the first leaf
    tapAt(crown());
    EXPECT_EQ(view->leafBursts, 2);
    EXPECT_EQ(view->leafBurst->getTexture()->getName(), "BirdView_leaf1.png");
    EXPECT_EQ(plays("tree tap.mp3"), 2u);
    // Below the crown, nothing.
    h.advance(2);
    // The lock has run out by now, so it is the place of the tap that makes it fail.
    tapAt(onScreen({521, 300}));
    EXPECT_EQ(view->leafBursts, 2);
}

TEST_F(BirdFeeding, EachBirdAnswersATapWithItsOwnCall) {
    h.advance(3.1);
    for (int i = 1; i <= 3; ++i) {
        // Cleared for each bird, so the counts show which call this one tap played, and that the
        // other two stayed silent.
        h.audio().clearCalls();
        tapAt(centreOf(view->bird(i)));
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(plays("Bird " + std::to_string(j) + ".mp3"), i == j ? 1u : 0u)
                << "tap on bird " << i;
    }
}

TEST_F(BirdFeeding, TheExitPopupStandsHigherOverThisScene) {
    h.advance(3.1);
    SettingPanal* panel = view->settingPanel;
    // The button's position counts from the menu control, which has a place and scale of its own,
    // so the control converts it to the screen.
    const Vec2 exit =
        panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition());
    // Also a condition for the next step: a tap outside the screen would open nothing.
    EXPECT_TRUE(Rect(0, 0, 1024, 768).contains(exit)) << exit.x << ", " << exit.y;
    tapAt(exit);
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    // Stops the test here, as the lines below read the popup.
    ASSERT_NE(popup, nullptr);
    // The panel is itself scaled to 0.8 in height, so the popup shows at 0.8 x 1.2 = 0.96.
    EXPECT_EQ(Vec2(popup->getScaleX(), popup->getScaleY()), Vec2(1.0f, 1.2f));
    EXPECT_EQ(popup->getPosition(), Vec2(-130, 40));
    // Moved and stretched, the popup must still leave both buttons within reach of a finger.
    for (const Sprite* button : {popup->getYesButton(), popup->getNoButton()}) {
        const Vec2 at = centreOf(button);
        EXPECT_TRUE(Rect(0, 0, 1024, 768).contains(at)) << at.x << ", " << at.y;
    }
}

TEST_F(BirdFeeding, TheBackKeyDoesNothing) {
    h.advance(2.6);  // the first line is over, the second not begun
    h.audio().clearCalls();
    keyTap(KeyCode::Back);
    // Ends at 2.8 s, before the line due at 3 s, so any sound recorded would come from the key.
    h.advance(0.2);
    EXPECT_EQ(h.runningLayer<Phase3_BirdView>(), view);
    EXPECT_TRUE(h.audio().calls().empty());
}

TEST_F(BirdFeeding, TheFeedingWaitsUnderThePopupAndInTheBackground) {
    h.advance(3.1);
    dropGrain();
    // Between the call at about 3.85 s and the start of eating at about 6.35 s, so there is a next
    // step that the popup can hold back.
    h.advance(4.5);  // the bird is on its way to the house
    const int bird = view->selectedBird;
    SettingPanal* panel = view->settingPanel;
    tapAt(panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition()));
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    // With the scene's clock running, the bird would have eaten and flown off in this time.
    h.advance(10);  // frozen: it does not start eating
    EXPECT_NE(pose(bird), "idle_Eating");
    tapAt(centreOf(popup->getNoButton()));
    h.advance(0.5);
    EXPECT_EQ(panel->getChildByTag(SettingPanal::kPopupTag), nullptr);
    h.advance(2.0);  // the scene's own time is past 6.3 s since the drop
    EXPECT_EQ(pose(bird), "idle_Eating");

    h.app().applicationDidEnterBackground();
    // Longer than the bird has left to eat, so finding it still eating shows that the scene's time
    // stood still.
    h.advance(20);
    h.app().applicationWillEnterForeground();
    EXPECT_EQ(pose(bird), "idle_Eating");
    EXPECT_FALSE(view->isBoxReady);
    // About 10 s of scene time since the drop, past the departure at 9.35 s.
    h.advance(3.0);  // it leaves, and 2 s later the box is back
    EXPECT_EQ(pose(bird), "idle_Fly_EB");
    // About 12 s of scene time, past the return of the box; the pauses have only shifted the
    // timetable.
    h.advance(2.1);
    EXPECT_TRUE(view->isBoxReady);
    dropGrain();
    EXPECT_EQ(view->dropCount, 2);
}

// Does not use the fixture, whose constructor already builds the scene: the broken files must be
// in place before the view loads them.
TEST(BirdFeedingAssets, BrokenFilesGivePlaceholdersAndTheBirdsCanStillBeFed) {
    GameHarness h;
    // JSON that breaks off after a key, and below it text under the name of a picture.
    h.addAsset("birds_2.json", "{\"skeleton\": ");
    h.addAsset("Phase3_BirdView_Home.png", "not a picture");
    isIphone5 = true;
    I5_Width = 44;
    auto scene = Phase3_BirdView::scene();
    auto* view = static_cast<Phase3_BirdView*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    // Each broken file is named in the log.
    EXPECT_TRUE(h.log().contains("Phase3_BirdView_Home.png"));
    EXPECT_TRUE(h.log().contains("birds_2.json"));
    // Bird 2 still exists as a node without a skeleton, so the feeding can move it like the
    // others.
    EXPECT_FALSE(view->bird(2)->hasSkeleton());
    h.advance(3.1);
    for (int drop = 1; drop <= 3; ++drop) {
        // The box is looked up again for each drop, since it has travelled and come back in
        // between.
        const Rect box = view->seedBox->getBoundingBox();
        drag(view->convertToWorldSpace({box.getMidX(), box.getMidY()}),
             view->convertToWorldSpace(view->dropRing->getPosition()), 0.5f);
        // A full round; the next drop needs the box to be ready.
        h.advance(11.5);
    }
    // The flag is set after the last of the three birds, so the one without a skeleton was fed as
    // well.
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("IsView_Enable_7"));
}

}  // namespace
