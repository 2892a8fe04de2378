// The seasons lesson played as a child plays it, headless: the orbit show, the Earth dragged a
// quarter at a time, the tree, the three dressing tasks, winter and spring, and the end.
#include "game/lessons/Phase1_Seasons.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Sprite.h"
#include "engine/physics/ShapeCache.h"
#include "engine/input/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/DebugSwitches.h"
#include "game/lessons/Phase1_SeasonsLayout.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/SkeletonSprite.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace seasons;
using namespace testing_support;

// Plays the real lesson scene in the game harness and reads the lesson's own fields. The shape
// cache outlives a single test, so it is reset before and after: a test that swaps the shape file
// must neither see old shapes nor leave its own behind.
class Seasons : public ::testing::Test {
  protected:
    Seasons() {
        ShapeCache::reset();
        rec = &h.audio();
    }
    ~Seasons() override { ShapeCache::reset(); }

    // Called by each test and not by the constructor, so that a test can replace assets before the
    // scene loads them.
    void open() {
        auto scene = Phase1_Seasons::scene();
        // The cast is unchecked and relies on the lesson being the scene's first child. The
        // pointer does not own the lesson and is good only while that scene lives.
        lesson = static_cast<Phase1_Seasons*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
        h.frames(1);
    }

    int plays(const char* file) const { return static_cast<int>(rec->effectPlays(file).size()); }
    // Spoken lines use the music channel too, so this names either the voice now speaking or the
    // resting music.
    std::string music() const { return rec->music().file; }
    Vec2 earthAt() const { return lesson->earth->getPosition(); }

    /// The orbit show is over and line 2 has closed: quarter 1 is open.
    void toQuarterOne() {
        h.advance(23.2);
        ASSERT_EQ(lesson->lineNumber, 2);
        ASSERT_EQ(lesson->orbitQuarter, 1);
    }
    /// The finger takes the Earth and goes to each waypoint of quarter q in turn.
    void dragQuarter(int q, bool lift = true) {
        // Quarters count from 1 while the table starts at 0; waypoints are indexed by their tag as
        // it is.
        const Quarter& quarter = kQuarters[static_cast<size_t>(q - 1)];
        const Vec2 from = earthAt();
        touchDown(from.x, from.y);
        h.frames(1);
        for (int tag = quarter.first; tag <= quarter.last; ++tag) {
            const Vec2 p = kWaypoints[static_cast<size_t>(tag)];
            touchMove(p.x, p.y);
            // The Earth is pulled along by a joint and not set in place, so it needs a few frames
            // to follow the finger to each waypoint.
            h.frames(3);
        }
        if (lift) {
            touchUp(kWaypoints[static_cast<size_t>(quarter.last)].x,
                    kWaypoints[static_cast<size_t>(quarter.last)].y);
            h.frames(1);
        }
    }
    // Four taps for the four garments of the open set. The garments' pictures overlap and one that
    // is already done passes the touch on, so the order of the points matters; the head comes
    // last.
    void dress() {
        for (Vec2 p : {Vec2{839, 288}, Vec2{838, 420}, Vec2{848, 125}, Vec2{837, 530}}) {
            tap(p.x, p.y);
            h.advance(0.5);
        }
    }
    /// Through quarter 1 and the tree to the first dressing task.
    void toFirstDressing() {
        toQuarterOne();
        dragQuarter(1);
        h.advance(1.5);
        ASSERT_EQ(lesson->lineNumber, 3);
        tap(170, 440);
        h.advance(9.5);
        ASSERT_EQ(lesson->lineNumber, 5);
        ASSERT_EQ(lesson->dressSet, 1);
    }

    GameHarness h;
    RecordingAudioBackend* rec = nullptr;
    Phase1_Seasons* lesson = nullptr;
};

