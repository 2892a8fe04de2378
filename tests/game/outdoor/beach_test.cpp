// The beach scene played as a child plays it, headless: the cat's three places, the foods, the
// clouds, the rain and the rainbow, the umbrella, the crab, the coconut tree, the moods, and the
// rules that keep a touch from doing the wrong thing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_beachView.h"
#include "game/overlays/SettingPanal.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;
using namespace beach;

// Drives a Phase2_beachView with simulated touches and stepped time, then checks its nodes, tags,
// schedules and the recorded sounds. gtest builds a new fixture for each TEST_F, so the
// constructor puts a fresh scene on stage before a test body starts. goSwimming(), makeRain() and
// feed() bring the scene to a known state through touches, and the tests go on from there with
// advance(). Those advances add up to one timeline per test, often checked just before and just
// after a change, so a wait inserted early shifts the later checks.
class BeachScene : public ::testing::Test {
  protected:
    BeachScene() {
        auto scene = Phase2_beachView::scene();
        // The view is taken as the scene's first child without a type check, so scene() must keep
        // adding the layer first. The pointer is only borrowed: the running scene holds the node.
        view = static_cast<Phase2_beachView*>(scene->getChildren().front().get());
        game.runScene(scene);
    }

    // With nothing on the track the result is an empty string, so a creature that stopped
    // animating fails a comparison instead of crashing the test.
    static std::string pose(SkeletonNode* creature) {
        const TrackEntry* entry = creature->getCurrent(kTrack);
        return entry ? entry->getAnimationName() : "";
    }
    static std::string picture(const Sprite* sprite) {
        return sprite->getTexture() ? sprite->getTexture()->getName() : "";
    }
    bool scheduled(const char* key) const { return view->isScheduled(key); }
    // Asks whether this one sound instance is still sounding. That differs from game.plays(),
    // which counts starts and does not go down when an effect is stopped.
    bool playing(unsigned id) {
        for (unsigned p : game.audio().playingEffects())
            if (p == id) return true;
        return false;
    }

    // Points a child touches, in the window (the window is the design size here).
    static constexpr Vec2 kTubPoint{813, 420};
    static constexpr Vec2 kChairPoint{300, 250};
    // Sand with nothing on it to press: a touch here counts as activity and sets off nothing else.
    static constexpr Vec2 kEmptySand{950, 200};
    static constexpr Vec2 kUmbrellaPoint{260, 500};
    static constexpr Vec2 kCoconutPoint{139, 603};

    void tapAt(Vec2 p) { game.tapAt(p); }

    // chair -> tub: the walk of 3 s, then the swim.
    void goSwimming() {
        tapAt(kTubPoint);
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on, so the
        // first failure reported is the one to read.
        ASSERT_TRUE(view->walkingCat->isVisible());
        // The extra 0.1 s lets the callback at the end of the 3 s walk run, which swaps the
        // walking cat for the swimming one.
        game.advance(3.1);
        ASSERT_TRUE(view->swimmingCat->isVisible());
    }
    // Drags white cloud `from` sideways onto white cloud `onto`.
    void pushCloud(int from, int onto) {
        const Vec2 start = view->clouds[from]->getPosition();
        // The end point keeps the start's height, so the cloud moves purely sideways. Both
        // positions are read at the moment of the call because clouds can have moved since the
        // scene opened.
        const Vec2 end{view->clouds[onto]->getPositionX(), start.y};
        drag(start, end, 0.3f);
        game.frames(1);
    }
    // The order gives the two stages of a merge: cloud 0 vanishes into cloud 2, which grows to
    // kMergedScale, then cloud 1 joins it and the rain cloud takes their place. All three clouds
    // must be showing, so a second rain has to wait for the reset.
    void makeRain() {
        pushCloud(0, 2);
        pushCloud(1, 2);
        ASSERT_TRUE(view->rainCloud->isVisible());
    }
    // Carries a food so that its box meets the cat's mouth, from where it sits.
    void feed(Sprite* food, float aboveFinger) {
        // A carried food hangs above the finger, so the finger must stop lower than the mouth by
        // that amount. With an offset of 50, for example, it would stop at y 237 to bring the food
        // to 287.
        drag(food->getPosition(), {392, 287 - aboveFinger}, 0.3f);
        game.frames(1);
    }

    OutdoorFixture game;
    Phase2_beachView* view = nullptr;
};

