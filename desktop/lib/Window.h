// The windowed front end: an SDL window the game draws into, and the real-time loop.
//
// The window opens at the largest 4:3 size the screen's usable area holds, drawn at the
// screen's full resolution on high-DPI screens, and may be resized. The picture is stretched
// over all of it (exact fit: the director's frame is the window's size and touches go through
// convertToGL) or, letterboxed, fills the largest 4:3 area with black bars beside it, and
// touches are taken relative to that area (WindowFit.h).
// Input: the mouse is the finger (one touch at a time) and a real touch screen works the same
// way; Esc and Backspace are the back key, but Esc in full screen first leaves it; F11
// toggles full screen; F12 saves a screenshot in
// the writable folder (and logs where); F1 toggles a small frame-time overlay. Losing focus or
// minimising sends the application to the background, coming back brings it to the
// foreground. Closing the window ends the run cleanly.
// Each frame the director steps by the real time since the last one, at most 0.1 s.
#pragma once

#include <memory>
#include <string>

#include "desktop/lib/WindowFit.h"

namespace desktop {

class Screen;
class Session;

class Window {
  public:
    /// Opens the window; null with the reason in `error` when SDL cannot.
    static std::unique_ptr<Window> open(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// How the picture fills the window (stretch until told).
    void setFit(Fit fit);
    /// What the director draws into (the window's picture).
    Screen& screen();
    /// Runs frames until the session is finished or the window is closed.
    void run(Session& session);

    struct State;

  private:
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace desktop