// The waits follow the lesson's own timetable, and each step needs the state the one before it
// left: a quarter opens only after its line, and a set of clothes only after the quarter. A
// changed line length or animation time therefore shows up here first, usually as a wrong
// lineNumber some steps later.
TEST_F(Seasons, FromAutumnBackToSummerTheWholeLessonEndsWithViewThreeStored) {
    open();
    EXPECT_TRUE(lesson->orbitHasWalls);
    toFirstDressing();
    EXPECT_EQ(lesson->layer(kSpringCrown)->getOpacity(), 0);
    EXPECT_EQ(lesson->layer(kFallBackground4)->getOpacity(), 240);
    dress();
    // garmentsDone is indexed by the set's number, so set 1 is entry 1 and not entry 0.
    EXPECT_EQ(lesson->garmentsDone[1], 4);
    h.advance(1);
    EXPECT_EQ(lesson->lineNumber, 7);
    h.advance(10.5);
    EXPECT_EQ(lesson->orbitQuarter, 2);
    dragQuarter(2);
    h.advance(1);
    // Winter: night sky, the snow falling with its loop playing, line 8.
    EXPECT_EQ(lesson->lineNumber, 8);
    ASSERT_NE(lesson->snow, nullptr);
    // Rules out the id 0 before the backend is asked about it.
    ASSERT_NE(lesson->snowSound, 0u);
    EXPECT_TRUE(rec->isEffectPlaying(lesson->snowSound));
    EXPECT_EQ(lesson->layer(kWinterBackground)->getOpacity(), 255);
    h.advance(12.6);
    EXPECT_EQ(lesson->lineNumber, 9);
    EXPECT_TRUE(lesson->isTouchOn());
    dress();
    EXPECT_TRUE(lesson->cap->isVisible());
    h.advance(1);
    EXPECT_EQ(lesson->lineNumber, 11);
    h.advance(7.6);
    // The id is copied before the drag, so the check afterwards still asks about the same sound
    // whatever the lesson has done with its field.
    const unsigned snowSound = lesson->snowSound;
    dragQuarter(3);
    h.advance(1.2);
    // Spring: the snow stops, line 12.
    EXPECT_FALSE(rec->isEffectPlaying(snowSound));
    EXPECT_EQ(plays(kSpringSound), 1);
    EXPECT_EQ(lesson->lineNumber, 12);
    h.advance(9.2);
    EXPECT_EQ(lesson->lineNumber, 13);
    dress();
    h.advance(1);
    EXPECT_EQ(lesson->lineNumber, 15);
    h.advance(5.8);
    dragQuarter(4);
    EXPECT_EQ(lesson->lineNumber, 16);
    EXPECT_FALSE(h.store().getBoolForKey("IsView_Enable_3"));
    h.advance(15.4);
    EXPECT_TRUE(h.store().getBoolForKey("IsView_Enable_3"));
    EXPECT_EQ(lesson->orbitQuarter, kNoQuarter);
    EXPECT_EQ(music(), "music.mp3");
}

TEST_F(Seasons, DuringTheOrbitShowTheEarthCannotBeDragged) {
    open();
    h.advance(15);
    touchDown(kEarthStart.x, kEarthStart.y);
    h.frames(2);
    // The trip is over and the Earth shows, but no quarter is open before line 2.
    EXPECT_TRUE(lesson->earth->isVisible());
    EXPECT_EQ(lesson->mouseJoint, nullptr);
    touchMove(600, 557);
    h.frames(10);
    EXPECT_NEAR(earthAt().x, kEarthStart.x, 1);
    touchUp(600, 557);
    h.advance(2.7);
    EXPECT_EQ(lesson->lineNumber, 2);
    EXPECT_EQ(lesson->orbitQuarter, 1);
}

// Leaving the region does not let go of the Earth: the joint stays and the Earth waits. When the
// finger comes back to X 600 the Earth follows again without a new touch.
TEST_F(Seasons, ADragOutsideTheQuartersRegionDoesNotMoveTheEarth) {
    open();
    toQuarterOne();
    const Vec2 start = earthAt();
    touchDown(start.x, start.y);
    h.frames(1);
    ASSERT_NE(lesson->mouseJoint, nullptr);
    // Quarter 1 takes the finger only right of X 533.
    touchMove(450, 560);
    h.frames(10);
    EXPECT_NEAR(earthAt().x, start.x, 1.5);
    touchMove(600, 557);
    h.frames(10);
    EXPECT_GT(earthAt().x, 560);
    touchUp(600, 557);
    h.frames(1);
    EXPECT_EQ(lesson->mouseJoint, nullptr);
    // Letting go also disables the body, which takes the Earth out of the simulation until it is
    // picked up again.
    EXPECT_FALSE(lesson->earthBody->IsEnabled());
}

