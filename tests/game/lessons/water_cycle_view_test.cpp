// The water cycle played as a child plays it, headless.
#include "game/lessons/Water_Cycle_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Layer.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/lessons/Water_Cycle_ViewLayout.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;
using water::Step;

std::string lineFile(int n) {
    return "ph1_watervocal_" + std::to_string(n) + ".mp3";
}

class WaterCycle : public ::testing::Test {
  protected:
    // The globals are set before the lesson is built because the layout depends on them: the first
    // bunch cloud is expected at x 236.38 - 44 = 192.38. A different I5_Width would break the
    // positions written out in the tests.
    WaterCycle() {
        isIphone5 = true;
        I5_Width = 44;
        rec = &h.audio();
    }

    /// Opens the lesson; `bunchDraw` is the first random number, which picks the first bunch.
    void open(uint32_t bunchDraw = 0) {
        // Queued before the scene exists, so that this number is the first one the lesson draws.
        Random::queue(bunchDraw);
        auto scene = Water_Cycle_View::scene();
        // The lesson layer is the scene's first child. The pointer is borrowed: a second open() in
        // the same test points it at the new lesson, and the old one must not be used any more.
        lesson = static_cast<Water_Cycle_View*>(scene->getChildren().front().get());
        // Attached before the scene runs, so the first change of step is already recorded. Only
        // changes are noted, so the intro step is missing from the list, and open() does not clear
        // what an earlier lesson left in it.
        lesson->step.observe([this](Step, Step to) { steps.push_back(static_cast<int>(to)); });
        h.director().runWithScene(scene);
    }

    /// Frames until `done` holds; fails after `seconds`.
    void waitFor(const std::function<bool()>& done, double seconds, const char* what) {
        // Time is counted in frames at 60 a second, so 12 s is 720 checks. The condition is tested
        // before each frame, so one that already holds costs no time.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return;
            h.frames(1);
        }
        // FAIL() leaves this helper alone and marks the test as failed; the test that called it
        // still runs on to its next statement.
        FAIL() << "never came: " << what;
    }
    // Compares for equality once a frame, so it has to be called before the lesson has moved past
    // the wanted step.
    void waitForStep(Step s, double seconds = 40) {
        waitFor([&] { return lesson->step == s; }, seconds, "the step");
    }

    // The box is in the parent's coordinates. That serves as a touch point for the lesson's own
    // nodes, but a node inside a popup needs converting to world space first.
    static Vec2 centre(const Node* n) {
        const Rect box = n->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // The extra frame lets the scene act on the touch before the test looks at the result. It also
    // moves the clock on, which matters in tests that work close to a deadline.
    void tapAt(Vec2 p) {
        tap(p.x, p.y);
        h.frames(1);
    }
    // The path leans 10 to the right and climbs by `rise`, so a negative rise is a swipe down.
    // From (150, 180) with a rise of 25 it ends at (160, 205).
    void swipe(Vec2 from, float rise) {
        drag(from, from + Vec2(10, rise), 0.3f);
        h.frames(1);
    }
    /// The lines heard so far, by number (reminders and thoughts are not lines).
    std::vector<int> linesHeard() const {
        // The result keeps the order of playing and holds repeats, since a reminder replays the
        // file of its line. Background music and thoughts match none of the eleven names and drop
        // out.
        std::vector<int> out;
        for (const std::string& file : rec->musicPlays())
            for (int n = 1; n <= 11; ++n)
                if (file == lineFile(n)) out.push_back(n);
        return out;
    }
    int timesHeard(int n) const {
        const auto all = linesHeard();
        return static_cast<int>(std::count(all.begin(), all.end(), n));
    }
    // Tests that repeat a scenario call rec->clearCalls() first, so that this count starts from
    // zero for each case.
    int plays(const char* file) const { return static_cast<int>(rec->effectPlays(file).size()); }
    // A sprite without a texture gives an empty name, so the comparison fails with a readable
    // message instead of crashing the test.
    std::string textureOf(const Sprite* s) const {
        return s->getTexture() ? s->getTexture()->getName() : "";
    }
    // The 18 bunch clouds come in three groups of six, and the first of each group (0, 6, 12)
    // stands for the whole. Waiting clouds have opacity 240 and formed ones at least 250, so the
    // limit of 250 tells them apart.
    int formedBunches() const {
        int n = 0;
        for (int b = 0; b < 3; ++b)
            n += lesson->bunchWhite(6 * b)->getOpacity() >= 250 ? 1 : 0;
        return n;
    }
    /// A ground drop that lies on no frog (tapping a frog is a frog tap too).
    std::vector<int> groundDrops(int n) const {
        // Starts after the sky drops and may return fewer than n. Drops already wiped are not
        // skipped, so a second call can return the same ones: pick all the drops a test needs in
        // one go.
        std::vector<int> out;
        for (int i = water::kSkyDrops; i < water::kDropCount && static_cast<int>(out.size()) < n;
             ++i) {
            const Vec2 p = centre(lesson->drops[static_cast<size_t>(i)]);
            // The frogs' boxes change as they breathe, so the answer holds for the moment of the
            // call.
            bool onFrog = false;
            for (const Sprite* frog : lesson->frogs)
                onFrog = onFrog || frog->getBoundingBox().contains(p);
            if (!onFrog) out.push_back(i);
        }
        return out;
    }

    // ---- The lesson, step by step, as a child plays it ----------------------------------
    void toSunStep(uint32_t bunchDraw = 0) {
        open(bunchDraw);
        waitForStep(Step::kTapSun, 12);
    }
    void tapSun() { tapAt(lesson->sun->getPosition()); }
    void toSwipeStep(uint32_t bunchDraw = 0) {
        toSunStep(bunchDraw);
        tapSun();
        waitForStep(Step::kSwipe, 30);
    }
    // Three swipes from different places on the river, each well above the needed rise. Each forms
    // one bunch, and the third one sets off the storm.
    void formBunches() {
        for (float x : {150.0f, 120.0f, 200.0f})
            swipe({x, 180}, 150);
    }
    // The step alone is not enough to wait for: kTapUmbrella can hold while touch is still off, as
    // it does while the umbrella flies home.
    void toUmbrellaStep() {
        toSwipeStep();
        formBunches();
        waitFor([&] { return lesson->step == Step::kTapUmbrella && lesson->isTouchOn(); }, 30,
                "the umbrella's turn");
    }
    // The grip lies 60 above the umbrella's position. It matters for the pick alone, since during
    // a drag the umbrella's position becomes the finger's own.
    Vec2 umbrellaHandle() const { return lesson->umbrella->getPosition() + Vec2(0, 60); }
    // The drag ends beside the painter, who stands at (762, 283), and letting go there hands the
    // umbrella over. Let go elsewhere, as at (850, 200), it flies home instead.
    void handOverUmbrella() {
        drag(umbrellaHandle(), {615, 300}, 1);
        h.frames(1);
    }
    void toWipeStep() {
        toUmbrellaStep();
        handOverUmbrella();
        waitForStep(Step::kWipe, 30);
    }
    /// One long stroke at the top edge, where no drop lies: enough wipe events to clear the sky.
    void wipeSky(int moves = 90) {
        // A stroke gives one wipe event more than it has moves, so the default 90 moves make 91.
        // Clearing 255 in steps of 3 takes 85 events and turning the sky to day one more, which
        // leaves five to spare.
        touchDown(512, 765);
        for (int i = 0; i < moves; ++i) {
            touchMove(512, 765);
            h.frames(1);
        }
        touchUp(512, 765);
        h.frames(1);
    }
    // The drops are chosen once, before the first tap, so the taps cannot change the choice. Five
    // wiped drops end the wipe step.
    void wipeDrops(int n) {
        for (int i : groundDrops(n))
            tapAt(centre(lesson->drops[static_cast<size_t>(i)]));
    }
    // The sky is wiped before the drops because the fifth drop ends the wipe step.
    void toCloudStep() {
        toWipeStep();
        wipeSky();
        wipeDrops(5);
        waitForStep(Step::kTapClouds, 10);
    }
    // Each centre is read just before its tap, because a tapped cloud is moved far off the screen
    // and its old place may show another cloud.
    void tapClouds() {
        for (int k = 0; k < water::kBunchClouds; ++k)
            tapAt(centre(lesson->bunchWhite(k)));
    }

    // Declared first because the constructor takes the recording backend from it. rec and lesson
    // are borrowed pointers that the fixture must not delete.
    GameHarness h;
    RecordingAudioBackend* rec = nullptr;
    Water_Cycle_View* lesson = nullptr;
    std::vector<int> steps;
};

