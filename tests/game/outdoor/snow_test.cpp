// The snow scene played as a child plays it, headless: the snowman from the first squirrel tap
// to its melting, the dog, the slides, and the rules that keep a tap from doing the wrong thing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/outdoor/Phase4_SnowView.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

class SnowScene : public ::testing::Test {
  protected:
    SnowScene() { open(); }

    void open() {
        auto scene = Phase4_SnowView::scene();
        view = static_cast<Phase4_SnowView*>(scene->getChildren().front().get());
        game.runScene(scene);
    }

    // The window is the design size: fx = fy = 1. Points are on the layer, which fills it.
    void tapAt(Vec2 p) { game.tapAt(p); }
    /// A point in `node`'s box that lies in none of the `others`' boxes.
    static Vec2 only(const Node* node, std::initializer_list<const Node*> others = {}) {
        const Rect box = node->getBoundingBox();
        for (int i = 1; i < 10; ++i)
            for (int j = 9; j >= 1; --j) {
                const Vec2 p{box.getMinX() + box.size.width * static_cast<float>(i) / 10,
                             box.getMinY() + box.size.height * static_cast<float>(j) / 10};
                bool clear = true;
                for (const Node* o : others)
                    if (o->getBoundingBox().contains(p)) clear = false;
                if (clear) return p;
            }
        ADD_FAILURE() << "no free point";
        return {};
    }
    void tapSquirrel() { tapAt(only(view->squirrel)); }
    Sprite* ball(int i) const { return view->snowballs[static_cast<size_t>(i)]; }

    /// The three squirrel steps, each after its pause.
    void rollAllThree() {
        for (int step = 0; step < 3; ++step) {
            tapSquirrel();
            ASSERT_EQ(view->snowmanStep, step + 1);
            game.advance(2.6);
        }
    }
    /// From the first squirrel tap to the snowman ready (step 6).
    void readySnowman() {
        rollAllThree();
        tapAt(only(ball(1), {ball(2), ball(0)}));
        game.advance(0.2);
        tapAt(view->snowballs[2]->getPosition());
        game.advance(0.2);
        tapAt(only(ball(0), {ball(2), ball(1)}));
        game.advance(0.2);
        ASSERT_EQ(view->snowmanStep, snow::kSnowmanUp);
    }
    void tapSnowman() {
        tapAt(view->snowman->getPosition() + Vec2(0, 100));
        game.advance(0.2);
    }
    std::string picture(const Sprite* s) const { return s->getTexture()->getName(); }
    std::string pose(const SkeletonNode* creature) const {
        const TrackEntry* entry = creature->getCurrent(snow::kTrack);
        return entry ? entry->getAnimationName() : "";
    }
    bool stored(int view) const {
        return KeyValueStore::instance().getBoolForKey("IsView_Enable_" + std::to_string(view));
    }

    OutdoorFixture game;
    Phase4_SnowView* view = nullptr;
};

