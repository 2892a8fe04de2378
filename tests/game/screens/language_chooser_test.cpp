/*
 * Opens the language chooser over a running level screen and checks what it holds back, what a
 * choice stores and how it closes. The tests go through open(), which launches the level screen,
 * waits out its start-up guard, clears the host lines and presses the opener, so later host counts
 * start at the chooser. A choice is checked twice: at once through the globals and the host line,
 * then through the store after a restart and a new launch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Menu.h"
#include "game/app/Globals.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/LevelRules.h"
#include "game/screens/LevelScreen.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using screens_test::ScreenTest;

class LanguageChooserTest : public ScreenTest {
  protected:
    /// The level screen with the chooser open (its opener lies off screen, so it is pressed
    /// from here).
    LanguageSelection* open() {
        screen = launchInto<LevelScreen>();
        // The level screen ignores taps for its first 2.0 s, so an earlier press would open
        // nothing.
        game.advance(2.05);
        // The first test compares the whole list of host lines, so the ones from the launch must
        // be gone before the press.
        game.host().clear();
        screen->bunch_Level_Clicked(screen->getLanguageButton());
        return screen->getLanguageChooser();
    }
    LevelScreen* screen = nullptr;
};

TEST_F(LanguageChooserTest, OpensOverTheLevelScreenAndHoldsEverythingUnderIt) {
    standIn("Phase1_View1");
    LanguageSelection* chooser = open();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getLocalZOrder(), 100000);
    EXPECT_EQ(game.host().lines(), (std::vector<std::string>{"host AppActivity.mainScreenFalse",
                                                             "host AppActivity.hideMore"}));
    EXPECT_EQ(effectPlays("Other button.mp3"), 1u);

    tapOn(screen->getTile(1));
    tapOn(screen->getBunchButton(2));
    // A tile flips for one second before its scene comes, so a tap that got through would show by
    // now.
    game.advance(1.5);
    EXPECT_EQ(heading(), "LevelScreen");
    EXPECT_EQ(Bunch_Selected, 1);
    EXPECT_EQ(made["Phase1_View1"], 0);
}

TEST_F(LanguageChooserTest, EachButtonStoresItsLanguage) {
    // Tags count from 0 to 10 and index kLanguageIds directly. The restart gives each tag its own
    // sound count; without it the single tap sound expected below would not hold from the second
    // tag on.
    for (int tag = 0; tag < 11; ++tag) {
        game.restart();
        LanguageSelection* chooser = open();
        tapOn(chooser->getLanguageButton(tag));
        const int id = level_rules::kLanguageIds[static_cast<size_t>(tag)];
        EXPECT_EQ(LanguageID, id) << tag;
        EXPECT_TRUE(isLanguageByDevice);
        EXPECT_FALSE(chooser->getButtonMenu()->isEnabled()) << "one choice only";
        EXPECT_EQ(hostCalls("host demoClass.My_LanguageCodeIs " + std::to_string(id)), 1u);
        EXPECT_EQ(effectPlays("Tap button.mp3"), 1u);
        game.advance(1.0);
        EXPECT_EQ(screen->getLanguageChooser(), chooser) << "the chooser stays open";

        game.restart();  // flushed: the next run reads the choice
        EXPECT_TRUE(game.store().getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(game.store().getIntegerForKey("MyMultiLanguageID"), id);
        game.launch();
        EXPECT_EQ(LanguageID, id) << tag;
    }
}

TEST_F(LanguageChooserTest, CloseButtonRemovesIt) {
    LanguageSelection* chooser = open();
    tapOn(chooser->getCloseButton());
    EXPECT_FALSE(chooser->getButtonMenu()->isEnabled());
    EXPECT_EQ(effectPlays("Tap button.mp3"), 1u);
    game.advance(0.28);
    EXPECT_EQ(screen->getLanguageChooser(), chooser);
    // Together with the 0.28 s before, this reaches 0.33 s after the tap: the chooser must still
    // be there at the first check and be gone at the second.
    game.advance(0.05);
    EXPECT_EQ(screen->getLanguageChooser(), nullptr);
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 1u);
    EXPECT_EQ(hostCalls("host AppActivity.mainScreenTrue"), 0u) << "not over the home screen";
    // Closing without a choice must leave the key absent, not stored as false.
    EXPECT_EQ(game.store().hasKey("IsLocalAppLanguage"), false);
}

}  // namespace