// waypointHits starts again from 0 each time the sound plays, so the real number of contacts has
// to be rebuilt from both. With a period of 11, going from 9 to 1 with one sound played is 1 - 9 +
// 11 = 3 contacts.
TEST_F(Seasons, TheDragSoundPlaysOnlyOnEveryEleventhWaypointContact) {
    open();
    toQuarterOne();
    touchDown(earthAt().x, earthAt().y);
    h.frames(1);
    int contacts = 0;
    int sounds = 0;
    for (int tag = 1; tag <= 10; ++tag) {
        const int before = lesson->waypointHits;
        const int playsBefore = plays(kDragSound);
        touchMove(kWaypoints[static_cast<size_t>(tag)].x, kWaypoints[static_cast<size_t>(tag)].y);
        h.frames(3);
        const int added = plays(kDragSound) - playsBefore;
        sounds += added;
        contacts += lesson->waypointHits - before + added * kSoundEveryHits;
    }
    // Without at least one full round the two checks below would hold even if the sound never
    // played.
    EXPECT_GT(contacts, 11);
    EXPECT_EQ(sounds, contacts / kSoundEveryHits);
    EXPECT_EQ(lesson->waypointHits, contacts % kSoundEveryHits);
}

// The tree is tapped in three states: before the orbit waits for it, while it waits, and again
// while the crown is changing. Only the middle tap may make a sound.
TEST_F(Seasons, TheTreeAnswersOnlyWhileTheOrbitWaitsForIt) {
    open();
    toQuarterOne();
    tap(170, 440);
    h.frames(1);
    EXPECT_EQ(plays(kTreeSound), 0);
    dragQuarter(1);
    h.advance(1.5);
    ASSERT_EQ(lesson->orbitQuarter, kTreeWaits);
    tap(170, 440);
    h.frames(1);
    EXPECT_EQ(plays(kTreeSound), 1);
    // Tapped during line 3: line 4 is skipped, the crown brings line 5.
    EXPECT_EQ(lesson->lineNumber, 4);
    tap(170, 440);
    h.advance(9.1);
    EXPECT_EQ(plays(kTreeSound), 1);
    EXPECT_EQ(lesson->lineNumber, 5);
    h.advance(20);
    EXPECT_EQ(lesson->lineNumber, 5) << "line 3's close must not bring a second line";
}

// The shirt and the bottoms overlap at (839, 300), so three taps on one point give the shirt, then
// the bottoms, then nothing. The count must stay at 2 after the third, or the set would be
// finished with garments missing.
TEST_F(Seasons, AGarmentAlreadyOnPassesTheTouchToTheNextAndTheFourthBringsPraiseOnce) {
    open();
    toFirstDressing();
    tap(839, 300);  // the shirt, which covers the bottoms' upper part
    h.frames(1);
    EXPECT_TRUE(lesson->garmentOn[1][kShirt]);
    EXPECT_FALSE(lesson->garmentOn[1][kBottoms]);
    tap(839, 300);  // the shirt is on: the bottoms take it
    h.frames(1);
    EXPECT_TRUE(lesson->garmentOn[1][kBottoms]);
    EXPECT_EQ(lesson->garmentsDone[1], 2);
    tap(839, 300);  // both on: nothing
    h.frames(1);
    EXPECT_EQ(lesson->garmentsDone[1], 2);
    tap(848, 125);
    h.frames(1);
    int praise = 0;
    // Adds up all the praise recordings, since any one of them may be picked; a second praise with
    // another recording would be noticed too.
    auto countPraise = [&] {
        int n = 0;
        for (const char* p : kPraise)
            n += plays(p);
        return n;
    };
    tap(837, 530);
    h.frames(1);
    praise = countPraise();
    EXPECT_EQ(praise, 1);
    // The set is closed by the fourth garment itself, not by the line that follows about 1 s
    // later, so the two taps below find nothing to dress.
    EXPECT_EQ(lesson->dressSet, 100);
    EXPECT_TRUE(lesson->cap->isVisible());
    tap(839, 288);
    tap(837, 530);
    h.advance(0.9);
    EXPECT_EQ(countPraise(), 1);
    EXPECT_EQ(lesson->lineNumber, 5);
    h.advance(0.15);
    EXPECT_EQ(lesson->lineNumber, 7);
}