TEST_F(SnowScene, OpensWithTheCarTheSpokenStartAndAHintAtTheSquirrel) {
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.sendScreen \"Florimo :: Phase4_SnowView\"");
    EXPECT_TRUE(game.audio().wasEffectPlayed("car sound.mp3", true));
    EXPECT_EQ(game.plays("TIME TO DO SOME ACTIVITY IN THE SNOW.mp3"), 1);
    EXPECT_EQ(view->getHintLayer()->getLocalZOrder(), 500);
    EXPECT_EQ(view->getParticleLayer()->getLocalZOrder(), 500);
    EXPECT_EQ(view->getSettingPanal()->getLocalZOrder(), 1000);
    EXPECT_EQ(view->getPuzzleMenu()->getPosition(), Vec2(880, 700));
    // The snowfall keeps its file's values but for these four.
    EXPECT_EQ(view->snowfall->getPosition(), Vec2(450, 900));
    EXPECT_EQ(view->snowfall->getAngle(), -50);
    EXPECT_EQ(view->snowfall->getAngleVar(), 40);
    EXPECT_EQ(view->snowfall->getStartSize(), 10);
    EXPECT_EQ(view->snowfall->getEndSize(), 5);
    EXPECT_EQ(view->skyParticles->getPosition(), Vec2(512, 484));
    EXPECT_FALSE(view->dog->isVisible());
    EXPECT_FLOAT_EQ(view->squirrel->getTimeScale(), 0.39f);
    EXPECT_FLOAT_EQ(view->cat->getTimeScale(), 0.4f);
    EXPECT_EQ(pose(view->cat), "cat_idle");
    EXPECT_EQ(pose(view->penguin), "idle");
    // The snowballs wait, unseen, at B + (553, 131 − 50).
    for (const Sprite* b : view->snowballs) {
        EXPECT_EQ(b->getPosition(), Vec2(148 + 553, 131 + 131 - 50));
        EXPECT_EQ(b->getOpacity(), 0);
    }
    EXPECT_FALSE(view->snowman->isVisible());
    EXPECT_EQ(view->snowman->getAnchorPoint(), Vec2(0.5f, 0));
    // The hand shows at the squirrel's feet after 0.5 s.
    const Sprite* hand = view->getHintLayer()->getHand();
    EXPECT_EQ(hand->getPosition(), Vec2(940 - 20, 223 - 60));
    EXPECT_EQ(hand->getScaleX(), 0);
    game.advance(0.6);
    EXPECT_EQ(hand->getScaleX(), 1);
    for (const char* timer :
         {"IdelAnimationCar", "CatIdelAnimation", "TurtleIdelAnimation", "changeSoundButtonImage"})
        EXPECT_TRUE(view->isScheduled(timer)) << timer;
}