// ---- Tables -------------------------------------------------------------------------------------

TEST(WaterCycleTables, OpacityStepsStopAtTheEndsInsteadOfWrapping) {
    struct Case {
        uint8_t from;
        int delta;
        uint8_t to;
    };
    // The rows near the ends are the ones that eight-bit sums would get wrong: 2 - 3 would wrap to
    // 255 and 254 + 3 to 1. The delta is an int, so it may exceed a byte: 100 + 300 must stop at
    // 255.
    const Case cases[] = {{255, -3, 252}, {3, -3, 0},    {2, -3, 0},     {0, -3, 0},
                          {252, 3, 255},  {254, 3, 255}, {255, 3, 255},  {0, 3, 3},
                          {240, 3, 243},  {1, -255, 0},  {100, 300, 255}};
    // The cast to int makes a failure print the start value as a number instead of a character.
    for (const Case& c : cases)
        EXPECT_EQ(water::stepOpacity(c.from, c.delta), c.to) << int(c.from) << " " << c.delta;
}

TEST(WaterCycleTables, StormFadesAndDropDelaysAreWholeSeconds) {
    // 0 and 17 are the first and the last of the 18 bunch clouds, so these calls fix both ends of
    // the range. The longest fade is the last white cloud's 13 s, which the storm test has to wait
    // out.
    EXPECT_EQ(water::darkFadeSeconds(0), 3);
    EXPECT_EQ(water::darkFadeSeconds(17), 8);
    EXPECT_EQ(water::whiteFadeSeconds(0), 4);
    EXPECT_EQ(water::whiteFadeSeconds(17), 13);
    EXPECT_EQ(water::dropDelay(0), 0);
    EXPECT_EQ(water::dropDelay(13), 0);
    EXPECT_EQ(water::dropDelay(14), 1);
    EXPECT_EQ(water::dropDelay(85), 5);
    // Every drop has its own place: a wipe on one never takes another with it by accident.
    for (size_t i = 0; i < water::kDrops.size(); ++i)
        for (size_t j = i + 1; j < water::kDrops.size(); ++j)
            EXPECT_FALSE(water::kDrops[i].x == water::kDrops[j].x &&
                         water::kDrops[i].y == water::kDrops[j].y)
                << i << " " << j;
}

// ---- The whole lesson ---------------------------------------------------------------------------

