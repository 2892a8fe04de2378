// How the game's 4:3 picture sits in the window, and which keys the window keeps for itself.
// Plain arithmetic and tables, apart from SDL's key codes, so that it is tested headless.
//
//   stretch    the picture covers the whole window, whatever its shape (the game's exact fit)
//   letterbox  the largest 4:3 area in the middle, with black bars on the two other sides
//
// Sizes are in window points; touches are taken relative to the picture's area.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

enum class Fit { Stretch, Letterbox };

std::optional<Fit> parseFit(std::string_view name);
std::string_view fitName(Fit fit);

/// The key of the stored settings that keeps the last --fit given.
inline constexpr std::string_view kFitKey = "desktopWindowFit";

struct FitChoice {
    Fit fit = Fit::Stretch;
    bool remember = false;  ///< true: write fitName(fit) under kFitKey
    bool operator==(const FitChoice&) const = default;
};
/// --fit when given (remembered when it differs from the stored one), else the stored choice,
/// else stretch. A stored value that is not a fit name counts as none.
FitChoice chooseFit(std::optional<Fit> asked, std::string_view stored);

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area&) const = default;
};

/// The largest 4:3 size (width a multiple of 4) that fits in `w` x `h`; at least 4 x 3.
Area largestFourByThree(int w, int h);

/// Where the picture goes in a window of `w` x `h`.
Area pictureArea(Fit fit, int w, int h);

/// What a key press does in the window.
enum class KeyAction {
    Game,              ///< goes to the game (Esc and Backspace as the back key)
    ToggleFullScreen,  ///< F11
    LeaveFullScreen,   ///< Esc while in full screen: the game does not see it
    Screenshot,        ///< F12
    PhysicsDebug,      ///< F2
    FrameTimes,        ///< F1
};
KeyAction routeKey(SDL_Keycode key, bool fullScreen);

}  // namespace desktop