// With the shirt on, the bottoms are the first garment missing. Prompts are indexed from 0 by set,
// so set 1 is row 0 here, unlike in garmentOn and garmentsDone.
TEST_F(Seasons, TheReminderNamesTheFirstMissingGarment) {
    open();
    toFirstDressing();
    tap(839, 288);
    h.advance(4.6);  // line 5 closes, the reminder counts six ticks
    h.advance(6.1);
    EXPECT_EQ(music(), kPrompts[0][kBottoms].audio);
    EXPECT_TRUE(lesson->isLabelShown);
    h.advance(kPrompts[0][kBottoms].time + 0.1f);
    EXPECT_FALSE(lesson->isLabelShown);
    EXPECT_EQ(music(), "music.mp3");
}

TEST_F(Seasons, NoThoughtWhileACaptionIsUpOrClothesAreAskedFor) {
    open();
    toQuarterOne();
    tap(830, 227);
    h.frames(1);
    EXPECT_TRUE(lesson->isThinking);
    // rfind with position 0 looks only at the start of the name, so this accepts whichever thought
    // was picked.
    EXPECT_EQ(music().rfind("ph1_season_tab_", 0), 0u);
    h.advance(13);
    EXPECT_FALSE(lesson->isThinking);
    dragQuarter(1);
    h.advance(1.5);
    ASSERT_TRUE(lesson->isLabelShown);  // line 3
    tap(830, 227);
    h.frames(1);
    EXPECT_FALSE(lesson->isThinking);
    tap(170, 440);
    h.advance(9.5 + 4.6);  // line 5 said and closed: dressing is open
    ASSERT_FALSE(lesson->isLabelShown);
    ASSERT_EQ(lesson->dressSet, 1);
    tap(830, 227);
    h.frames(1);
    EXPECT_FALSE(lesson->isThinking);
}

// The limit lies between 29.5 and 30.1 s. A touch has to clear both the flag and the tick count,
// so that a whole quiet spell must pass before the sadness returns.
TEST_F(Seasons, AfterThirtyQuietSecondsTheExpressionsTurnSadUntilTheNextTouch) {
    open();
    h.advance(29.5);
    EXPECT_FALSE(lesson->isSad);
    h.advance(0.6);
    EXPECT_TRUE(lesson->isSad);
    // Fixes the next random pick, so the expression asked for while sad is the same on every run.
    Random::queue(1);
    lesson->random_Animation();
    h.frames(1);
    tap(100, 100);
    h.frames(1);
    EXPECT_FALSE(lesson->isSad);
    EXPECT_EQ(lesson->noTouchTicks, 0);
}

TEST_F(Seasons, SetThreesHeadTapTakesOffTheCapAndTheDropsTogether) {
    open();
    toFirstDressing();
    dress();
    h.advance(11.5);
    dragQuarter(2);
    h.advance(13.7);
    ASSERT_EQ(lesson->lineNumber, 9);
    dress();
    h.advance(9);
    dragQuarter(3);
    h.advance(10.5);
    ASSERT_EQ(lesson->lineNumber, 13);
    h.advance(3.7);  // line 13 closes: the drops show under the woollen cap
    ASSERT_TRUE(lesson->cap->isVisible());
    for (Sprite* drop : lesson->drops)
        EXPECT_TRUE(drop->isVisible());
    // The tall bottoms picture reaches over the head: it is taken off first.
    for (Vec2 p : {Vec2{839, 288}, Vec2{838, 420}, Vec2{848, 125}}) {
        tap(p.x, p.y);
        h.frames(1);
    }
    // Three of the four garments are done and the cap must still be there, so it is the head tap
    // alone that removes it.
    EXPECT_TRUE(lesson->cap->isVisible());
    tap(837, 530);
    h.frames(1);
    EXPECT_FALSE(lesson->cap->isVisible());
    for (Sprite* drop : lesson->drops)
        EXPECT_FALSE(drop->isVisible());
}

TEST_F(Seasons, ABrokenShapeFileLeavesTheOrbitWithoutWallsAndTheLessonGoesOn) {
    // The file is readable but holds only a format number and no shapes. The orbit's body is still
    // made, with no fixtures on it, and the quarter can be dragged to its end because progress
    // comes from the waypoints and not from the walls.
    h.addAsset(kShapeFile,
               "<plist><dict><key>metadata</key><dict><key>format</key>"
               "<integer>2</integer></dict></dict></plist>");
    open();
    EXPECT_FALSE(lesson->orbitHasWalls);
    EXPECT_EQ(lesson->orbitBody->GetFixtureList(), nullptr);
    toQuarterOne();
    dragQuarter(1);
    h.advance(1.5);
    EXPECT_EQ(lesson->lineNumber, 3);
}