TEST_F(WaterCycle, ThePlaythroughHearsElevenLinesInOrderAndEndsWithTheBurst) {
    toCloudStep();
    tapClouds();
    waitFor([&] { return lesson->isComplete(); }, 20, "the end");
    h.advance(0.1);

    // The exact list also proves that no reminder came in between, since a repeated line would
    // show up as a second number. It holds because the helpers play without long pauses.
    EXPECT_EQ(linesHeard(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(plays("sun tap.mp3"), 1);
    // One sound for each bunch formed, so three for the whole lesson.
    EXPECT_EQ(plays("tap pond & cloud drag up.mp3"), 3);
    EXPECT_TRUE(rec->wasEffectPlayed("thunder Lightning.mp3", true));
    EXPECT_EQ(plays("tap button.mp3"), 1);
    EXPECT_EQ(plays("umbrella open.mp3"), 1);
    EXPECT_EQ(plays("umbrella in hand.mp3"), 1);
    EXPECT_EQ(plays("rain.mp3"), 1);
    EXPECT_GE(plays("water cleaning.mp3"), 1);
    // One sound for each of the 18 clouds; a tap that missed its cloud or counted twice would show
    // here.
    EXPECT_EQ(plays("cloud tap.mp3"), 18);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1);
    // The thunder and the rain stopped after line 8.
    EXPECT_FALSE(rec->isEffectPlaying(lesson->thunderSoundId));
    EXPECT_FALSE(rec->isEffectPlaying(lesson->rainSoundId));

    // The park after the storm: day sky, flowers out, puddles dry, frogs gone, umbrella home.
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky1.png");
    // The flowers and puddles change size over time, so their scales are read after a pause, when
    // they have reached 1 and 0.
    h.advance(2.5);
    for (const Sprite* flower : lesson->groundFlowers)
        EXPECT_FLOAT_EQ(flower->getScaleX(), 1.0f);
    for (const Sprite* puddle : lesson->puddles)
        EXPECT_FLOAT_EQ(puddle->getScaleX(), 0.0f);
    for (const Sprite* frog : lesson->frogs)
        EXPECT_FALSE(frog->isVisible());
    EXPECT_TRUE(lesson->umbrella->isVisible());
    // The umbrella is back at the place where the lesson opened with it, although the handover had
    // left it at (441, 428).
    EXPECT_EQ(lesson->umbrella->getPosition(), Vec2(980, 247));
    EXPECT_FALSE(lesson->holdsUmbrella);

    // The panel came back and its menu control pulses; nothing was stored.
    SettingPanal* panel = lesson->getSettingPanal();
    EXPECT_LT(panel->getMenuControl()->getPositionX(), 1024);
    EXPECT_NE(panel->getMenuControl()->getActionByTag(5556), nullptr);
    for (int view = 1; view <= 9; ++view)
        EXPECT_FALSE(h.store().getBoolForKey("IsView_Enable_" + std::to_string(view)));
    // The scene stays; an idle minute brings no line and no second burst.
    h.advance(60);
    EXPECT_EQ(timesHeard(11), 1);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1);
    EXPECT_EQ(h.runningLayer<Water_Cycle_View>(), lesson);
}

TEST_F(WaterCycle, TheParkAsItOpens) {
    open();
    // The screen report has to be the very first call to the host, so nothing may be sent to it
    // earlier while the lesson opens.
    EXPECT_EQ(h.host().lines().front(),
              "host GoogleAnalytics.sendScreen \"Florimo :: Water_Cycle_View\"");
    EXPECT_TRUE(isbannerhide);
    EXPECT_TRUE(lesson->isTouchOn());
    EXPECT_EQ(lesson->sky->getPosition(), Vec2(512, 429));
    EXPECT_EQ(lesson->stormShade->getLocalZOrder(), 100);
    EXPECT_EQ(lesson->umbrella->getLocalZOrder(), 8);
    EXPECT_EQ(lesson->umbrella->getPosition(), Vec2(980, 247));
    EXPECT_EQ(lesson->umbrella->getOpacity(), water::kUmbrellaUntouched);
    EXPECT_EQ(lesson->painter->getPosition(), Vec2(762, 283));
    EXPECT_FLOAT_EQ(lesson->painter->getScaleX(), 0.6f);
    EXPECT_EQ(lesson->narrationLayer->getLocalZOrder(), 1000);
    EXPECT_EQ(lesson->thinkingLayer->getLocalZOrder(), 50);
    EXPECT_EQ(lesson->getSettingPanal()->getLocalZOrder(), 100000);
    // A scale of 0 is the closed state of the narration box; it grows to 1 while a line is spoken.
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 0);
    // The small clouds over the river, shifted (-150, +60); the bunch clouds waiting, unseen.
    EXPECT_EQ(lesson->whiteClouds[0]->getPosition(), Vec2(297 - 150, 112 + 60));
    for (int k = 0; k < water::kBunchClouds; ++k) {
        EXPECT_FLOAT_EQ(lesson->bunchWhite(k)->getScaleX(), 0);
        // 240 stays below the 250 that formedBunches() looks for, so a waiting cloud is not taken
        // for a formed one.
        EXPECT_EQ(lesson->bunchWhite(k)->getOpacity(), 240);
        EXPECT_EQ(lesson->bunchDark(k)->getOpacity(), 0);
        EXPECT_EQ(lesson->bunchWhite(k)->getLocalZOrder(), 3);
    }
    for (const Sprite* drop : lesson->drops)
        EXPECT_FLOAT_EQ(drop->getScaleX(), 0);
    h.advance(0.1);
    EXPECT_EQ(lesson->stormShade->getOpacity(), 0);
    for (const ParticleSystem* s : lesson->sparkles) {
        // Stops the test here if a particle file gave no system, before the pointer is used.
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isActive());
    }
    // Every frame asks the host to keep the banner hidden.
    const auto calls = h.host().lines();
    const auto hides =
        std::count(calls.begin(), calls.end(), std::string("host AppActivity.adhide"));
    // 0.1 s is six frames, and asking for five leaves one frame of slack.
    EXPECT_GE(hides, 5);
}

