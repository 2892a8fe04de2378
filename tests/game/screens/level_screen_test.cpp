/*
 * Plays the level screen through taps, back key presses and simulated time, and checks where it
 * leads and what it ignores. A test usually sets visited flags or Bunch_Selected, calls start(),
 * passes the start-up guard and then taps. An open tile flips for a second, then its scene comes
 * in through a fade, so the waits add up flip, fade and a little spare time. Results are read from
 * the scene heading, the globals, and the recorded audio and host lines. The screen reads its
 * flags and bunch as it opens, so they have to be set before start().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/TransitionFade.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "game/app/Globals.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/LevelRules.h"
#include "game/screens/LevelScreen.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/TransitionRoundFade.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using engine::KeyCode;
using screens_test::ScreenTest;
using testing_support::keyRelease;

// The extra 0.05 s keeps the tests clear of the guard's exact end at 2.0 s.
constexpr double kAfterStart = 2.05;  // the start-up guard is over

class LevelScreenTest : public ScreenTest {
  protected:
    LevelScreen* start() {
        screen = launchInto<LevelScreen>();
        return screen;
    }
    /// Marks views visited as their levels do.
    void visit(std::initializer_list<int> views) {
        for (int view : views)
            game.store().setBoolForKey(level_rules::viewFlagKey(view), true);
    }
    /// Nothing left the screen, chose a bunch or a level, or played the button sound.
    void expectUntouched(const char* what) {
        EXPECT_EQ(heading(), "LevelScreen") << what;
        // A replaced scene waits here before it runs, so this catches a change that the heading
        // does not show yet.
        EXPECT_EQ(engine::Director::instance().getNextScene(), nullptr) << what;
        // The ones below are the values these tests begin with, so the helper fits only a screen
        // that was opened on bunch 1 with no level chosen since.
        EXPECT_EQ(Bunch_Selected, 1) << what;
        EXPECT_EQ(Bunch_Level_Selected, 1) << what;
        EXPECT_EQ(screen->getShownBunch(), 1) << what;
        EXPECT_EQ(effectPlays("Other button.mp3"), 0u) << what;
    }

    // Set again by start() after a restart. It belongs to the scene that start() launched, so once
    // another scene has taken over, fetch the running layer instead of using this pointer.
    LevelScreen* screen = nullptr;
};

TEST_F(LevelScreenTest, TapsInTheFirstTwoSecondsDoNothing) {
    struct Case {
        const char* what;
        double at;  // seconds after the screen opened
        // A function and not a node, because a new screen is made for each case and its buttons
        // exist only after start().
        std::function<engine::Node*(LevelScreen*)> target;
    };
    const Case cases[] = {
        // Until 1.5 s touch is off as well; from then until 2.0 s only the guard holds.
        {"bunch 2 while touch is off", 0.5, [](LevelScreen* s) { return s->getBunchButton(2); }},
        {"bunch 2", 1.75, [](LevelScreen* s) { return s->getBunchButton(2); }},
        {"open tile 1", 1.75, [](LevelScreen* s) { return s->getTile(1); }},
        // The home button is never switched off: the guard alone holds it back.
        {"home button", 0.5, [](LevelScreen* s) { return s->getHomeButton(); }},
        {"home button", 1.95, [](LevelScreen* s) { return s->getHomeButton(); }},
    };
    standIn("Phase1_View1");
    for (const auto& c : cases) {
        game.restart();
        start();
        game.advance(c.at);
        tapOn(c.target(screen));
        // For the last case this runs from 1.95 s to 2.05 s, past the end of the guard: a tap made
        // under the guard is dropped, not kept until the guard ends.
        game.advance(0.1);
        expectUntouched(c.what);
        // A tile changes the scene only after its flip of one second, so the check after 0.1 s
        // alone could miss a tap that was accepted.
        game.advance(1.5);
        EXPECT_EQ(heading(), "LevelScreen") << c.what;
        EXPECT_EQ(made["Phase1_View1"], 0) << c.what;
    }
}

TEST_F(LevelScreenTest, TheBunchOnShowIgnoresItsOwnTap) {
    start();
    game.advance(kAfterStart);
    // Counted before the tap, because the screen may have actions of its own running; a bunch
    // change would add its dispatch pause to them.
    const size_t actions = screen->getNumberOfRunningActions();
    tapOn(screen->getBunchButton(1));
    EXPECT_EQ(screen->getBunchButton(1)->getNumberOfRunningActions(), 0u) << "no turn";
    EXPECT_EQ(screen->getNumberOfRunningActions(), actions) << "no dispatch pause";
    EXPECT_TRUE(engine::Director::instance().getEventDispatcher().isEnabled());
    game.advance(0.1);
    // Neither the turn nor the particles of a bunch change may start, and the button keeps the
    // opacity that marks it as the bunch on show.
    EXPECT_FALSE(game.log().has("Event Particle Start"));
    EXPECT_EQ(screen->getBunchButton(1)->getOpacity(), level_rules::kShownBunchOpacity);
}

TEST_F(LevelScreenTest, TilesOpenFromTheStoredFlagsAndClosedOnesDoNothing) {
    struct Case {
        std::vector<int> visited;
        int bunch;
        std::array<int, 4> opacity;
    };
    const Case cases[] = {
        {{}, 1, {255, 150, 150, 150}},        {{}, 2, {255, 150, 150, 150}},
        {{}, 3, {255, 150, 150, 150}},        {{1, 2}, 1, {255, 255, 255, 150}},
        {{4}, 2, {255, 255, 150, 150}},        // the farm opens the snow tile
        {{4, 5, 6}, 2, {255, 255, 255, 255}},  // the snow scene opens the last two together
        {{5, 6}, 3, {255, 150, 150, 150}},     // bunch 2's flags open nothing in bunch 3
    };
    for (const auto& c : cases) {
        game.restart();
        for (int view : c.visited)
            game.store().setBoolForKey(level_rules::viewFlagKey(view), true);
        // The screen opens on the bunch in this global, so it is set after the restart and before
        // start().
        Bunch_Selected = c.bunch;
        start();
        game.advance(kAfterStart);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(screen->getTile(k)->getOpacity(), c.opacity[static_cast<size_t>(k - 1)])
                << "bunch " << c.bunch << " tile " << k;
            EXPECT_EQ(shownImage(screen->getTile(k)), "LevelScreen_Bunch" +
                                                          std::to_string(c.bunch) + "_View" +
                                                          std::to_string(k) + ".png");
        }
        // A closed tile: nothing happens, and the screen stays responsive.
        for (int k = 2; k <= 4; ++k) {
            // Open tiles are skipped since a tap on one would leave the screen and end the case
            // early. The loop starts at 2 because tile 1 is open in all the rows.
            if (c.opacity[static_cast<size_t>(k - 1)] == 255) continue;
            tapOn(screen->getTile(k));
            // Longer than the one second flip, so a closed tile that started a level anyway would
            // be noticed.
            game.advance(1.2);
            EXPECT_EQ(heading(), "LevelScreen") << "closed tile " << k;
            EXPECT_EQ(effectPlays("Other button.mp3"), 0u) << "closed tile " << k;
            EXPECT_TRUE(screen->isTouchOn());
        }
    }
}

TEST_F(LevelScreenTest, OpenTilesLeadToTheirScenes) {
    struct Case {
        int bunch, tile;
        const char* scene;
        // Differs from the tile number only in bunch 2, where the outdoor scene number replaces
        // it. Tile 1 there sets Bunch_Level_Selected to 1 at the tap, and the value is 3 by the
        // time the scene is made.
        int levelSelected;  // what the scene reads
        float fade;
    };
    const Case cases[] = {
        {1, 1, "Phase1_View1", 1, 1.5f},       {1, 4, "Water_Cycle_View", 4, 1.5f},
        {2, 1, "Phase2_mainJigShow", 3, 1.0f},  // farm
        {2, 2, "Phase2_mainJigShow", 4, 1.0f},  // snow
        {2, 3, "Phase2_mainJigShow", 1, 1.0f},  // nature
        {2, 4, "Phase2_mainJigShow", 2, 1.0f},  // beach
        {3, 3, "Phase3_Common_Bg", 3, 1.5f},
    };
    for (const auto& c : cases) {
        game.restart();
        // The counts must start from zero, as Phase2_mainJigShow is the target of four rows and is
        // expected once in each.
        made.clear();
        for (const char* name :
             {"Phase1_View1", "Water_Cycle_View", "Phase2_mainJigShow", "Phase3_Common_Bg"})
            standIn(name);
        // Views 1 to 9 open the tiles of all three bunches, so no row depends on the opening
        // rules.
        visit({1, 2, 3, 4, 5, 6, 7, 8, 9});
        Bunch_Selected = c.bunch;
        start();
        game.advance(kAfterStart);
        tapOn(screen->getTile(c.tile));
        // Right after the tap the global still holds the plain tile number; the outdoor number is
        // checked further down, once the scene exists.
        EXPECT_EQ(Bunch_Level_Selected, c.tile);
        EXPECT_EQ(hostCalls("host AppActivity.hideMore"), 1u);
        game.advance(0.95);
        EXPECT_EQ(heading(), "LevelScreen") << "the tile flips for a second first";
        // Now 1.05 s after the tap: the flip has ended and the fade has just begun. The heading
        // already names the new scene while the transition is still running.
        game.advance(0.1);
        auto* fade = dynamic_cast<TransitionRoundFade*>(transition());
        ASSERT_NE(fade, nullptr) << c.scene;
        EXPECT_FLOAT_EQ(fade->getDuration(), c.fade) << c.scene;
        EXPECT_EQ(heading(), c.scene);
        EXPECT_EQ(Bunch_Level_Selected, c.levelSelected) << c.scene << " tile " << c.tile;
        EXPECT_EQ(made[c.scene], 1) << c.scene;
        // The fade began about 0.05 s ago, so waiting its full length carries past its end.
        game.advance(c.fade);
        EXPECT_EQ(transition(), nullptr);
        EXPECT_EQ(heading(), c.scene);
    }
}

TEST_F(LevelScreenTest, TheFirstTileOpensTheGardenOfThisBuild) {
    start();
    game.advance(kAfterStart);
    tapOn(screen->getTile(1));
    game.advance(2.6);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(heading(), "Phase1_View1");
}

TEST_F(LevelScreenTest, TheSecondTileOpensTheShelfOnceTheGardenIsDone) {
    // View 1 opens tile 2; without this flag the tap would be ignored.
    visit({1});
    start();
    game.advance(kAfterStart);
    tapOn(screen->getTile(2));
    game.advance(2.6);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(heading(), "Phase1_View4");
}

TEST_F(LevelScreenTest, BunchTwoOpensTheColouringEntryOfThisBuildOnTheChosenPicture) {
    // Flag 5 is the one that opens tile 3; flag 4 opens tile 2.
    visit({4, 5});  // the nature tile (3) is open
    start();
    game.advance(kAfterStart);
    tapOn(screen->getBunchButton(2));
    game.advance(1.6);  // the bunch change, then the tiles take touches again
    tapOn(screen->getTile(3));
    // Bunch 2 fades for 1.0 s instead of 1.5 s, so the flip, the fade and 0.1 s to spare make 2.1
    // s.
    game.advance(2.1);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(heading(), "Phase2_mainJigShow");
    EXPECT_EQ(Bunch_Level_Selected, 1);  // the nature picture
}

TEST_F(LevelScreenTest, TheThirdTileOpensTheSeasonsOnceTheShelfIsDone) {
    // Tile 3 depends on view 2 and tile 2 on view 1, as after playing the levels in order.
    visit({1, 2});
    start();
    game.advance(kAfterStart);
    tapOn(screen->getTile(3));
    game.advance(2.6);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(heading(), "Phase1_Seasons");
}

TEST_F(LevelScreenTest, ALevelMissingFromTheBuildLogsOnceAndDoesNothing) {
    // Removed before the screen starts; the tile is still open and can be tapped, only its scene
    // cannot be made.
    SceneRegistry::instance().remove("Phase1_View1");
    start();
    game.advance(kAfterStart);
    tapOn(screen->getTile(1));
    game.advance(1.5);
    EXPECT_EQ(heading(), "LevelScreen");
    // No button sound and touch still on: the missing scene has to be noticed before the tile
    // starts its flip, or the player would be left on a screen that does not respond.
    EXPECT_EQ(effectPlays("Other button.mp3"), 0u);
    EXPECT_EQ(logLinesWith("Phase1_View1 is not in this build"), 1u);
    EXPECT_TRUE(screen->isTouchOn());
}

TEST_F(LevelScreenTest, ReturningFromALevelReopensTheLastBunch) {
    standIn("Phase3_Common_Bg");
    start();
    game.advance(kAfterStart);
    // This tap sets Bunch_Selected to 3. Nothing below sets it again, so the new screen can open
    // on bunch 3 only if the global outlives the level.
    tapOn(screen->getBunchButton(3));
    game.advance(1.5);
    tapOn(screen->getTile(1));
    game.advance(3);
    ASSERT_EQ(heading(), "Phase3_Common_Bg");

    // The exit confirmation goes back through the level screen factory.
    engine::Director::instance().replaceScene(
        engine::TransitionFade::create(0.1f, makeLevelScreen()));
    game.advance(0.2);
    // A new layer made by the factory. The earlier screen was replaced, so the checks below must
    // not go through its pointer.
    auto* again = game.runningLayer<LevelScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getShownBunch(), 3);
    EXPECT_EQ(again->getBunchButton(3)->getOpacity(), level_rules::kShownBunchOpacity);
    EXPECT_EQ(again->getBunchButton(1)->getOpacity(), 255);
    EXPECT_EQ(shownImage(again->getTile(1)), "LevelScreen_Bunch3_View1.png");
}

TEST_F(LevelScreenTest, NothingReachesTheGameForAMomentAfterABunchChange) {
    standIn("Phase2_mainJigShow");
    start();
    game.advance(kAfterStart);
    tapOn(screen->getBunchButton(2));
    EXPECT_EQ(Bunch_Selected, 2);
    EXPECT_EQ(screen->getBunchButton(2)->getOpacity(), level_rules::kShownBunchOpacity);
    EXPECT_EQ(screen->getBunchButton(1)->getOpacity(), 255);

    // At 0.6 s the key, a tile, another bunch and the home button are tried together; at 1.15 s
    // the key is tried once more, just inside the 1.2 s pause.
    game.advance(0.6);
    keyRelease(KeyCode::Back);
    tapOn(screen->getTile(1));
    tapOn(screen->getBunchButton(3));
    tapOn(screen->getHomeButton());
    game.advance(0.55);  // 1.15 s after the change
    keyRelease(KeyCode::Back);
    game.advance(0.01);
    EXPECT_EQ(heading(), "LevelScreen");
    EXPECT_EQ(engine::Director::instance().getNextScene(), nullptr);
    EXPECT_EQ(Bunch_Selected, 2);
    // Counted since the launch, so it also shows that the bunch change itself does not play this
    // sound.
    EXPECT_EQ(effectPlays("Other button.mp3"), 0u);

    // 0.6 + 0.55 + 0.01 + 0.1 gives 1.26 s after the change.
    game.advance(0.1);  // past 1.2 s: the back key counts again
    keyRelease(KeyCode::Back);
    game.advance(0.02);
    EXPECT_EQ(heading(), "HelloWorld");
}

TEST_F(LevelScreenTest, TheBackKeyIsHeardTwiceAndLeavesOnce) {
    start();
    game.advance(kAfterStart);
    game.audio().clearCalls();
    game.host().clear();
    keyRelease(KeyCode::Back);
    // A handler that hears the key stops the effects, so the number of stop-all lines tells how
    // many handlers ran.
    size_t stops = 0;
    for (const auto& line : game.audio().lines())
        if (line == "effect stop-all") ++stops;
    EXPECT_EQ(stops, 2u) << "the scene's listener and the layer's own keypad";
    game.advance(0.02);
    auto* fade = dynamic_cast<engine::TransitionFade*>(transition());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    game.advance(1.0);
    EXPECT_EQ(heading(), "HelloWorld");
    // Both handlers ask to go home, yet only one home screen may be made. The host lines were
    // cleared before the key press, so this count covers just the way home.
    EXPECT_EQ(hostCalls("host GoogleAnalytics.sendScreen \"Florimo :: HelloWorld\""), 1u)
        << "one home screen made";
}

TEST_F(LevelScreenTest, HomeButtonLeadsHomeThroughARoundFade) {
    start();
    game.advance(kAfterStart);
    game.audio().clearCalls();
    tapOn(screen->getHomeButton());
    EXPECT_EQ(Bunch_Level_Selected, 2000);
    EXPECT_EQ(effectPlays("Other button.mp3"), 1u);
    // One copy is kept for both searches, since iterators can be compared only within the same
    // container.
    const auto lines = game.audio().lines();
    const auto stop = std::find(lines.begin(), lines.end(), "music stop");
    // If the stop line were absent, stop would be the end iterator, which is less than nothing in
    // the list, and the check would fail.
    EXPECT_LT(stop, std::find(lines.begin(), lines.end(), "music play \"main screen.mp3\" loop"))
        << "the level music stops before the home screen starts its own";
    game.advance(0.02);
    auto* fade = dynamic_cast<TransitionRoundFade*>(transition());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    EXPECT_EQ(heading(), "HelloWorld");
}

TEST_F(LevelScreenTest, StartUpTalksToTheHostAndResetsTheOutdoorFlags) {
    // Set to true first, as flags that were already false would not show that the screen resets
    // them.
    isRainStartBeach = isSwimStartBeach = isRainStartFarm = isTractorStartFarm = true;
    part3exit = isMainScreen = true;
    start();
    EXPECT_FALSE(isRainStartBeach || isSwimStartBeach || isRainStartFarm || isTractorStartFarm);
    EXPECT_FALSE(part3exit);
    EXPECT_FALSE(isMainScreen);
    EXPECT_EQ(game.audio().music().file, "level screen.mp3");
    EXPECT_EQ(hostCalls("host GoogleAnalytics.sendScreen \"Florimo :: LevelScreen\""), 1u);
    EXPECT_EQ(hostCalls("host AppActivity.mainScreenFalse"), 1u);
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 0u);
    // Touch comes on at 1.5 s too. The host is asked to show its extra button then and not on
    // opening, hence the count of 0 just above.
    game.advance(1.5);
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 1u) << "displayFullAd";
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(screen->getBunchMenu(b)->getLocalZOrder(), 3) << "raised above the panel";
}

}  // namespace