TEST_F(Seasons, TheDragWaitsUnderTheExitPopupAndInTheBackground) {
    open();
    toQuarterOne();
    SettingPanal* panel = lesson->settingPanel;
    // The button's position is relative to its menu, while taps are given in world coordinates.
    const Vec2 exit =
        panel->getMenuControl()->convertToWorldSpace(panel->getExitButton()->getPosition());
    tap(exit.x, exit.y);
    h.frames(1);
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(lesson->lineNumber, 2);
    const Rect no = popup->getNoButton()->getBoundingBox();
    const Vec2 noAt =
        popup->getNoButton()->getParent()->convertToWorldSpace({no.getMidX(), no.getMidY()});
    tap(noAt.x, noAt.y);
    h.advance(0.5);
    ASSERT_EQ(panel->getChildByTag(SettingPanal::kPopupTag), nullptr);

    // Half the quarter, then the app goes away with the finger down and comes back.
    const Vec2 from = earthAt();
    touchDown(from.x, from.y);
    h.frames(1);
    for (int tag = 1; tag <= 10; ++tag) {
        touchMove(kWaypoints[static_cast<size_t>(tag)].x, kWaypoints[static_cast<size_t>(tag)].y);
        h.frames(3);
    }
    const Vec2 halfway = earthAt();
    h.app().applicationDidEnterBackground();
    h.advance(5);
    h.app().applicationWillEnterForeground();
    // Time spent in the background must not move the Earth. The finger was never lifted, so the
    // moves below carry on the same drag without a new touch.
    EXPECT_NEAR(earthAt().x, halfway.x, 1);
    for (int tag = 11; tag <= 20; ++tag) {
        touchMove(kWaypoints[static_cast<size_t>(tag)].x, kWaypoints[static_cast<size_t>(tag)].y);
        h.frames(3);
    }
    touchUp(kWaypoints[20].x, kWaypoints[20].y);
    h.advance(1.5);
    EXPECT_EQ(lesson->lineNumber, 3);
}

TEST(SeasonsAssets, BrokenPicturesAndSkeletonGivePlaceholdersAndTheLessonPlays) {
    GameHarness h;
    ShapeCache::reset();
    h.addAsset(kSkeletonJson, "{\"skeleton\": ");
    h.addAsset(kOrbitImage, "not a picture");
    h.addAsset("Ph1_tree_fall_leaf.png", "not a picture");
    auto scene = Phase1_Seasons::scene();
    auto* lesson = static_cast<Phase1_Seasons*>(scene->getChildren().front().get());
    h.director().runWithScene(scene);
    EXPECT_TRUE(h.log().contains(kOrbitImage));
    EXPECT_TRUE(h.log().contains(kSkeletonJson));
    h.advance(23.3);
    ASSERT_EQ(lesson->orbitQuarter, 1);
    const Vec2 from = lesson->earth->getPosition();
    touchDown(from.x, from.y);
    h.frames(1);
    for (int tag = 1; tag <= 20; ++tag) {
        touchMove(kWaypoints[static_cast<size_t>(tag)].x, kWaypoints[static_cast<size_t>(tag)].y);
        h.frames(3);
    }
    touchUp(kWaypoints[20].x, kWaypoints[20].y);
    h.advance(1.5);
    EXPECT_EQ(lesson->lineNumber, 3);
    tap(170, 440);
    h.advance(9.5);
    EXPECT_EQ(lesson->lineNumber, 5);
    ShapeCache::reset();
}

TEST_F(Seasons, AnIdleChildHearsTheDragLineAgainWithItsOwnTime) {
    open();
    toQuarterOne();  // line 2 closed at 23.1 s
    h.advance(5.8);
    EXPECT_EQ(music(), "music.mp3");
    h.advance(0.2);  // the sixth tick
    EXPECT_EQ(music(), "ph1_seasons_2.mp3");
    EXPECT_TRUE(lesson->isLabelShown);
    h.advance(5.3);  // 5.5 s from the sixth tick at 29.1 s
    EXPECT_TRUE(lesson->isLabelShown);
    h.advance(0.3);
    EXPECT_FALSE(lesson->isLabelShown);
    EXPECT_EQ(lesson->lineNumber, 2);
}

