// The window's arithmetic and key table: the picture's place in any window, the first window's
// size on any screen, the stored fit, and which keys the window keeps from the game.
#include <gtest/gtest.h>

#include "desktop/lib/WindowFit.h"

namespace {

using desktop::Area;
using desktop::Fit;

TEST(WindowFit, TheFirstWindowIsTheLargestExactFourByThreeTheScreenHolds) {
    struct Case {
        int w, h;
        Area expected;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1440, 1080}},  // wide: the height decides
        {1280, 800, {0, 0, 1064, 798}},  // the 800-pixel screen a 768 window overflowed with panels
        {1024, 768, {0, 0, 1024, 768}},
        {1366, 705, {0, 0, 940, 705}},  // a panel took some height
        {768, 1024, {0, 0, 768, 576}},  // a tall screen: the width decides
        {2, 2, {0, 0, 4, 3}},           // never nothing
    };
    for (const Case& c : cases) {
        const Area a = desktop::largestFourByThree(c.w, c.h);
        EXPECT_EQ(a, c.expected) << c.w << " x " << c.h;
        EXPECT_EQ(a.w * 3, a.h * 4);
    }
}

TEST(WindowFit, LetterboxKeepsFourByThreeInTheMiddleAndStretchTakesAll) {
    struct Case {
        Fit fit;
        int w, h;
        Area expected;
    };
    const Case cases[] = {
        {Fit::Stretch, 1280, 800, {0, 0, 1280, 800}},
        {Fit::Letterbox, 1280, 800, {106, 0, 1067, 800}},   // bars left and right
        {Fit::Letterbox, 1024, 1000, {0, 116, 1024, 768}},  // bars above and below
        {Fit::Letterbox, 1024, 768, {0, 0, 1024, 768}},
        {Fit::Letterbox, 0, 0, {0, 0, 0, 0}},  // a minimised window
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::pictureArea(c.fit, c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(WindowFit, TheFitGivenIsKeptAndTheKeptOneUsedWhenNoneIsGiven) {
    struct Case {
        std::optional<Fit> asked;
        std::string stored;
        desktop::FitChoice expected;
    };
    const Case cases[] = {
        {std::nullopt, "", {Fit::Stretch, false}},  // the game's exact fit by default
        {std::nullopt, "letterbox", {Fit::Letterbox, false}},
        {std::nullopt, "sideways", {Fit::Stretch, false}},  // a stored value not understood
        {Fit::Letterbox, "", {Fit::Letterbox, true}},
        {Fit::Letterbox, "letterbox", {Fit::Letterbox, false}},  // nothing to write
        {Fit::Stretch, "letterbox", {Fit::Stretch, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::chooseFit(c.asked, c.stored), c.expected) << c.stored;
    EXPECT_EQ(desktop::parseFit(desktop::fitName(Fit::Letterbox)), Fit::Letterbox);
    EXPECT_EQ(desktop::parseFit(desktop::fitName(Fit::Stretch)), Fit::Stretch);
}

TEST(WindowFit, EscapeLeavesFullScreenBeforeItIsTheBackKey) {
    using desktop::KeyAction;
    struct Case {
        SDL_Keycode key;
        bool fullScreen;
        KeyAction expected;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, true, KeyAction::LeaveFullScreen},
        {SDLK_ESCAPE, false, KeyAction::Game},
        {SDLK_BACKSPACE, true, KeyAction::Game},  // the other back key is always the game's
        {SDLK_F11, true, KeyAction::ToggleFullScreen},
        {SDLK_F11, false, KeyAction::ToggleFullScreen},
        {SDLK_F12, false, KeyAction::Screenshot},
        {SDLK_F1, false, KeyAction::FrameTimes},
        {SDLK_F2, true, KeyAction::PhysicsDebug},
        {SDLK_SPACE, true, KeyAction::Game},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::routeKey(c.key, c.fullScreen), c.expected)
            << c.key << " " << c.fullScreen;
}

}  // namespace