TEST_F(WaterCycle, LinesOneAndTwoFollowEachOtherAndTheBoxSitsWhereTheLineSays) {
    open();
    h.advance(0.95);
    EXPECT_TRUE(linesHeard().empty());
    h.advance(0.1);
    EXPECT_EQ(linesHeard(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 1);
    EXPECT_EQ(lesson->dialogBox->getPosition(), Vec2(350, 205));
    h.advance(7.0);  // line 1 closes at 8 s, line 2 at 8.5 s
    EXPECT_EQ(linesHeard(), std::vector<int>{1});
    EXPECT_EQ(rec->musicPlays().back(), "music.mp3");
    h.advance(0.5);
    EXPECT_EQ(linesHeard(), (std::vector<int>{1, 2}));
    // Lines 3, 4 and 5 sit at the top.
    h.advance(1.2);
    tapSun();
    waitFor([&] { return lesson->lineNumber == 3; }, 5, "line 3");
    EXPECT_EQ(lesson->dialogBox->getPosition(), Vec2(350, 505));
}

// ---- The sun
// --------------------------------------------------------------------------------------

TEST_F(WaterCycle, TheSunAnswersOnlyFromOneSecondIntoLineTwo) {
    open();
    h.advance(9.0);  // line 2 started at 8.5 s
    ASSERT_EQ(lesson->lineNumber, 2);
    tapSun();
    EXPECT_EQ(lesson->step, Step::kIntro);
    EXPECT_EQ(plays("sun tap.mp3"), 0);
    EXPECT_EQ(lesson->evaporation, nullptr);
    h.advance(0.6);
    tapSun();
    EXPECT_EQ(lesson->step, Step::kSunShines);
    EXPECT_EQ(plays("sun tap.mp3"), 1);
    EXPECT_FALSE(lesson->isTouchOn());
    ASSERT_NE(lesson->evaporation, nullptr);
    EXPECT_EQ(lesson->evaporation->getLocalZOrder(), 200);
    EXPECT_EQ(lesson->whiteClouds[0]->getOpacity(), 50);
    // Line 3 three seconds later turns touch back on.
    h.advance(2.9);
    EXPECT_EQ(lesson->lineNumber, 2);
    h.advance(0.2);
    EXPECT_EQ(lesson->lineNumber, 3);
    EXPECT_TRUE(lesson->isTouchOn());
}

// ---- Swipes -------------------------------------------------------------------------------------

TEST_F(WaterCycle, OnlyASwipeUpFromTheRiverFormsABunch) {
    struct Case {
        Vec2 from;
        float rise;
        int bunches;
    };
    // The rises of 20 and 25 enclose the shortest swipe that counts. The third case is long enough
    // and fails for its starting place alone.
    const Case cases[] = {
        {{150, 180}, 20, 0},    // too short
        {{150, 180}, -100, 0},  // downwards
        {{500, 150}, 150, 0},   // begins off the river
        {{150, 180}, 25, 1},    // just enough
        {{150, 180}, 200, 1},
    };
    for (const Case& c : cases) {
        // A new lesson for each case, so that no bunch formed by an earlier case is counted again.
        toSwipeStep();
        rec->clearCalls();
        swipe(c.from, c.rise);
        EXPECT_EQ(formedBunches(), c.bunches) << c.from.x << " " << c.rise;
        EXPECT_EQ(plays("tap pond & cloud drag up.mp3"), c.bunches);
    }
}

TEST_F(WaterCycle, ThreeGoodSwipesFormTheThreeBunchesInCycleOrderFromTheDrawnOne) {
    for (uint32_t draw = 0; draw < 3; ++draw) {
        // The queued numbers are 3, 4 and 5, which leave 0, 1 and 2 after the modulo. Using them
        // also shows that numbers above 2 are brought into range.
        toSwipeStep(draw + 3);  // random modulo 3: the same first bunch as `draw`
        std::vector<int> order;
        for (int i = 0; i < 3; ++i) {
            // The same swipe three times: the order comes from the first draw and not from where
            // the finger starts.
            swipe({150, 180}, 150);
            for (int b = 0; b < 3; ++b)
                if (lesson->bunchWhite(6 * b)->getOpacity() >= 250 &&
                    std::find(order.begin(), order.end(), b + 1) == order.end())
                    order.push_back(b + 1);
        }
        const int first = static_cast<int>(draw) + 1;
        // With draw 1 the first bunch is 2, then 2 % 3 + 1 = 3, then 3 % 3 + 1 = 1, so the
        // expected order is 2, 3, 1.
        EXPECT_EQ(order, (std::vector<int>{first, first % 3 + 1, (first + 1) % 3 + 1}))
            << "draw " << draw;
        EXPECT_EQ(lesson->bunchWhite(0)->getOpacity(), 251);  // the storm is on its way
        EXPECT_EQ(lesson->step, Step::kStorm);
        // The clouds flew to their places in the sky and grew.
        h.advance(1.6);
        // 44 is the I5_Width set by the fixture, so the cloud rests at x 192.38.
        EXPECT_NEAR(lesson->bunchWhite(0)->getPositionX(), 236.38f - 44, 0.01f);
        EXPECT_NEAR(lesson->bunchWhite(0)->getPositionY(), 666.46f, 0.01f);
        EXPECT_FLOAT_EQ(lesson->bunchWhite(17)->getScaleX(), 1);
    }
}

TEST_F(WaterCycle, TheStormDarkensTheCloudsAndFlashesUntilTheRainStops) {
    toSwipeStep();
    formBunches();
    // The storm breaks two seconds after the third swipe; the sky is checked just before and just
    // after that.
    h.advance(1.9);
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky1.png");
    h.advance(0.2);
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky2.png");
    EXPECT_EQ(lesson->light->getOpacity(), 254);
    EXPECT_TRUE(rec->wasEffectPlayed("thunder Lightning.mp3", true));
    EXPECT_FALSE(lesson->evaporation->isVisible());
    // A dark cloud lies exactly on its white twin, so fading one in and the other out looks like a
    // single cloud darkening.
    EXPECT_EQ(lesson->bunchDark(4)->getPosition(), lesson->bunchWhite(4)->getPosition());
    // Together with the 2.1 s before, this is about 13.6 s of storm, enough for the slowest fade
    // of 13 s to finish.
    h.advance(13.5);
    for (int k = 0; k < water::kBunchClouds; ++k) {
        EXPECT_EQ(lesson->bunchDark(k)->getOpacity(), 255) << k;
        EXPECT_EQ(lesson->bunchWhite(k)->getOpacity(), 0) << k;
    }
    EXPECT_EQ(lesson->stormShade->getOpacity(), 255);
    EXPECT_TRUE(lesson->isScheduled("thirteenStepRepeat"));
}

// ---- The umbrella -------------------------------------------------------------------------------

TEST_F(WaterCycle, TheUmbrellaLetGoOpenClosesGoesHomeAndCanBeTakenAgain) {
    toUmbrellaStep();
    EXPECT_NE(lesson->umbrella->getNumberOfRunningActions(), 0u);  // it pulses
    const Vec2 from = umbrellaHandle();
    // Press, move and release are sent one at a time here, because a whole drag would hide the
    // states in between.
    touchDown(from.x, from.y);
    EXPECT_EQ(lesson->step, Step::kDragUmbrella);
    // The umbrella's opacity doubles as its state: kUmbrellaUntouched at first, 254 once it is
    // picked up, 253 once a move has opened it. A fade or another change of opacity on this sprite
    // would upset that.
    EXPECT_EQ(lesson->umbrella->getOpacity(), 254);
    EXPECT_EQ(lesson->umbrella->getLocalZOrder(), 100);
    EXPECT_EQ(plays("tap button.mp3"), 1);
    // Reminders are held back while the umbrella is in the child's hand; letting go away from the
    // painter lifts the hold.
    EXPECT_TRUE(lesson->blockReminder);
    touchMove(850, 200);
    h.frames(1);
    EXPECT_EQ(lesson->umbrella->getOpacity(), 253);
    EXPECT_EQ(lesson->umbrella->getPosition(), Vec2(850, 200));
    // The sound belongs to the first move, not to the pick, which plays tap button.mp3.
    EXPECT_EQ(plays("umbrella open.mp3"), 1);
    h.advance(0.6);
    EXPECT_EQ(textureOf(lesson->umbrella), "water_Cycle_umbrella6.png");
    touchUp(850, 200);
    EXPECT_EQ(lesson->step, Step::kTapUmbrella);
    EXPECT_FALSE(lesson->blockReminder);
    // Touch stays off during the flight home, so the umbrella cannot be caught halfway.
    EXPECT_FALSE(lesson->isTouchOn());
    h.advance(0.65);
    EXPECT_EQ(lesson->umbrella->getPosition(), Vec2(980, 247));
    EXPECT_EQ(textureOf(lesson->umbrella), "water_Cycle_umbrella1.png");
    EXPECT_TRUE(lesson->isTouchOn());
    EXPECT_NE(lesson->umbrella->getNumberOfRunningActions(), 0u);  // pulsing again
    // Taken again and brought to the painter this time.
    handOverUmbrella();
    EXPECT_EQ(lesson->step, Step::kRain);
    EXPECT_TRUE(lesson->holdsUmbrella);
    EXPECT_FALSE(lesson->umbrella->isVisible());
    // The second opening sound shows that going home had really closed the umbrella, so the next
    // drag could open it afresh.
    EXPECT_EQ(plays("umbrella open.mp3"), 2);
    EXPECT_EQ(plays("umbrella in hand.mp3"), 1);
    h.advance(1.1);
    // The hidden sprite is moved too, which is why the end of the lesson has to bring it back to
    // its home position.
    EXPECT_EQ(lesson->umbrella->getPosition(), Vec2(441, 428));
    EXPECT_TRUE(rec->wasEffectPlayed("rain.mp3"));
    EXPECT_FALSE(lesson->isTouchOn());  // until line 8, 2 s on
}

TEST_F(WaterCycle, AnUmbrellaOnlyTappedStaysWhereItIs) {
    toUmbrellaStep();
    h.advance(0.5);
    // Taken before the tap, so that the check below shows that a pick without a move leaves the
    // umbrella where it was.
    const Vec2 where = lesson->umbrella->getPosition();
    const Vec2 from = umbrellaHandle();
    tapAt(from);
    EXPECT_EQ(lesson->step, Step::kTapUmbrella);
    // Still 254, picked but not opened. The step has gone back and touch stays on, since there is
    // no flight home to wait for.
    EXPECT_EQ(lesson->umbrella->getOpacity(), 254);
    EXPECT_EQ(plays("umbrella open.mp3"), 0);
    h.advance(1);
    EXPECT_EQ(lesson->umbrella->getPosition(), where);
    EXPECT_TRUE(lesson->isTouchOn());
    // A later drag opens it as the first one would.
    handOverUmbrella();
    EXPECT_EQ(lesson->step, Step::kRain);
    // The opening sound came with the drag; the earlier tap did not use it up.
    EXPECT_EQ(plays("umbrella open.mp3"), 1);
}

// ---- The rain and the wipe ----------------------------------------------------------------------

TEST_F(WaterCycle, FourWipedDropsAreNotEnoughTheFifthEndsTheRain) {
    toWipeStep();
    EXPECT_EQ(lesson->stormShade->getOpacity(), 255);
    for (const Sprite* frog : lesson->frogs)
        EXPECT_GT(frog->getScaleY(), 0.85f);
    // All five are chosen now, since groundDrops() would return wiped drops again and the frogs
    // move between calls.
    const std::vector<int> five = groundDrops(5);
    ASSERT_EQ(five.size(), 5u);
    for (size_t n = 0; n < 4; ++n)
        tapAt(centre(lesson->drops[static_cast<size_t>(five[n])]));
    EXPECT_EQ(lesson->cleanedDrops, 4);
    EXPECT_EQ(lesson->step, Step::kWipe);
    // Waiting shows that the wipe does not end by itself: four drops stay four, however much time
    // passes.
    h.advance(3);
    EXPECT_EQ(lesson->step, Step::kWipe);
    EXPECT_TRUE(lesson->drops[static_cast<size_t>(five[4])]->isVisible());
    EXPECT_FALSE(lesson->drops[static_cast<size_t>(five[0])]->isVisible());
    EXPECT_TRUE(lesson->isDropCleaned[static_cast<size_t>(five[0])]);
    // The wipe sound plays at most once every half second.
    EXPECT_GE(plays("water cleaning.mp3"), 1);
    EXPECT_LE(plays("water cleaning.mp3"), 3);

    tapAt(centre(lesson->drops[static_cast<size_t>(five[4])]));
    EXPECT_EQ(lesson->step, Step::kWiped);
    // The fifth drop clears every drop, the untouched ones included, and marks them as cleaned.
    for (size_t i = 0; i < lesson->drops.size(); ++i) {
        EXPECT_FALSE(lesson->drops[i]->isVisible()) << i;
        EXPECT_TRUE(lesson->isDropCleaned[i]) << i;
    }
    EXPECT_FALSE(lesson->blockThinking);
    h.advance(1.1);
    EXPECT_EQ(lesson->step, Step::kTapClouds);  // line 10 started and asks for the clouds
    EXPECT_EQ(lesson->lineNumber, 10);
}

TEST_F(WaterCycle, WipingClearsTheSkyInEightyFiveEventsThenTurnsItToDay) {
    toWipeStep();
    wipeSky(83);  // down, 83 moves, up: 84 wipe events
    // 84 events of 3 take off 252, so a dark cloud is left at 3 and a white one stands at 252.
    EXPECT_EQ(lesson->bunchDark(0)->getOpacity(), 255 - 3 * 84);
    EXPECT_EQ(lesson->bunchWhite(5)->getOpacity(), 3 * 84);
    EXPECT_EQ(lesson->stormShade->getOpacity(), 255 - 3 * 84);
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky2.png");
    // With no moves a stroke is a single wipe event, which lets the last steps be checked one by
    // one.
    wipeSky(0);  // the 85th event: the reference cloud is clear, the white ones are back
    EXPECT_EQ(lesson->bunchDark(0)->getOpacity(), 0);
    EXPECT_EQ(lesson->bunchWhite(0)->getOpacity(), 255);
    EXPECT_EQ(lesson->stormShade->getOpacity(), 0);
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky2.png");
    wipeSky(0);  // the next event turns the sky to day and lightens nothing more
    EXPECT_EQ(textureOf(lesson->sky), "water_Cycle_sky1.png");
    EXPECT_EQ(lesson->stormShade->getOpacity(), 0);
}

TEST_F(WaterCycle, AWipedCloudNeverWrapsRoundToDarkAgain) {
    toWipeStep();
    // One cloud nearly clear and nearly white already (a flash or a fade stopped early).
    lesson->bunchDark(5)->setOpacity(1);
    // One event later these values would be -2 and 257, so they must stop at 0 and 255. Without
    // the stop a cleared cloud would jump back to nearly full darkness.
    lesson->bunchWhite(5)->setOpacity(254);
    wipeSky(0);
    EXPECT_EQ(lesson->bunchDark(5)->getOpacity(), 0);
    EXPECT_EQ(lesson->bunchWhite(5)->getOpacity(), 255);
    // Four more events, to show that a cloud already at its end stays there while the others go
    // on: 255 - 3 * 5 = 240 for cloud 6.
    wipeSky(3);
    EXPECT_EQ(lesson->bunchDark(5)->getOpacity(), 0);
    EXPECT_EQ(lesson->bunchWhite(5)->getOpacity(), 255);
    // The others went on as usual, and the markers 250 and 251 never come back by accident.
    EXPECT_EQ(lesson->bunchDark(6)->getOpacity(), 255 - 3 * 5);
    EXPECT_EQ(lesson->step, Step::kWipe);
}

// ---- The clouds ---------------------------------------------------------------------------------

TEST_F(WaterCycle, ATapBetweenCloudsDoesNothingAndEachCloudCountsOnce) {
    toCloudStep();
    // Between the clouds of the sky: under none of the 18.
    Vec2 gap{};
    bool found = false;
    for (float x = 20; x < 1000 && !found; x += 10)
        for (float y = 480; y < 760 && !found; y += 10) {
            bool under = false;
            for (int k = 0; k < water::kBunchClouds; ++k)
                under = under || lesson->bunchWhite(k)->getBoundingBox().contains({x, y});
            if (!under && !lesson->painter->getBoundingBox().contains({x, y})) {
                gap = {x, y};
                found = true;
            }
        }
    // Without a gap the point would still be (0, 0), and the checks below would say nothing about
    // a tap between clouds.
    ASSERT_TRUE(found);
    tapAt(gap);
    EXPECT_EQ(lesson->tappedClouds, 0);
    EXPECT_EQ(plays("cloud tap.mp3"), 0);
    const Vec2 first = centre(lesson->bunchWhite(0));
    tapAt(first);
    EXPECT_EQ(lesson->tappedClouds, 1);
    // A tapped cloud is taken out of play by moving it far to the right, the white one and its
    // dark twin together, so no later tap can find it.
    EXPECT_GT(lesson->bunchWhite(0)->getPositionX(), 10000);
    EXPECT_GT(lesson->bunchDark(0)->getPositionX(), 10000);
    // The same place again finds that cloud gone (another may lie under it, never the same).
    const int before = lesson->tappedClouds;
    tapAt(first);
    // Clouds may overlap, so the second tap can hit another one. At most one cloud may be added by
    // a tap, and the sounds have to match the count.
    EXPECT_LE(lesson->tappedClouds, before + 1);
    EXPECT_EQ(plays("cloud tap.mp3"), lesson->tappedClouds);
}

// ---- Reminders ----------------------------------------------------------------------------------

TEST_F(WaterCycle, OnlyTheLinesThatWaitForTheChildComeBack) {
    // Idle 40 s at every point where the lesson waits, then go on.
    toSunStep();
    h.advance(40);
    tapSun();
    waitForStep(Step::kSwipe, 30);
    h.advance(40);
    formBunches();
    waitFor([&] { return lesson->step == Step::kTapUmbrella && lesson->isTouchOn(); }, 30,
            "the umbrella's turn");
    h.advance(40);
    handOverUmbrella();
    waitForStep(Step::kWipe, 30);
    h.advance(5);
    tapAt({512, 765});  // a touch in the wipe, which lifts the hold before the fifteenth tick
    h.advance(40);
    wipeDrops(5);
    waitForStep(Step::kTapClouds, 10);
    h.advance(40);
    tapClouds();
    waitFor([&] { return lesson->isComplete(); }, 20, "the end");
    h.advance(60);
    for (int n : {1, 3, 4, 6, 8, 11})
        EXPECT_EQ(timesHeard(n), 1) << "line " << n;
    // Line 2 and line 5 come back every 15 s plus their length while the child waits.
    EXPECT_EQ(timesHeard(2), 3) << "line 2";
    // From here on the test asks for at least one reminder and leaves the exact number open.
    EXPECT_GE(timesHeard(5), 2) << "line 5";
    EXPECT_GE(timesHeard(7), 2) << "line 7";
    EXPECT_GE(timesHeard(9), 2) << "line 9";
    EXPECT_GE(timesHeard(10), 2) << "line 10";
}

TEST_F(WaterCycle, LineNinesReminderWaitsForATouchInTheWipe) {
    // The umbrella's pick holds reminders back until a touch ends in the wipe; a reminder held
    // back on its fifteenth tick is gone until the next line.
    toWipeStep();
    // Long enough for the fifteenth tick to pass while the hold from the umbrella is still on, so
    // that reminder is dropped.
    h.advance(40);
    EXPECT_EQ(timesHeard(9), 1);
    tapAt({512, 765});  // wipes no drop
    h.advance(40);
    EXPECT_EQ(timesHeard(9), 1);
    // The idle timer has gone, so lifting the hold afterwards brings nothing back; the next line
    // has to start it again.
    EXPECT_FALSE(lesson->isScheduled("Idle_Mode"));
}

TEST_F(WaterCycle, TheReminderComesOnTheFifteenthIdleSecondAndKeepsThePose) {
    toSunStep();
    // Line 2 closed at 12 s; its reminder is due at 27 s.
    h.advance(27 - 9.5 - 0.05);
    // Checked at 26.95 s and then at 27.05 s, so the reminder has to fall between the two.
    EXPECT_EQ(timesHeard(2), 1);
    h.advance(0.1);
    EXPECT_EQ(timesHeard(2), 2);
    EXPECT_EQ(lesson->lineNumber, 2);
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 1);
    // A reminder opens the box but does not count as narration, so code that waits for a line to
    // end must not take the open box as its sign.
    EXPECT_FALSE(lesson->isNarrating);
    // The repeat closes after the line's length without bringing the music back.
    const size_t musicBefore = rec->musicPlays().size();
    // Brings the clock to about 30.85 s, past the reminder's end at 30.5 s.
    h.advance(3.8);
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 0);
    EXPECT_EQ(rec->musicPlays().size(), musicBefore);
}