TEST_F(SnowScene, ASnowmanFromTheFirstSquirrelTapChangesItsLookAndMeltsIntoViewsFiveAndSix) {
    tapSquirrel();
    EXPECT_EQ(game.plays("tap button.mp3"), 1);
    EXPECT_EQ(pose(view->squirrel), "squirel_start_EB");
    game.advance(2.1);
    // The squirrel ran to B + (764, 74) and snowball 0 has rolled in.
    EXPECT_EQ(view->squirrel->getPosition(), Vec2(148 + 764, 131 + 74));
    EXPECT_EQ(ball(0)->getOpacity(), 255);
    game.advance(0.5);
    tapSquirrel();
    game.advance(1.1);
    EXPECT_EQ(ball(2)->getPositionY(), 212 + 50);
    game.advance(1.5);
    tapSquirrel();
    EXPECT_EQ(game.plays("LET'S MAKE A SNOW MAN .mp3"), 1);
    game.advance(1.05);
    EXPECT_EQ(game.plays("particle 1.mp3"), 1);  // at snowball 2, 1 s on
    EXPECT_EQ(ball(1)->getPositionY(), 212 + 70);
    EXPECT_EQ(view->getHintLayer()->getHand()->getPosition(), Vec2(701, 212));
    game.advance(1.5);

    tapAt(only(ball(1), {ball(2), ball(0)}));
    EXPECT_TRUE(view->groundSnowA->isVisible());
    EXPECT_FALSE(ball(1)->isVisible());
    EXPECT_EQ(view->getHintLayer()->getHand()->getPosition(), Vec2(148 + 542, 131 + 127 - 50));
    game.advance(0.2);
    tapAt(only(ball(2), {ball(0)}));
    EXPECT_FALSE(ball(2)->isVisible());
    EXPECT_EQ(picture(view->groundSnowA), "Phase4_Snow_snow_02.png");
    EXPECT_EQ(view->getHintLayer()->getHand()->getPosition(), Vec2(148 + 550, 30 + 127));
    game.advance(0.2);
    tapAt(only(ball(0), {ball(2)}));
    EXPECT_FALSE(ball(0)->isVisible());
    EXPECT_TRUE(view->groundSnowB->isVisible());
    EXPECT_FALSE(view->snowman->isVisible());
    EXPECT_EQ(view->getHintLayer()->getHand()->getPosition(), Vec2(284 + 60, 104 + 100));
    EXPECT_EQ(game.plays("snow tap with car.mp3"), 3);
    game.advance(0.2);

    // Each snowman tap shows the next look; after the fourth comes the first.
    for (const char* look :
         {"Phase4_Snow_Snow Man1.png", "Phase4_Snow_Snow Man2.png", "Phase4_Snow_Snow Man3.png",
          "Phase4_Snow_Snow Man4.png", "Phase4_Snow_Snow Man1.png"}) {
        tapSnowman();
        EXPECT_TRUE(view->snowman->isVisible());
        EXPECT_EQ(picture(view->snowman), look);
        EXPECT_EQ(view->snowmanStep, snow::kSnowmanUp);
    }
    EXPECT_FALSE(view->groundSnowA->isVisible());
    EXPECT_FALSE(view->groundSnowB->isVisible());
    EXPECT_FALSE(stored(5));

    game.advance(5);
    EXPECT_FALSE(view->snowman->isVisible());
    EXPECT_TRUE(stored(5));
    EXPECT_TRUE(stored(6));
    EXPECT_EQ(view->snowmanStep, snow::kRollFirst);
    EXPECT_EQ(picture(view->groundSnowA), "Phase4_Snow_snow_01.png");
    for (const Sprite* b : view->snowballs) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getOpacity(), 0);
        EXPECT_EQ(b->getPosition(), Vec2(701, 212));
    }
    // The melting frames, 0.5 s each, while it fades over 3 s; then hidden at full opacity.
    EXPECT_TRUE(view->meltingSnowman->isVisible());
    game.advance(1.1);  // 1.3 s into the melting
    EXPECT_EQ(picture(view->meltingSnowman), "Snow_Melting_3.png");
    EXPECT_LT(view->meltingSnowman->getOpacity(), 255);
    game.advance(2);
    EXPECT_FALSE(view->meltingSnowman->isVisible());
    EXPECT_EQ(view->meltingSnowman->getOpacity(), 255);
    // The chain starts again with the squirrel.
    tapSquirrel();
    EXPECT_EQ(view->snowmanStep, snow::kRollSecond);
}

TEST_F(SnowScene, IdlesAskedForEvery2_5SecondsDoNotPileUp) {
    // Many idles outlast the 2.5 s between them: the queues stay at one waiting while the
    // squirrel goes on from idle to idle.
    std::vector<std::string> poses;
    for (int step = 0; step < 120; ++step) {
        game.advance(0.5);
        for (SkeletonNode* creature : {view->squirrel, view->cat, view->penguin})
            EXPECT_LE(creature->getQueuedCount(snow::kTrack), 1) << step * 0.5 << " s";
        if (poses.empty() || poses.back() != pose(view->squirrel))
            poses.push_back(pose(view->squirrel));
    }
    EXPECT_GE(poses.size(), 8u);
}