TEST_F(BeachScene, OpensWithTheCatInItsChairAndClearSkies) {
    EXPECT_TRUE(view->seatedCat->isVisible());
    for (SkeletonNode* cat : {view->walkingCat, view->frontCat, view->swimmingCat})
        EXPECT_FALSE(cat->isVisible());
    EXPECT_EQ(view->tub->getTag(), kTagHeld);
    EXPECT_EQ(view->rainCloud->getTag(), kTagCanRain);
    EXPECT_FALSE(view->rainCloud->isVisible());
    EXPECT_EQ(view->coconut->getTag(), kTagCanShake);
    EXPECT_FALSE(view->coconut->isVisible());
    // Each bubble goes with a place of the cat: bubble2 with the chair, bubble1 with the front. A
    // bubble is put away by scaling it to 0, not by hiding it, so the tests read its scale.
    EXPECT_EQ(view->bubble1->getScaleX(), 0);
    EXPECT_EQ(view->bubble2->getScaleX(), 1);
    EXPECT_EQ(view->rainbow->getPercentage(), 0);
    EXPECT_EQ(view->rainbow->getMidpoint(), (Vec2{0, 1}));
    EXPECT_EQ(view->rainbow->getBarChangeRate(), (Vec2{1, 0}));
    EXPECT_FALSE(view->sparkles->isActive());
    EXPECT_EQ(view->hintHand->getOpacity(), 0);
    for (Sprite* drop : view->drops)
        EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(game.plays(kWelcomeLine), 1);
    EXPECT_EQ(game.plays(kCloudsLine), 0);
    game.advance(5.1);
    EXPECT_EQ(game.plays(kCloudsLine), 1);
    // Schedules are looked up by string key, so these spellings must match the scene's exactly. A
    // key renamed there has to be renamed here as well.
    for (const char* key : {"moveIndication", "moveBird", "catIdealAnimation",
                            "catSwimgIdealAnimation", "carbIdealExpration", "checkForIdeal"})
        EXPECT_TRUE(scheduled(key)) << key;
}

TEST_F(BeachScene, IdlesAskedForEverySecondDoNotPileUp) {
    // Each second asks the cats and the crab for an idle, and most idles last longer: the
    // queues stay at one waiting while the seated cat goes on from idle to idle, until the
    // quiet makes it sad.
    std::vector<std::string> poses;
    // Stops two ticks short of the sad mood, which would cancel the idles and end the sequence
    // being watched.
    for (int second = 0; second < kQuietTicksForSad - 2; ++second) {
        game.advance(1.0);
        // The swimming cat is checked although it is hidden, since its idle schedule runs from the
        // opening as well.
        for (SkeletonNode* creature : {view->seatedCat, view->swimmingCat, view->crab})
            EXPECT_LE(creature->getQueuedCount(kTrack), 1) << second << " s";
        // Only changes of pose are noted: idles A, A, B, A would give three entries. The count
        // below therefore measures how often the cat moved on, not how many different idles it
        // has.
        if (poses.empty() || poses.back() != pose(view->seatedCat))
            poses.push_back(pose(view->seatedCat));
    }
    EXPECT_GE(poses.size(), 8u);
}

TEST_F(BeachScene, TheSeaAndTheTubWavesChangeTheirPictures) {
    EXPECT_EQ(picture(view->sea), "Water_animation_1.png");
    // The checks fit eight pictures of 0.2 s each, a round of 1.6 s, and fall between changes so
    // that a frame of rounding does no harm: 0.25 s is in the second picture, 1.5 s in the eighth,
    // 1.65 s in the first again.
    game.advance(0.25);
    EXPECT_EQ(picture(view->sea), "Water_animation_2.png");
    game.advance(1.25);  // 1.5 s: the eighth frame shows
    EXPECT_EQ(picture(view->sea), "Water_animation_8.png");
    game.advance(0.15);  // 1.65 s: a new round
    EXPECT_EQ(picture(view->sea), "Water_animation_1.png");
    // The waves are found as the tub's last child, so another child added after them would be
    // picked up here instead.
    Sprite* waves = static_cast<Sprite*>(view->tub->getChildren().back().get());
    EXPECT_EQ(picture(waves), "beatch_Waves_1.png");
    game.advance(0.2);  // 1.85 s
    EXPECT_EQ(picture(waves), "beatch_Waves_2.png");
}