TEST_F(WaterCycle, TheSunTappedJustBeforeTheReminderStopsIt) {
    toSunStep();
    h.advance(27 - 9.5 - 0.2);  // the reminder is 0.2 s away
    tapSun();
    h.advance(20);
    EXPECT_EQ(timesHeard(2), 1);
    EXPECT_EQ(timesHeard(3), 1);
}

TEST_F(WaterCycle, AReminderCutShortByTheNextLineDoesNotCloseThatLinesBox) {
    toSunStep();
    h.advance(27 - 9.5 + 0.05);  // line 2's reminder has just started (3.5 s long)
    ASSERT_EQ(timesHeard(2), 2);
    tapSun();  // line 3 in 3 s, while the reminder's close is 3.45 s away
    waitFor([&] { return lesson->lineNumber == 3; }, 4, "line 3");
    h.advance(9.4);
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 1) << "line 3 stays its 9.5 s";
    EXPECT_TRUE(lesson->isNarrating);
    h.advance(0.2);
    EXPECT_FALSE(lesson->isNarrating);
}

TEST_F(WaterCycle, CloudsTappedAwayDuringLineTenStillBringLineEleven) {
    toCloudStep();
    tapClouds();  // all 18 within a second: line 11 is asked for while line 10 still speaks
    waitFor([&] { return lesson->isComplete(); }, 25, "the end");
    EXPECT_EQ(timesHeard(11), 1);
}