TEST_F(SnowScene, TheKennelIsIgnoredWhileTheDogIsOut) {
    tapAt(only(view->kennel));
    EXPECT_TRUE(view->dogOut);
    EXPECT_EQ(game.plays("dog sound.mp3"), 1);
    EXPECT_EQ(picture(view->kennel), "Phase4_Snow_home_03.png");
    EXPECT_EQ(view->kennel->getPosition(), Vec2(560, 431));
    EXPECT_TRUE(view->dog->isVisible());
    EXPECT_EQ(pose(view->dog), "walk");
    game.advance(0.15);
    EXPECT_GT(view->dog->getPositionY(), 369);  // the hop
    game.advance(4);
    EXPECT_FLOAT_EQ(view->dog->getPositionX(), 604 - 100);
    EXPECT_FLOAT_EQ(view->dog->getPositionY(), 369);
    tapAt(only(view->kennel));
    EXPECT_EQ(game.plays("dog sound.mp3"), 1);
    game.advance(3.7);  // 7.9 s out
    EXPECT_TRUE(view->dogOut);
    EXPECT_TRUE(view->dog->isVisible());
    game.advance(0.2);
    EXPECT_FALSE(view->dogOut);
    EXPECT_FALSE(view->dog->isVisible());
    EXPECT_EQ(picture(view->kennel), "Phase4_Snow_home_02.png");
    EXPECT_EQ(view->kennel->getPosition(), Vec2(594, 431));
    EXPECT_EQ(view->dog->getPositionX(), 504);  // not moved back
    tapAt(only(view->kennel));
    EXPECT_EQ(game.plays("dog sound.mp3"), 2);
    EXPECT_NEAR(view->dog->getPositionX(), 604, 1);  // placed again, a frame into its walk
}

