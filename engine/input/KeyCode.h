// Key codes the engine's keyboard listeners receive.
//
// The phone's back key and the desktop's Escape are one code: scenes test for Back, and the
// desktop front end sends Back for both Esc and Backspace. Keys the game never asks about
// arrive as Other, so "any key" handlers still hear them.
#pragma once

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = Back,  ///< the same key as Back
    Menu,
    Enter,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Other,
};

}  // namespace engine