TEST_F(Seasons, TheFirstLetGoAfterTheDragOpensBringsTheLineBackAtOnce) {
    open();
    toQuarterOne();
    const Vec2 from = earthAt();
    touchDown(from.x, from.y);
    h.frames(1);
    touchMove(kWaypoints[2].x, kWaypoints[2].y);
    h.frames(3);
    touchUp(kWaypoints[2].x, kWaypoints[2].y);
    h.frames(8);
    EXPECT_EQ(music(), "ph1_seasons_2.mp3");
    EXPECT_EQ(lesson->mouseJoint, nullptr);
    // The Earth stays where it was let go, and a new touch picks it up again.
    h.advance(6);
    const Vec2 left = earthAt();
    EXPECT_GT(left.x, from.x + 10);
    touchDown(left.x, left.y);
    h.frames(1);
    EXPECT_NE(lesson->mouseJoint, nullptr);
    EXPECT_TRUE(lesson->orbitReady);
}

// The snow sound loops in the audio engine and would outlive the scene if the lesson did not stop
// it. Its id is read beforehand, because the lesson may be gone once the scene is replaced.
TEST_F(Seasons, LeavingInWinterStopsTheSnowSound) {
    open();
    toFirstDressing();
    dress();
    h.advance(11.5);
    dragQuarter(2);
    h.advance(1);
    const unsigned snow = lesson->snowSound;
    ASSERT_TRUE(rec->isEffectPlaying(snow));
    h.director().replaceScene(Scene::create());
    h.frames(2);
    EXPECT_FALSE(rec->isEffectPlaying(snow));
}

// The switch is shared by the whole program and the overlay follows it within a frame, in both
// directions. It ends switched off, so later tests start from the same state.
TEST_F(Seasons, ThePhysicsDebugViewIsOffUntilSwitchedOn) {
    open();
    h.frames(2);
    EXPECT_FALSE(lesson->debugOverlay->isVisible());
    setPhysicsDebugOverlay(true);
    h.frames(1);
    EXPECT_TRUE(lesson->debugOverlay->isVisible());
    setPhysicsDebugOverlay(false);
    h.frames(1);
    EXPECT_FALSE(lesson->debugOverlay->isVisible());
}

// Starts from 0, the state before the first line, and follows nextLine to the end. Each number
// must also have a row of its own, or the lesson would come to a line with nothing to say.
TEST(SeasonsRules, TheLineOrderSkipsSixTenAndFourteen) {
    int line = 0;
    std::string order;
    while (line < kLastLine) {
        line = nextLine(line);
        order += std::to_string(line) + " ";
        ASSERT_NE(lineRow(line), nullptr) << line;
    }
    EXPECT_EQ(order, "1 2 3 4 5 7 8 9 11 12 13 15 16 ");
}

// Only a finger inside the region moves the Earth, so a waypoint outside it could be hard or
// impossible to reach. The points below lie outside their quarters, such as X 500 where quarter 1
// begins at 533, and a quarter number that does not exist takes no finger at all.
TEST(SeasonsRules, EachQuartersWaypointsLieInsideTheRegionThatMovesTheEarthThere) {
    // Waypoints 21 and 64 bound their quarters' regions, and 63 lies outside quarter 4's.
    const int firstInRegion[] = {1, 22, 40, 65};
    for (int q = 1; q <= 4; ++q)
        for (int tag = firstInRegion[q - 1]; tag <= kQuarters[static_cast<size_t>(q - 1)].last;
             ++tag)
            EXPECT_TRUE(inQuarterRegion(q, kWaypoints[static_cast<size_t>(tag)]))
                << "quarter " << q << " waypoint " << tag;
    EXPECT_FALSE(inQuarterRegion(1, {500, 560}));
    EXPECT_FALSE(inQuarterRegion(2, {600, 650}));
    EXPECT_FALSE(inQuarterRegion(4, {450, 700}));
    EXPECT_FALSE(inQuarterRegion(6, {600, 600}));
}

}  // namespace