TEST_F(SnowScene, EachKindOfTapHoldsTouchBackForItsOwnPause) {
    struct Case {
        const char* what;
        float pause;
        int setupSteps;  // snowman steps to take first
    };
    const Case cases[] = {
        {"cat", 3.5f, 0},      {"penguin", 3.2f, 0}, {"squirrel", 2.5f, 0},
        {"snowball", 0.1f, 3}, {"snowman", 0.1f, 6}, {"last snowball", 0.1f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        game.frames(1);
        if (c.setupSteps >= 3) rollAllThree();
        if (c.setupSteps >= 5) {
            tapAt(only(ball(1), {ball(2), ball(0)}));
            game.advance(0.2);
            tapAt(only(ball(2), {ball(0)}));
            game.advance(0.2);
        }
        if (c.setupSteps == 6) {
            tapAt(only(ball(0), {ball(2)}));
            game.advance(0.2);
        }
        const std::string what = c.what;
        Vec2 p;
        if (what == "cat") p = only(view->cat);
        if (what == "penguin") p = only(view->penguin);
        if (what == "squirrel") p = only(view->squirrel);
        if (what == "snowball") p = only(ball(1), {ball(2), ball(0)});
        if (what == "last snowball") p = only(ball(0), {ball(2)});
        if (what == "snowman") p = view->snowman->getPosition() + Vec2(0, 100);
        tap(p.x, p.y);
        EXPECT_FALSE(view->isTouchOn());
        EXPECT_TRUE(view->isScheduled("setViewEnabled"));
        game.advance(c.pause - 0.05f);
        EXPECT_FALSE(view->isTouchOn());
        game.advance(0.1);
        EXPECT_TRUE(view->isTouchOn());
    }
}

TEST_F(SnowScene, ATapDuringAPauseIsIgnored) {
    tapSquirrel();
    game.advance(1.5);
    const unsigned taps = static_cast<unsigned>(game.plays("tap button.mp3"));
    tapSquirrel();
    EXPECT_EQ(view->snowmanStep, snow::kRollSecond);
    EXPECT_EQ(static_cast<unsigned>(game.plays("tap button.mp3")), taps);
}

TEST_F(SnowScene, TheSquirrelAnswersOnlyWhileItsBusyMarkerIsIdle) {
    tapSquirrel();
    // Touch held back or not, the squirrel's own wait keeps a second step from starting.
    view->setViewEnabled();
    view->touchPoint = only(view->squirrel);
    view->applyTap();
    EXPECT_EQ(view->snowmanStep, snow::kRollSecond);
    game.advance(0.45);
    view->touchPoint = only(view->squirrel);  // where it has run to by now
    view->applyTap();
    EXPECT_EQ(view->snowmanStep, snow::kRollThird);
}

TEST_F(SnowScene, SnowballTapsOutOfTurnDoNothingAndHiddenOnesCountWhereTheChainNamesThem) {
    // Before the squirrel has rolled them, the (unseen) snowballs do not answer.
    tapAt(ball(0)->getPosition());
    EXPECT_EQ(view->snowmanStep, snow::kRollFirst);
    rollAllThree();
    // Step 3 wants snowball 1: snowball 0 alone does nothing.
    tapAt(only(ball(0), {ball(1), ball(2)}));
    game.advance(0.2);
    EXPECT_EQ(view->snowmanStep, snow::kBall1);
    EXPECT_TRUE(ball(0)->isVisible());
    EXPECT_EQ(game.plays("snow tap with car.mp3"), 0);
    tapAt(only(ball(1), {ball(2), ball(0)}));
    game.advance(0.2);
    // Step 4: the hidden snowball 1 counts.
    ASSERT_FALSE(ball(1)->isVisible());
    tapAt(only(ball(1), {ball(2), ball(0)}));
    game.advance(0.2);
    EXPECT_EQ(view->snowmanStep, snow::kBall0);
    EXPECT_FALSE(ball(2)->isVisible());
    // Step 5: snowball 1 no longer counts, the hidden snowball 2 does.
    tapAt(only(ball(1), {ball(2), ball(0)}));
    game.advance(0.2);
    EXPECT_EQ(view->snowmanStep, snow::kBall0);
    tapAt(only(ball(2), {ball(0)}));
    game.advance(0.2);
    EXPECT_EQ(view->snowmanStep, snow::kSnowmanUp);
    EXPECT_FALSE(ball(0)->isVisible());
    // The squirrel waits for the melting.
    tapSquirrel();
    game.advance(0.2);
    EXPECT_EQ(view->snowmanStep, snow::kSnowmanUp);
}

TEST_F(SnowScene, TheSnowmanMeltsExactlyFiveSecondsAfterItsLastTap) {
    readySnowman();
    tapSnowman();  // at t, then 0.2 s on
    game.advance(3);
    tapSnowman();  // restarts the wait
    game.advance(4.7);
    EXPECT_TRUE(view->snowman->isVisible());
    EXPECT_FALSE(stored(5));
    game.advance(0.1);  // 5 s after the last tap
    EXPECT_FALSE(view->snowman->isVisible());
    EXPECT_TRUE(stored(5));
    EXPECT_TRUE(stored(6));
    // Never before a snowman tap: the snowman ready but untouched does not melt.
    open();
    game.frames(1);
    readySnowman();
    game.advance(10);
    EXPECT_EQ(view->snowmanStep, snow::kSnowmanUp);
    EXPECT_FALSE(view->isScheduled("FadeTheSnow"));
}

TEST_F(SnowScene, TheyMustBeEnjoyingIsSaidOncePerVisit) {
    for (int snowmen = 0; snowmen < 2; ++snowmen) {
        readySnowman();
        for (int tap = 0; tap < 5; ++tap)  // the first look comes round again
            tapSnowman();
        game.advance(5.1);
        ASSERT_EQ(view->snowmanStep, snow::kRollFirst);
    }
    EXPECT_EQ(game.plays("THEY MUST BE ENJOYING .mp3"), 1);
    // A new visit says it again.
    open();
    game.frames(1);
    readySnowman();
    tapSnowman();
    EXPECT_EQ(game.plays("THEY MUST BE ENJOYING .mp3"), 2);
}

TEST_F(SnowScene, TheCatSlidesDownBiggerInFrontAndComesHome) {
    Random::queue(1);  // "WOW THAT'S SO CUTE"
    tapAt(only(view->cat));
    EXPECT_EQ(game.plays("WOW THAT'S SO CUTE .mp3"), 1);
    EXPECT_EQ(game.plays("sliding.mp3"), 1);
    EXPECT_EQ(pose(view->cat), "cat_idle_movement_sleep");
    game.advance(2.0);
    EXPECT_NEAR(view->cat->getPositionY(), 389 - 160, 3);
    game.advance(0.55);
    EXPECT_EQ(view->cat->getPosition(), Vec2(450, 184));
    EXPECT_FLOAT_EQ(view->cat->getScaleX(), 1.0f);
    EXPECT_EQ(view->cat->getLocalZOrder(), 500);
    // A tap while it slides does not start another slide (the penguin sits in its box now).
    view->setViewEnabled();
    tapAt(only(view->cat, {view->penguin}));
    EXPECT_EQ(game.plays("sliding.mp3"), 1);
    game.advance(1.1);
    EXPECT_EQ(view->cat->getPosition(), Vec2(124, 389));
    EXPECT_FLOAT_EQ(view->cat->getScaleX(), 0.5f);
    EXPECT_EQ(view->cat->getLocalZOrder(), 0);
    EXPECT_EQ(view->cat->getNumberOfRunningActions(), 0u);
}

TEST_F(SnowScene, ThePenguinSlidesAndEachSlideMaySpeak) {
    struct Draw {
        unsigned r;
        const char* voice;
    };
    const Draw draws[] = {{0, "WONDERFUL.mp3"}, {1, "WOW THAT'S SO CUTE .mp3"}, {2, nullptr}};
    int slides = 0;
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.r);
        const int wonderful = game.plays("WONDERFUL.mp3"),
                  cute = game.plays("WOW THAT'S SO CUTE .mp3");
        Random::queue(d.r);
        tapAt(only(view->penguin));
        ++slides;
        EXPECT_EQ(game.plays("sliding.mp3"), slides);
        EXPECT_EQ(game.plays("WONDERFUL.mp3") - wonderful,
                  d.voice && std::string(d.voice) == "WONDERFUL.mp3" ? 1 : 0);
        EXPECT_EQ(game.plays("WOW THAT'S SO CUTE .mp3") - cute,
                  d.voice && std::string(d.voice) == "WOW THAT'S SO CUTE .mp3" ? 1 : 0);
        game.advance(1.95);
        EXPECT_NEAR(view->penguin->getPositionY(), 433 - 140, 3);
        game.advance(1.3);
        EXPECT_EQ(view->penguin->getPosition(), Vec2(362, 433));
    }
    EXPECT_EQ(game.plays("tap button.mp3"), 3);
}