TEST_F(BeachScene, TheCatWalksFromItsChairToTheTubToTheFrontAndBack) {
    goSwimming();
    EXPECT_FALSE(view->seatedCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
    // Nobody has eaten anything here: kTagEaten also marks something as unavailable. While the cat
    // is away from its chair the foods carry this tag and are shrunk to nothing, and both are
    // undone when it sits down again.
    EXPECT_EQ(view->melon->getTag(), kTagEaten);
    EXPECT_EQ(view->juice->getTag(), kTagEaten);
    EXPECT_EQ(view->melon->getScaleX(), 0);
    EXPECT_EQ(view->chair->getTag(), kTagEaten);
    EXPECT_TRUE(isSwimStartBeach);
    EXPECT_TRUE(game.audio().wasEffectPlayed("swim.mp3", true));
    EXPECT_TRUE(playing(swimSoundBeach));
    EXPECT_EQ(game.plays(kKittyLine), 1);
    // The tub's tag follows the cat through this test: kTagHeld while it sits in the chair,
    // kTagFree during the swim, kTagEaten once the swim is over, kTagInFront when it stands in
    // front, and kTagHeld again back in the chair. The same tap on the tub has a different effect
    // depending on that tag.
    EXPECT_EQ(view->tub->getTag(), kTagFree);
    game.advance(9);
    EXPECT_EQ(view->tub->getTag(), kTagEaten);  // the swim is over

    tapAt(kTubPoint);  // out of the water, to the front
    EXPECT_FALSE(isSwimStartBeach);
    EXPECT_FALSE(playing(swimSoundBeach));
    EXPECT_TRUE(view->walkingCat->isVisible());
    EXPECT_FALSE(view->swimmingCat->isVisible());
    // A negative x scale mirrors the cat, so it faces the way it walks when leaving the tub. On
    // the way to the tub the scale is positive.
    EXPECT_LT(view->walkingCat->getScaleX(), 0);
    game.advance(1.6);
    EXPECT_TRUE(view->frontCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
    EXPECT_EQ(view->tub->getTag(), kTagInFront);
    EXPECT_EQ(view->chair->getTag(), kTagHeld);
    // The drops belong to the cat fresh from the water: they show while it stands in front and go
    // once it is back in its chair.
    for (Sprite* drop : view->drops)
        EXPECT_TRUE(drop->isVisible());
    game.advance(0.5);
    EXPECT_EQ(view->bubble1->getScaleX(), 1);

    tapAt(kChairPoint);  // back to the chair
    EXPECT_FALSE(view->frontCat->isVisible());
    EXPECT_EQ(view->bubble1->getScaleX(), 0);
    game.advance(1.6);
    EXPECT_TRUE(view->seatedCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
    EXPECT_EQ(view->tub->getTag(), kTagHeld);
    EXPECT_EQ(view->melon->getTag(), kTagFree);
    EXPECT_EQ(view->melon->getScaleX(), 1);
    for (Sprite* drop : view->drops)
        EXPECT_FALSE(drop->isVisible());
    game.advance(0.5);
    EXPECT_EQ(view->bubble2->getScaleX(), 1);
}

TEST_F(BeachScene, FromTheFrontTheTubTakesTheCatSwimmingAgain) {
    goSwimming();
    game.advance(9);
    tapAt(kTubPoint);
    game.advance(1.6);
    ASSERT_TRUE(view->frontCat->isVisible());
    tapAt(kTubPoint);
    EXPECT_FALSE(view->frontCat->isVisible());
    EXPECT_TRUE(view->walkingCat->isVisible());
    EXPECT_GT(view->walkingCat->getScaleX(), 0);
    game.advance(1.6);
    EXPECT_TRUE(view->swimmingCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
    // The line is spoken at each swim, the first from the chair and the second from the front,
    // unlike the rain's line, which comes only once.
    EXPECT_EQ(game.plays(kKittyLine), 2);
}

TEST_F(BeachScene, TheChairCallsTheSwimmingCatOutOfTheWater) {
    goSwimming();
    game.advance(2);
    tapAt(kChairPoint);
    EXPECT_FALSE(isSwimStartBeach);
    EXPECT_FALSE(playing(swimSoundBeach));
    // The schedule must go at the tap itself, before the cat has even left the water. Left
    // running, it could move a cat that is no longer swimming.
    EXPECT_FALSE(scheduled("catSwimingAnimation"));
    game.advance(0.6);
    EXPECT_TRUE(view->walkingCat->isVisible());
    EXPECT_FALSE(view->swimmingCat->isVisible());
    game.advance(3);
    EXPECT_TRUE(view->seatedCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
    EXPECT_EQ(view->tub->getTag(), kTagHeld);
    // By now 13.6 s have passed since the swim began, well beyond the 9 s after which an
    // undisturbed swim is over.
    game.advance(8);  // the swim's end, cancelled, never calls the cat back to the tub
    EXPECT_EQ(view->tub->getTag(), kTagHeld);
}

TEST_F(BeachScene, TheCatEatsTheMelonAndDrinksTheJuice) {
    feed(view->melon, kMelonAboveFinger);
    EXPECT_EQ(view->melon->getTag(), kTagEaten);
    EXPECT_EQ(game.plays("eating.mp3"), 1);
    EXPECT_EQ(pose(view->seatedCat), "Sit_Eat_EB");
    EXPECT_TRUE(view->crumbs->isActive());
    EXPECT_EQ(view->bubble2->getScaleX(), 0);
    // The bite runs on one clock: the last melon picture shows at 0.75 s, the whole melon is back
    // in its place by 0.95 s, and the bubble has grown again by 1.55 s.
    game.advance(0.75);
    EXPECT_EQ(picture(view->melon), "beatch_Water-Melon6.png");
    game.advance(0.2);  // resateFood
    EXPECT_EQ(view->melon->getPosition(), view->spot(kMelon.at));
    EXPECT_EQ(picture(view->melon), "beatch_Water-Melon1.png");
    game.advance(0.6);
    EXPECT_EQ(view->bubble2->getScaleX(), 1);
    EXPECT_TRUE(scheduled("catIdealAnimation"));

    feed(view->juice, kJuiceAboveFinger);
    EXPECT_EQ(view->juice->getTag(), kTagEaten);
    EXPECT_EQ(game.plays("sip sound.mp3"), 1);
    EXPECT_EQ(pose(view->seatedCat), "Sit_Eat_EB");
    game.advance(0.6);
    EXPECT_EQ(view->juice->getPosition(), view->spot(kJuice.at));
    EXPECT_EQ(picture(view->juice), "beatch_Glass_Juice2.png");
    game.advance(3);
    EXPECT_EQ(game.plays("coconut fall.mp3"), 1);

    // Back home the foods are free again: the melon is eaten a second time, the tub answers.
    EXPECT_EQ(view->melon->getTag(), kTagFree);
    feed(view->melon, kMelonAboveFinger);
    EXPECT_EQ(game.plays("eating.mp3"), 2);
    game.advance(1);
    tapAt(kTubPoint);
    EXPECT_TRUE(view->walkingCat->isVisible());
}

TEST_F(BeachScene, WhileTheCatEatsTheTubDoesNotSendItSwimming) {
    feed(view->melon, kMelonAboveFinger);
    // Only about a frame has passed since the bite, so the cat is still busy. Once the food has
    // been restored the same tap does send it off, as the end of the previous test shows.
    tapAt(kTubPoint);
    EXPECT_FALSE(view->walkingCat->isVisible());
    EXPECT_TRUE(view->seatedCat->isVisible());
}

TEST_F(BeachScene, FoodsEatenJustBeforeTheRainStayUnavailableUntilTheCloudsReset) {
    feed(view->melon, kMelonAboveFinger);
    makeRain();
    // The melon is normally freed within 0.95 s of the bite, so this wait covers that moment while
    // the rain, about 4 s long, still goes on. The next wait brings the total to 4.1 s, just past
    // the reset of the clouds.
    game.advance(1);  // resateFood comes during the rain
    EXPECT_EQ(view->melon->getTag(), kTagEaten);
    game.advance(3.1);
    EXPECT_EQ(view->melon->getTag(), kTagFree);
}

TEST_F(BeachScene, AFoodDroppedAwayFromTheCatGlidesHome) {
    drag(view->melon->getPosition(), {700, 200}, 0.3f);
    game.frames(1);
    // The food can be taken again as soon as it is dropped, while it is still gliding home.
    EXPECT_EQ(view->melon->getTag(), kTagFree);
    game.advance(0.6);
    EXPECT_EQ(view->melon->getPosition(), view->spot(kMelon.at));
    EXPECT_EQ(game.plays("eating.mp3"), 0);
}

TEST_F(BeachScene, CloudsPushedTogetherMakeRainThenARainbow) {
    pushCloud(0, 2);
    EXPECT_FALSE(view->clouds[0]->isVisible());
    EXPECT_FLOAT_EQ(view->clouds[2]->getScaleX(), kMergedScale);
    EXPECT_FALSE(view->rainCloud->isVisible());
    pushCloud(1, 2);
    EXPECT_FALSE(view->clouds[1]->isVisible());
    EXPECT_FALSE(view->clouds[2]->isVisible());
    EXPECT_TRUE(view->rainCloud->isVisible());
    // The rain cloud's tag works as a latch: it leaves kTagCanRain when the rain starts and
    // returns to it when the clouds reset.
    EXPECT_EQ(view->rainCloud->getTag(), kTagFree);
    EXPECT_TRUE(isRainStartBeach);
    EXPECT_EQ(game.plays(kRainingLine), 1);
    EXPECT_TRUE(playing(rainSoundBeach));
    EXPECT_TRUE(playing(lightingSoundBeach));
    EXPECT_EQ(game.plays("thunder Lightning.mp3"), 1);
    EXPECT_EQ(view->sun->getOpacity(), kDimmed);
    // The rain blocks the foods with the same tag that eating does. The reset has to clear it, or
    // they would stay out of reach for good.
    EXPECT_EQ(view->melon->getTag(), kTagEaten);
    EXPECT_EQ(pose(view->seatedCat), "Sit_Sad");
    EXPECT_EQ(view->tub->getTag(), kTagFree);
    game.advance(0.5);
    EXPECT_GT(view->seatedRain->getOpacity(), 0);
    EXPECT_GT(view->lightning[0]->getOpacity(), 0);

    game.advance(3.45);  // 3.95 s: still raining, no sparkles yet
    EXPECT_FALSE(view->sparkles->isActive());
    EXPECT_EQ(view->rainbow->getPercentage(), 0);
    game.advance(0.1);  // 4.05 s: the clouds reset, the sparkles start with the rainbow
    EXPECT_TRUE(view->sparkles->isActive());
    EXPECT_FALSE(isRainStartBeach);
    EXPECT_FALSE(playing(rainSoundBeach));
    EXPECT_FALSE(view->rainCloud->isVisible());
    EXPECT_EQ(view->rainCloud->getTag(), kTagCanRain);
    for (int i = 0; i < kCloudCount; ++i) {
        EXPECT_TRUE(view->clouds[i]->isVisible());
        // Cloud 2 had grown in the first merge, so the reset must restore its scale as well as
        // show it, or the next round would start with an oversized cloud.
        EXPECT_EQ(view->clouds[i]->getScaleX(), 1);
    }
    EXPECT_EQ(view->melon->getTag(), kTagFree);
    EXPECT_EQ(view->tub->getTag(), kTagHeld);
    EXPECT_EQ(view->sun->getOpacity(), 255);
    EXPECT_EQ(view->lightning[0]->getOpacity(), 0);
    // The rainbow starts empty at the reset and needs about 1 s to fill, so it is complete at 5.05
    // s and gone again at 8.05 s.
    game.advance(1);  // 5.05 s
    EXPECT_EQ(view->rainbow->getPercentage(), 100);
    EXPECT_EQ(game.plays(kRainbowSound), 1);
    game.advance(3);  // 8.05 s: gone again
    EXPECT_EQ(view->rainbow->getPercentage(), 0);

    makeRain();  // a second rain says no line
    EXPECT_EQ(game.plays(kRainingLine), 1);
    EXPECT_EQ(game.plays("rain.mp3"), 2);
}

TEST_F(BeachScene, MergingWhileTheWalkingCatMovesDoesNothing) {
    tapAt(kTubPoint);
    // Makes sure that the walk really is under way. Without it, the clouds could refuse to merge
    // for some other reason and the test would still pass.
    ASSERT_GT(view->walkingCat->getNumberOfRunningActions(), 0u);
    pushCloud(0, 2);
    EXPECT_TRUE(view->clouds[0]->isVisible());
    EXPECT_EQ(view->clouds[2]->getScaleX(), 1);
    EXPECT_EQ(view->clouds[0]->getTag(), kTagFree);  // it simply drops
}

TEST_F(BeachScene, DuringTheRainTheFoodsCannotBeTaken) {
    makeRain();
    const Vec2 home = view->melon->getPosition();
    drag(home, {700, 200}, 0.3f);
    game.frames(1);
    EXPECT_EQ(view->melon->getTag(), kTagEaten);
    // The exact starting position shows that the melon never followed the finger. One that was
    // carried off and glided home would still be on its way a frame after the drop.
    EXPECT_EQ(view->melon->getPosition(), home);
    feed(view->juice, kJuiceAboveFinger);
    EXPECT_EQ(game.plays("sip sound.mp3"), 0);
}

TEST_F(BeachScene, RainSendsTheSwimmingCatToTheFrontAndKeepsItThere) {
    goSwimming();
    makeRain();
    EXPECT_FALSE(isSwimStartBeach);
    EXPECT_FALSE(playing(swimSoundBeach));
    EXPECT_EQ(view->chair->getTag(), kTagFree);
    game.advance(2.1);
    EXPECT_TRUE(view->walkingCat->isVisible());
    EXPECT_FALSE(view->swimmingCat->isVisible());
    game.advance(1.5);
    EXPECT_TRUE(view->frontCat->isVisible());
    EXPECT_EQ(view->tub->getTag(), kTagInFront);
    // This wait also passes the reset of the clouds at about 4 s. That reset gives the tub
    // kTagHeld when the cat is seated, but must leave kTagInFront alone when the cat stands in
    // front.
    game.advance(10);  // the stopped swim does not end later
    EXPECT_EQ(view->tub->getTag(), kTagInFront);
}

TEST_F(BeachScene, RainSendsTheCatInFrontBackToItsChair) {
    goSwimming();
    game.advance(9);
    tapAt(kTubPoint);
    game.advance(1.6);
    ASSERT_TRUE(view->frontCat->isVisible());
    makeRain();
    EXPECT_EQ(view->chair->getTag(), kTagFree);
    // The cat does not leave at once: it is on its way by 1.1 s and seated by 2.6 s, before the
    // rain has ended.
    game.advance(1.1);
    EXPECT_FALSE(view->frontCat->isVisible());
    EXPECT_TRUE(view->walkingCat->isVisible());
    game.advance(1.5);
    EXPECT_TRUE(view->seatedCat->isVisible());
    EXPECT_FALSE(view->walkingCat->isVisible());
}

TEST_F(BeachScene, TheUmbrellaCyclesItsFourPictures) {
    // The first tap shows picture 1, not picture 2, and the fifth wraps round to picture 1 again.
    // Six taps therefore cover a full cycle and the start of the next.
    const char* const want[] = {"beatch_Umbrella1.png", "beatch_Umbrella2.png",
                                "beatch_Umbrella3.png", "beatch_Umbrella4.png",
                                "beatch_Umbrella1.png", "beatch_Umbrella2.png"};
    // The trailing underscore keeps the name apart from the fixture's picture(), which the loop
    // body calls and a variable of the same name would hide.
    for (const char* picture_ : want) {
        tapAt(kUmbrellaPoint);
        EXPECT_EQ(picture(view->umbrella), picture_);
    }
    EXPECT_EQ(game.plays("tap button.mp3"), 6);
}

TEST_F(BeachScene, TheCrabRunsToItsWaypointsInTurn) {
    // The patrol has to be moving the crab already, so that the first tap shows a run taking over
    // from it.
    game.advance(1.1);  // patrolling
    const Spot want[] = {{587, 120}, {808, 120}, {751, 84}, {507, 98}, {587, 120}};
    int taps = 0;
    for (const Spot& s : want) {
        game.tapOn(view->crab);
        ++taps;
        EXPECT_EQ(game.plays("insact tap.mp3"), taps);
        EXPECT_EQ(pose(view->crab), "Walk");
        game.advance(3.05);
        EXPECT_NEAR(view->crab->getPositionX(), s.x, 0.5f);
        EXPECT_NEAR(view->crab->getPositionY(), s.y, 0.5f);
        EXPECT_TRUE(scheduled("carbIdealExpration"));
    }
    // Five taps over four waypoints leave the index at 5 mod 4 = 1, so the next run would go to
    // the second point.
    EXPECT_EQ(view->crabIndex, 1);
    game.advance(1);  // 4 s after the tap: the patrol again, 5 s a leg
    EXPECT_GT(view->crab->getNumberOfRunningActions(), 0u);
    // The crab is now 8.95 s past its last tap, 4.95 s into a leg of 5 s. At a steady pace from
    // 587 to 727 it covers 28 units a second and would be 1.4 short of the end, hence the
    // tolerance of 3.
    game.advance(4.9);
    EXPECT_NEAR(view->crab->getPositionX(), 727, 3);
}

TEST_F(BeachScene, TheShakenTreeDropsItsCoconutOnTheMonkey) {
    tapAt(kCoconutPoint);
    EXPECT_EQ(view->coconut->getTag(), kTagFree);
    EXPECT_EQ(game.plays("tree tap.mp3"), 1);
    game.advance(0.2);
    EXPECT_LT(view->trunk->getScaleY(), 0.9);  // squashed
    tapAt(kCoconutPoint);                      // a second shake waits for the first
    EXPECT_EQ(game.plays("tree tap.mp3"), 1);
    game.advance(0.25);
    // Two sprites share the part: hangingCoconut is seen at rest, and coconut takes its place for
    // the fall. They must swap in the same step, or the child would see two coconuts or none.
    EXPECT_FALSE(view->hangingCoconut->isVisible());
    EXPECT_TRUE(view->coconut->isVisible());
    game.advance(0.6);  // 1.05 s
    EXPECT_EQ(view->coconut->getLocalZOrder(), kCoconutFallingZ);
    EXPECT_NEAR(view->monkey->getPositionX(), 144, 0.5f);
    EXPECT_EQ(pose(view->monkey), "animation2");
    game.advance(1.1);  // 2.15 s
    EXPECT_EQ(game.plays("coconut fall on head.mp3"), 1);
    game.advance(1.8);  // 3.95 s
    EXPECT_EQ(game.plays("monkey giddy.mp3"), 1);
    EXPECT_EQ(game.plays("monkey fall.mp3"), 1);
    game.advance(1.3);  // 5.25 s
    // Only when the whole act is over, about 5 s after the tap, may the tree be shaken again.
    // Everything the fall changed has to be back by then: the sprite shown, its position, its
    // drawing order, and the monkey waiting off to the left.
    EXPECT_EQ(view->coconut->getTag(), kTagCanShake);
    EXPECT_TRUE(view->hangingCoconut->isVisible());
    EXPECT_FALSE(view->coconut->isVisible());
    EXPECT_EQ(view->coconut->getPosition(), (Vec2{139, 603}));
    EXPECT_NEAR(view->monkey->getPositionX(), -200, 0.5f);
    EXPECT_EQ(view->coconut->getLocalZOrder(), kCoconutZ);
}

TEST_F(BeachScene, ThirtyQuietSecondsMakeTheCatsSadAndATouchBringsThemBack) {
    goSwimming();        // the counter starts again at this touch
    // The walk and swim already took 3.1 s, so this makes 29.6 s since the touch, after 29 whole
    // ticks. Another 0.5 s gives 30.1 s and brings in the thirtieth.
    game.advance(26.5);  // the 29th quiet tick
    EXPECT_FALSE(view->idleSad);
    game.advance(0.5);
    EXPECT_TRUE(view->idleSad);
    EXPECT_FALSE(scheduled("catIdealAnimation"));
    EXPECT_FALSE(scheduled("catSwimgIdealAnimation"));
    // The hidden seated cat changes mood together with the swimming one, so whichever cat is shown
    // next already has the right pose.
    EXPECT_EQ(pose(view->seatedCat), "Sit_Sad");
    EXPECT_EQ(pose(view->swimmingCat), "Swim_Sad");
    game.advance(20);
    EXPECT_EQ(pose(view->swimmingCat), "Swim_Sad");  // sad it stays

    tapAt(kEmptySand);
    EXPECT_FALSE(view->idleSad);
    EXPECT_EQ(view->idleCounter, 0);
    EXPECT_EQ(pose(view->seatedCat), "Sit_Idle_EB");
    EXPECT_EQ(pose(view->swimmingCat), "Swim_idle");
    EXPECT_TRUE(scheduled("catIdealAnimation"));
    EXPECT_TRUE(scheduled("catSwimgIdealAnimation"));
}

TEST_F(BeachScene, TheCatsVoiceComesAtMostOnceInTenSeconds) {
    // The idles draw random numbers too, so a scheduled one could use up a queued value or sound
    // the voice itself.
    flow::cancel(*view, kCatIdealAnimation);  // only the calls below draw
    flow::cancel(*view, kCatSwimgIdealAnimation);
    Random::queue(3);
    view->catIdealAnimation();
    // The same draw is queued for both calls, so the silence of the second can only come from
    // catSoundBusy and not from a different idle being picked.
    Random::queue(3);
    view->catIdealAnimation();
    EXPECT_EQ(game.plays("cat.mp3"), 1);
    EXPECT_TRUE(view->catSoundBusy);
    game.advance(10.05);
    EXPECT_FALSE(view->catSoundBusy);
    Random::queue(3);
    view->catIdealAnimation();
    EXPECT_EQ(game.plays("cat.mp3"), 2);
}

TEST_F(BeachScene, TheBirdFliesAcrossAndTheHintShowsTheCloudPush) {
    const float startX = view->bird->getPositionX();
    game.advance(10.05);
    // The bird faces west at a positive x scale and is mirrored for the flight back. It is at the
    // west end by 15.05 s and at the east end by 25.05 s.
    EXPECT_GT(view->bird->getScaleX(), 0);  // flying west
    game.advance(5);
    EXPECT_LT(view->bird->getPositionX(), startX);
    EXPECT_NEAR(view->bird->getPositionX(), kBirdWest, 0.5f);
    EXPECT_GE(game.plays("Bird.mp3"), 1);
    game.advance(10);
    EXPECT_LT(view->bird->getScaleX(), 0);  // and back east
    EXPECT_NEAR(view->bird->getPositionX(), kBirdEast, 0.5f);

    tapAt(view->clouds[0]->getPosition());
    EXPECT_EQ(view->hintHand->getOpacity(), 0);
    EXPECT_EQ(game.plays("cloud tap.mp3"), 1);
}

TEST_F(BeachScene, TheBackKeyDoesNothing) {
    game.advance(2.1);
    keyTap(KeyCode::Back);
    game.frames(2);
    // Comparing with the same view pointer also rules out a newly built beach scene, which a check
    // of the class name would let through.
    EXPECT_EQ(game.runningLayer<Phase2_beachView>(), view);
}

TEST_F(BeachScene, InTheBackgroundTheSwimWaitsAndGoesOnOnReturn) {
    goSwimming();
    game.app().applicationDidEnterBackground();
    const Vec2 at = view->swimmingCat->getPosition();
    game.advance(2);
    // The positions must match exactly: in the background not even one step of the swim may run.
    EXPECT_EQ(view->swimmingCat->getPosition(), at);
    game.app().applicationWillEnterForeground();
    game.advance(1);
    EXPECT_NE(view->swimmingCat->getPosition(), at);
    EXPECT_TRUE(isSwimStartBeach);
}

TEST_F(BeachScene, TheExitPopupHoldsTheSceneAndNoLetsItGoOn) {
    game.advance(2.1);
    game.tapOn(view->getSettingPanal()->getExitButton());
    // A fatal check, because without the popup on screen the tap below would say nothing about its
    // blocking touches.
    ASSERT_NE(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag), nullptr);
    tapAt(kUmbrellaPoint);  // held back by the popup
    EXPECT_EQ(view->umbrellaIndex, 0);
}

// A plain TEST with its own OutdoorFixture, because the broken files must be in place before
// scene() loads them. The BeachScene constructor would already have built the scene with the good
// ones.
TEST(BeachSceneAssets, BrokenOrMissingFilesGivePlaceholdersAndTheSceneStillPlays) {
    OutdoorFixture game;
    game.addAsset("Cat_Betch_satanding.json", "{ \"skeleton\": ");  // cut short
    game.addAsset("beatch_Rainbow.png", "not a picture");           // unreadable
    game.addAsset("Rain2.plist", "<plist><dict><key>duration</key>");
    auto scene = Phase2_beachView::scene();
    auto* view = static_cast<Phase2_beachView*>(scene->getChildren().front().get());
    game.runScene(scene);
    EXPECT_TRUE(game.log().contains("Cat_Betch_satanding.json"));
    EXPECT_TRUE(game.log().contains("beatch_Rainbow.png"));
    EXPECT_TRUE(game.log().contains("Rain2.plist"));
    game.tapAt({813, 420});  // the empty cat still walks to the tub and swims
    game.advance(3.1);
    EXPECT_TRUE(view->swimmingCat->isVisible());
    // The same two merges as makeRain(), written out because the helpers belong to the BeachScene
    // fixture.
    for (int from : {0, 1}) {
        const Vec2 start = view->clouds[from]->getPosition();
        drag(start, {view->clouds[2]->getPositionX(), start.y}, 0.3f);
        game.frames(1);
    }
    EXPECT_TRUE(isRainStartBeach);
    game.advance(5.1);
    // The fill is a matter of timing and not of the picture, so it reaches 100 on schedule even
    // though the rainbow's file could not be read.
    EXPECT_EQ(view->rainbow->getPercentage(), 100);
    game.advance(5);
    EXPECT_EQ(runningSceneClassName(), "Phase2_beachView");
}

}  // namespace
