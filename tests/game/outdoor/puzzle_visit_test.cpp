// A visit to either puzzle from an outdoor scene: solved over each of the four pictures, the
// way back to the scene as it was with its ambient sounds started again, the back button and
// the exit confirmation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/KeyCode.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "tests/game/outdoor/PuzzleFixture.h"

namespace {

using namespace engine;
using namespace testing_support;
using Started = std::vector<std::pair<std::string, bool>>;

// The ambient sounds each outdoor scene may leave running, as its flags say.
struct Ambient {
    int picture;
    std::function<void()> setFlags;
    Started restarted;  // file, loops
};

const Ambient kAmbients[] = {
    {1, [] {}, {}},
    {2,
     [] {
         isRainStartBeach = true;
         isSwimStartBeach = true;
     },
     {{"rain.mp3", false}, {"thunder Lightning.mp3", false}, {"swim.mp3", false}}},
    {3,
     [] {
         isRainStartFarm = true;
         isTractorStartFarm = true;
     },
     {{"rain.mp3", true}, {"tractor sound.mp3", true}}},
    {4, [] {}, {}},  // the snow's car sound is the snow scene's own
};

// The ids stored back, in the table's order of the sounds.
std::vector<unsigned> storedIds(int picture) {
    if (picture == 2) return {rainSoundBeach, lightingSoundBeach, swimSoundBeach};
    if (picture == 3) return {rainSoundFarm, tractorSoundFarm};
    return {};
}

// Both puzzles, each solved over each picture; the pop is where the sounds restart.
template <class Play>
void solveAndComeBack(const char* name, double popAfter) {
    for (const Ambient& a : kAmbients) {
        SCOPED_TRACE(std::string(name) + " over picture " + std::to_string(a.picture));
        Play play(a.picture);
        PuzzleFixture& game = play.game;
        a.setFlags();
        EXPECT_EQ(play.puzzle->picture, a.picture);
        play.solve();
        game.advance(popAfter - 0.1);  // the celebration has played by now
        game.audio().clearCalls();
        EXPECT_EQ(game.director().getSceneStackSize(), 2u);
        for (int frame = 0; frame < 12 && game.director().getSceneStackSize() > 1; ++frame)
            game.frames(1);
        EXPECT_EQ(game.effectsStarted(), a.restarted);
        std::vector<unsigned> ids;
        for (const AudioEvent& e : game.audio().calls())
            if (e.call == AudioCall::EffectPlay) ids.push_back(e.id);
        EXPECT_EQ(storedIds(a.picture), ids);
        // The outdoor scene is back, unchanged, and goes on from where it stopped.
        EXPECT_EQ(game.director().getSceneStackSize(), 1u);
        EXPECT_EQ(game.runningLayer<TestScene>(), game.outdoor);
        EXPECT_FLOAT_EQ(game.outdoor->mover->getPositionX(), game.moverAtPush);
        game.frames(2);
        EXPECT_GT(game.outdoor->mover->getPositionX(), game.moverAtPush);
    }
}

TEST(PuzzleVisit, ThePicturePuzzleSolvedOverEachPictureComesBackToTheScene) {
    // After the last cut is set up (2 s), the pop comes 2 s later.
    solveAndComeBack<PanelPlay>("picture pieces", 1.9);
}

TEST(PuzzleVisit, TheDotPuzzleSolvedOverEachPictureComesBackToTheScene) {
    // The last item placed 0.4 s ago; the pop comes 3 s after it.
    solveAndComeBack<DotPlay>("dot matching", 2.6);
}

// A check run on a fresh visit of each puzzle in turn.
template <class Play>
void eachPuzzle(const std::function<void(PuzzleFixture&, OutdoorPuzzle*)>& check) {
    Play play;
    check(play.game, play.puzzle);
}

void forBoth(const std::function<void(PuzzleFixture&, OutdoorPuzzle*)>& check) {
    {
        SCOPED_TRACE("picture pieces");
        eachPuzzle<PanelPlay>(check);
    }
    {
        SCOPED_TRACE("dot matching");
        eachPuzzle<DotPlay>(check);
    }
}

TEST(PuzzleVisit, TheBackKeyDoesNothingAndTheBackButtonPopsAtOnce) {
    forBoth([](PuzzleFixture& game, OutdoorPuzzle* puzzle) {
        game.advance(2.5);  // the back key is heard from 2 s on
        keyTap(KeyCode::Back);
        game.frames(2);
        EXPECT_EQ(game.director().getSceneStackSize(), 2u);
        isRainStartFarm = true;
        game.audio().clearCalls();
        game.tapOn(puzzle->getBackButton());
        const auto lines = game.audio().lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "effect stop-all");
        EXPECT_EQ(game.effectsStarted(),
                  (Started{{"Other button.mp3", false}, {"rain.mp3", true}}));
        // One frame: the puzzle is gone and the scene under it runs.
        EXPECT_EQ(game.director().getSceneStackSize(), 1u);
        EXPECT_EQ(game.runningLayer<TestScene>(), game.outdoor);
    });
}