void squirrelTimer(Phase4_SnowView& v) {
    v.IdelAnimationCar();
}
void catTimer(Phase4_SnowView& v) {
    v.CatIdelAnimation();
}
void penguinTimer(Phase4_SnowView& v) {
    v.TurtleIdelAnimation();
}
SkeletonNode* squirrelOf(const Phase4_SnowView& v) {
    return v.squirrel;
}
SkeletonNode* catOf(const Phase4_SnowView& v) {
    return v.cat;
}
SkeletonNode* penguinOf(const Phase4_SnowView& v) {
    return v.penguin;
}

TEST_F(SnowScene, IdleTimersQueueOneAnimationBehindWhatPlays) {
    struct Case {
        void (*timer)(Phase4_SnowView&);
        SkeletonNode* (*creature)(const Phase4_SnowView&);
        unsigned r;
        const char* queued;  // null: nothing
    };
    const Case cases[] = {
        {squirrelTimer, squirrelOf, 5, "squirel_movement_EB"},
        {squirrelTimer, squirrelOf, 6, nullptr},
        {catTimer, catOf, 7, "cat_idle_sad"},
        {penguinTimer, penguinOf, 2, "idle_EB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        SkeletonNode* creature = c.creature(*view);
        // Behind a loop that plays, the queued one does not cut in.
        const std::string playing = pose(creature);
        Random::queue(c.r);
        c.timer(*view);
        EXPECT_EQ(pose(creature), playing);
        // On an empty track it plays at once, once.
        creature->clearTracks();
        Random::queue(c.r);
        c.timer(*view);
        const TrackEntry* entry = creature->getCurrent(snow::kTrack);
        if (c.queued) {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getAnimationName(), c.queued);
            EXPECT_FALSE(entry->getLoop());
        } else {
            EXPECT_EQ(entry, nullptr);
        }
    }
}