// ---- The painter ------------------------------------------------------------------------------

TEST_F(WaterCycle, ATapOnThePainterThinksOnlyWhenNothingIsSaid) {
    open();
    h.advance(2);
    const Vec2 onPainter = centre(lesson->painter);
    tapAt(onPainter);  // line 1 is up
    EXPECT_FALSE(lesson->isThinkingVoice);
    // The lesson has to be silent here: a tap on the painter is ignored while a line is up.
    waitFor([&] { return lesson->lineNumber == 2 && !lesson->isTalking; }, 15, "line 2 closed");
    h.advance(0.25);  // the box shrinks away
    // Queued right before the tap, so that the thought takes it. Thoughts count from 1, so a draw
    // of 1 gives thought 2.
    Random::queue(1);
    tapAt(onPainter);
    EXPECT_TRUE(lesson->isThinkingVoice);
    EXPECT_EQ(lesson->thoughtNumber, 2);
    EXPECT_EQ(rec->musicPlays().back(), "ph1_water_tab_2.mp3");
    tapAt(onPainter);  // a thought already plays
    EXPECT_EQ(rec->musicPlays().back(), "ph1_water_tab_2.mp3");
    h.advance(4.3);
    EXPECT_FALSE(lesson->isThinkingVoice);
    EXPECT_FALSE(lesson->isTalking);
}

