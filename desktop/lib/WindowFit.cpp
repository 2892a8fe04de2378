/*
 * Turns window sizes into 4:3 picture areas, fit names into values and back through one shared
 * table, and key codes into window actions, keeping no state between calls.
 */
#include "desktop/lib/WindowFit.h"

#include <algorithm>

namespace desktop {
namespace {

struct FitName {
    Fit fit;
    std::string_view name;
};
constexpr FitName kFitNames[] = {{Fit::Stretch, "stretch"}, {Fit::Letterbox, "letterbox"}};

struct KeyRoute {
    SDL_Keycode key;
    KeyAction action;
};
constexpr KeyRoute kWindowKeys[] = {
    {SDLK_F11, KeyAction::ToggleFullScreen},
    {SDLK_F12, KeyAction::Screenshot},
    {SDLK_F2, KeyAction::PhysicsDebug},
    {SDLK_F1, KeyAction::FrameTimes},
};

}  // namespace

std::optional<Fit> parseFit(std::string_view name) {
    for (const FitName& f : kFitNames)
        if (f.name == name) return f.fit;
    return std::nullopt;
}

std::string_view fitName(Fit fit) {
    for (const FitName& f : kFitNames)
        if (f.fit == fit) return f.name;
    return "stretch";
}

FitChoice chooseFit(std::optional<Fit> asked, std::string_view stored) {
    const std::optional<Fit> kept = parseFit(stored);
    // An unknown stored name leaves `kept` empty, which differs from any asked fit, so even an
    // explicit stretch is then remembered.
    if (asked) return {*asked, kept != asked};
    return {kept.value_or(Fit::Stretch), false};
}

// 1920 x 1040 gives min(480, 346) = 346 units, so 1384 x 1038; zero or negative sizes still give 4
// x 3.
Area largestFourByThree(int w, int h) {
    // Whole multiples of 4 x 3, so the shape is exact.
    const int units = std::max(1, std::min(w / 4, h / 3));
    return {0, 0, units * 4, units * 3};
}

Area pictureArea(Fit fit, int w, int h) {
    if (fit == Fit::Stretch || w <= 0 || h <= 0) return {0, 0, w, h};
    // The largest 4:3 area, as exact as the pixels allow (not only whole 4 x 3 units).
    Area a{0, 0, w, h};
    if (static_cast<long>(w) * 3 > static_cast<long>(h) * 4) {
        // The + 1 rounds to the nearest pixel: 1000 x 700 gives 2801 / 3 = 933 wide at x = 33,
        // leaving the odd pixel on the right.
        a.w = static_cast<int>((static_cast<long>(h) * 4 + 1) / 3);
        a.x = (w - a.w) / 2;
    } else {
        a.h = static_cast<int>((static_cast<long>(w) * 3 + 2) / 4);
        a.y = (h - a.h) / 2;
    }
    return a;
}

KeyAction routeKey(SDL_Keycode key, bool fullScreen) {
    // Outside full screen Esc matches no table entry and goes to the game.
    if (key == SDLK_ESCAPE && fullScreen) return KeyAction::LeaveFullScreen;
    for (const KeyRoute& k : kWindowKeys)
        if (k.key == key) return k.action;
    return KeyAction::Game;
}

}  // namespace desktop