TEST_F(SnowScene, TheCarHumsUnderAPuzzleUntilItIsSilencedAndStopsWhenTheSceneIsLeft) {
    const unsigned car = view->carSound;
    ASSERT_NE(car, 0u);
    // A scene pushed over the snow (a puzzle) leaves the hum alone; coming back keeps it.
    game.director().pushScene(TestScene::sceneNamed("Phase2_PanelActivtiy"));
    game.frames(2);
    EXPECT_TRUE(game.audio().isEffectPlaying(car));
    game.director().popScene();
    game.frames(2);
    EXPECT_TRUE(game.audio().isEffectPlaying(car));
    // The puzzle button silences it, and nothing starts it again.
    view->jigsaw_Clicked();
    EXPECT_FALSE(game.audio().isEffectPlaying(car));
    game.advance(3);
    EXPECT_EQ(static_cast<int>(game.audio().effectPlays("car sound.mp3").size()), 1);
    // Heard again on a new visit, and gone with it when the level screen replaces it.
    open();
    game.frames(1);
    const unsigned second = view->carSound;
    EXPECT_TRUE(game.audio().isEffectPlaying(second));
    game.runScene(TestScene::sceneNamed("LevelScreen"));
    game.frames(2);
    EXPECT_FALSE(game.audio().isEffectPlaying(second));
}

TEST_F(SnowScene, TheBackKeyDoesNothing) {
    game.advance(2.1);  // the layer's own keypad joins in
    keyTap(KeyCode::Back);
    game.frames(2);
    EXPECT_EQ(runningSceneClassName(), "Phase4_SnowView");
}

TEST_F(SnowScene, TheExitPopupKeepsTapsFromTheSceneAndNoLetsItGoOn) {
    game.tapOn(view->getSettingPanal()->getExitButton());
    auto* popup =
        static_cast<YES_NO_Popup*>(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    tapAt(only(view->kennel));
    EXPECT_FALSE(view->dogOut);
    game.tapOn(popup->getNoButton());
    game.advance(0.5);
    tapAt(only(view->kennel));
    EXPECT_TRUE(view->dogOut);
}

TEST_F(SnowScene, InTheBackgroundTheMeltWaitsForTheReturn) {
    readySnowman();
    tapSnowman();
    game.app().applicationDidEnterBackground();
    game.advance(6);
    EXPECT_TRUE(view->snowman->isVisible());
    game.app().applicationWillEnterForeground();
    game.advance(5);
    EXPECT_FALSE(view->snowman->isVisible());
    EXPECT_TRUE(stored(6));
}

TEST(SnowSceneAssets, BrokenOrMissingFilesGivePlaceholdersAndTheSceneStillPlays) {
    OutdoorFixture game;
    game.addAsset("Rabbit.json", "{ \"skeleton\": ");          // cut short
    game.addAsset("Phase4_Snow_Snow_1.png", "not a picture");  // unreadable
    game.addAsset("snowfall.plist", "<plist><dict>");          // truncated
    auto scene = Phase4_SnowView::scene();
    auto* view = static_cast<Phase4_SnowView*>(scene->getChildren().front().get());
    game.runScene(scene);
    EXPECT_TRUE(game.log().contains("Rabbit.json"));
    EXPECT_TRUE(game.log().contains("Phase4_Snow_Snow_1.png"));
    EXPECT_TRUE(game.log().contains("snowfall.plist"));
    // The empty squirrel still answers at its place, and the placeholder snowballs at theirs.
    view->touchPoint = view->squirrel->getPosition();
    view->applyTap();
    game.advance(2.6);
    EXPECT_EQ(view->snowmanStep, snow::kRollSecond);
    view->touchPoint = view->snowballs[0]->getPosition();
    view->applyTap();
    game.advance(1);
    EXPECT_EQ(runningSceneClassName(), "Phase4_SnowView");
}

}  // namespace