TEST_F(WaterCycle, ANewLineClosesTheBubbleOfAThoughtAtOnce) {
    toSunStep();
    h.advance(2.8);  // line 2 closed at 12 s
    Random::queue(0);
    tapAt(centre(lesson->painter));  // thought 1, 7.42 s long
    ASSERT_TRUE(lesson->isThinkingVoice);
    tapSun();  // line 3 in 3 s, long before the thought would end
    waitFor([&] { return lesson->lineNumber == 3; }, 4, "line 3");
    EXPECT_FALSE(lesson->isThinkingVoice);
    EXPECT_TRUE(lesson->isTalking);
    EXPECT_FALSE(lesson->isScheduled("Thinking_Vocal_Stop"));
    h.advance(0.15);
    EXPECT_FLOAT_EQ(lesson->thinkingLayer->getScaleX(), 0);
    EXPECT_FLOAT_EQ(lesson->narrationLayer->getScaleX(), 1);
    EXPECT_EQ(rec->musicPlays().back(), lineFile(3));
}

TEST_F(WaterCycle, ThirtyQuietSecondsMakeThePainterSadAndATouchEndsIt) {
    open();
    h.advance(29.9);
    EXPECT_FALSE(lesson->isSad);
    h.advance(0.2);
    EXPECT_TRUE(lesson->isSad);
    // The timer fires once and is gone. The next touch cheers the painter up and starts it afresh.
    EXPECT_FALSE(lesson->isScheduled("user_Did_Not_Touch_Since_Long_Time"));
    tapAt({40, 700});
    EXPECT_FALSE(lesson->isSad);
    EXPECT_TRUE(lesson->isScheduled("user_Did_Not_Touch_Since_Long_Time"));
}