TEST(PuzzleVisit, TheBackButtonPulsesAboutItsOwnScale) {
    struct Moment {
        double at;
        float sx, sy;
    };
    // The picture puzzle's own round on the wide screens; the dot puzzle grows each axis.
    const Moment panelMoments[] = {{2.9, 0.8f, 1.0f}, {3.55, 0.7f, 0.9f}, {4.1, 0.8f, 1.0f}};
    const Moment dotMoments[] = {{2.9, 0.8f, 1.0f}, {3.55, 0.9f, 1.1f}, {4.1, 0.8f, 1.0f}};
    auto follow = [](PuzzleFixture& game, OutdoorPuzzle* puzzle, const auto& moments) {
        double now = 0;
        for (const Moment& m : moments) {
            game.advance(m.at - now);
            now = m.at;
            EXPECT_NEAR(puzzle->getBackButton()->getScaleX(), m.sx, 0.025) << m.at;
            EXPECT_NEAR(puzzle->getBackButton()->getScaleY(), m.sy, 0.025) << m.at;
        }
    };
    {
        PanelPlay play;
        follow(play.game, play.puzzle, panelMoments);
    }
    {
        DotPlay play;
        follow(play.game, play.puzzle, dotMoments);
    }
}

TEST(PuzzleVisit, YesOnTheExitConfirmationLeavesOnlyTheLevelScreen) {
    forBoth([](PuzzleFixture& game, OutdoorPuzzle* puzzle) {
        setLevelScreenFactory([] { return TestScene::sceneNamed("LevelScreen"); });
        game.advance(1.0);
        game.tapAt({975, 700});  // the settings panel's exit button
        auto* popup = dynamic_cast<YES_NO_Popup*>(
            puzzle->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
        ASSERT_NE(popup, nullptr);
        const Sprite* yes = popup->getYesButton();
        game.tapAt(yes->convertToWorldSpace(yes->getAnchorPointInPoints()));
        game.advance(0.6);
        EXPECT_EQ(runningSceneClassName(), "LevelScreen");
        EXPECT_EQ(game.director().getSceneStackSize(), 1u);
        setLevelScreenFactory(nullptr);
    });
}

TEST(PuzzleVisit, TheNatureScenesPuzzleButtonOpensThePuzzleAndItComesBackToSpring) {
    PuzzleFixture game;
    Bunch_Level_Selected = 1;
    auto* nature = game.runScene(Phase2_NatureView::scene());
    auto* view = game.runningLayer<Phase2_NatureView>();
    ASSERT_NE(view, nullptr);
    (void)nature;
    view->snowTapped[0] = 1;
    view->fishCount = 3;
    game.advance(1.0);
    Random::queue(3);  // odd: the picture pieces
    game.tapAt({880, 700});
    game.advance(1.6);
    auto* puzzle = game.runningLayer<Phase2_PanelActivtiy>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->picture, 1);
    game.tapOn(puzzle->getBackButton());
    game.frames(1);
    EXPECT_EQ(game.runningLayer<Phase2_NatureView>(), view);
    EXPECT_EQ(view->snowTapped[0], 1);
    EXPECT_EQ(view->fishCount, 3);
    EXPECT_EQ(game.director().getSceneStackSize(), 1u);
}

TEST(PuzzleVisit, BrokenFilesGivePlaceholdersAndThePuzzlesStillEnd) {
    const Prepare breakFiles = [](PuzzleFixture& game) {
        game.addAsset("Bg of Panel Activity.png", "not a picture");
        game.addAsset("Panel Activity_popUp1.png", "");
        game.addAsset("dottedActivitiBg1.png", "\x89PNG cut short");
    };
    {
        PanelPlay play(1, breakFiles);
        EXPECT_TRUE(play.game.log().contains("Bg of Panel Activity.png"));
        play.game.advance(1.0);
        play.solve();
        play.game.advance(2.0);
        EXPECT_EQ(play.game.director().getSceneStackSize(), 1u);
    }
    {
        DotPlay play(1, breakFiles);
        EXPECT_TRUE(play.game.log().contains("dottedActivitiBg1.png"));
        play.solve();
        play.game.advance(3.0);
        EXPECT_EQ(play.game.director().getSceneStackSize(), 1u);
    }
}

TEST(PuzzleVisit, AChoiceOutsideTheFourPicturesFallsBackToTheFirst) {
    for (int chosen : {0, 5}) {
        DotPlay dots(chosen);
        EXPECT_EQ(dots.puzzle->picture, 1) << chosen;
        EXPECT_EQ(dots.home(3), Vec2(801, 287));
    }
    PanelPlay pieces(7);
    EXPECT_EQ(pieces.puzzle->picture, 1);
    EXPECT_FLOAT_EQ(pieces.puzzle->cuts[2].pieces[0].outline->getScaleX(), 1.01f);
}

}  // namespace