TEST_F(WaterCycle, TheBoatIsPaintedAtMostSevenTimes) {
    open();
    h.advance(0.1);
    // Calling random_Animation() by hand keeps the queued numbers matched to the moods; a
    // scheduled call in between would take one of them.
    lesson->unschedule("random_Animation");  // the moods come when the test says
    for (int i = 0; i < 12; ++i) {
        Random::queue(7);  // c = 8: the painter paints
        lesson->random_Animation();
        h.advance(1.2);
        // The boat starts at picture 1. The first painting gives 2 and the seventh 8, and the
        // remaining five rounds leave it at 8.
        const int frame = std::min(2 + i, 8);
        EXPECT_EQ(textureOf(lesson->boat), "Boat_Body" + std::to_string(frame) + ".png") << i;
    }
    EXPECT_EQ(lesson->moodChoice, 8);
}

TEST_F(WaterCycle, AFrogTappedDucksAndBreathesAgain) {
    toWipeStep();
    Sprite* frog = lesson->frogs[1];
    // The frog is tapped at the top of its breath, so that the tap does not depend on where in the
    // cycle the test happens to arrive.
    waitFor([&] { return frog->getScaleY() > 0.95f; }, 2, "a full breath");
    tapAt(frog->getPosition());
    EXPECT_EQ(plays("Frog.mp3"), 1);
    // Long enough for the duck to finish, which leaves the frog with no height and deaf to the
    // next tap.
    h.advance(0.3);
    EXPECT_NEAR(frog->getScaleY(), 0, 0.01f);
    tapAt(frog->getPosition());  // ducked: no answer
    EXPECT_EQ(plays("Frog.mp3"), 1);
    h.advance(1.5);
    EXPECT_NE(frog->getNumberOfRunningActions(), 0u);
    EXPECT_GT(frog->getScaleY(), 0.85f);
}

// ---- Keys, popup, background, bad files ------------------------------------------------------

TEST_F(WaterCycle, TheBackKeyDoesNothingAtAnyStep) {
    toSwipeStep();
    // The first round presses the key at the swipe step, the second in the middle of the storm.
    // The second set of swipes comes too late to form anything, and the step has to stay kStorm.
    for (int i = 0; i < 2; ++i) {
        keyTap(KeyCode::Back);
        h.frames(2);
        EXPECT_EQ(h.runningLayer<Water_Cycle_View>(), lesson);
        formBunches();
        h.advance(3);
    }
    EXPECT_EQ(lesson->step, Step::kStorm);
}

TEST_F(WaterCycle, ThePopupsNoGoesOnWithoutAskingForTheBanner) {
    toSwipeStep();
    lesson->getSettingPanal()->Menu();
    auto* popup = static_cast<YES_NO_Popup*>(lesson->getSettingPanal()->getChildByTag(8862));
    ASSERT_NE(popup, nullptr);
    // Gives the popup time to settle before its button's place is read.
    h.advance(1);
    // Cleared after the popup has opened, so the count below covers just the answer and what
    // follows it.
    h.host().clear();
    const Sprite* no = popup->getNoButton();
    // The button's centre is in its parent's coordinates, while touches are given in world
    // coordinates.
    const Vec2 at = no->getParent()->convertToWorldSpace(centre(no));
    tapAt(at);
    h.advance(0.6);
    EXPECT_EQ(lesson->getSettingPanal()->getChildByTag(8862), nullptr);
    const auto calls = h.host().lines();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("host AppActivity.adshow")), 0);
    EXPECT_TRUE(isbannerhide);
    // The lesson goes on where it stopped.
    formBunches();
    EXPECT_EQ(lesson->step, Step::kStorm);
}

TEST_F(WaterCycle, TheBackgroundFreezesTheStormAndTheForegroundGoesOn) {
    // This is the one test that sends the app to the background and back, so it launches the app
    // before opening the lesson.
    h.launch();
    toSwipeStep();
    formBunches();
    h.advance(2.1);  // the storm has begun
    // Taken in the middle of the fade. At full shade neither the standstill nor the later growth
    // could be seen.
    const uint8_t shade = lesson->stormShade->getOpacity();
    h.app().applicationDidEnterBackground();
    h.advance(5);
    EXPECT_EQ(lesson->stormShade->getOpacity(), shade);
    h.app().applicationWillEnterForeground();
    h.advance(1);
    EXPECT_GT(lesson->stormShade->getOpacity(), shade);
    waitFor([&] { return lesson->step == Step::kTapUmbrella && lesson->isTouchOn(); }, 30,
            "the umbrella's turn");
}

TEST_F(WaterCycle, BrokenFilesShowPlaceholdersAndTheLessonStillPlays) {
    // The files are spoilt before the lesson opens, since it loads them while it is being built.
    // The four cases are bytes that are no picture, an empty file, a plist cut short and a JSON
    // cut short.
    h.addAsset("water_Cycle_sun.png", "not a picture");
    h.addAsset("water_Cycle_umbrella1.png", "");
    h.addAsset("evopration_particale.plist", "<plist><dict><key>duration</key>");
    h.addAsset("water_Cycle_Char.json", "{\"skeleton\": ");
    toSwipeStep();
    // Counts log entries that mention the file by name, whatever the rest of the message says.
    auto linesAbout = [this](const char* file) {
        int n = 0;
        for (const std::string& line : h.log().lines())
            n += line.find(file) != std::string::npos ? 1 : 0;
        return n;
    };
    // Exactly one entry for each bad picture, so a failed load must not be reported again each
    // time the picture is used.
    EXPECT_EQ(linesAbout("water_Cycle_sun.png"), 1);
    EXPECT_EQ(linesAbout("water_Cycle_umbrella1.png"), 1);
    EXPECT_GE(linesAbout("water_Cycle_Char.json"), 1);
    EXPECT_GT(lesson->sun->getContentSize().width, 0) << "a placeholder the child can tap";
    formBunches();
    waitFor([&] { return lesson->step == Step::kTapUmbrella && lesson->isTouchOn(); }, 30,
            "the umbrella's turn");
    // The umbrella's first picture is one of the bad files, so this shows that its placeholder can
    // be picked up and dragged too.
    handOverUmbrella();
    EXPECT_EQ(lesson->step, Step::kRain);
}

}  // namespace
