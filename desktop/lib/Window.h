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
// Each frame the director steps by the real time since the last one, at most 0.1 s, or by a
// fixed step when one is set (the frames a headless run would step).
//
// In the browser edition the window is a page's canvas (WindowKind::Page): a fixed 1024x768
// picture the page letterboxes itself, drawn by the software rasterizer (the same pixels as a
// headless run), without the full-screen keys. The page being hidden is the background, shown
// again the foreground, and the browser paces the frames: each waits for its next paint.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "desktop/lib/WindowFit.h"

namespace desktop {

class Screen;
class Session;

enum class WindowKind {
    Desktop,  ///< a window on the desktop, sized to the screen
    Page,     ///< a web page's canvas
};

class Window {
  public:
    /// Opens the window; null with the reason in `error` when SDL cannot.
    static std::unique_ptr<Window> open(std::string& error, WindowKind kind = WindowKind::Desktop);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// How the picture fills the window (stretch until told).
    void setFit(Fit fit);
    /// Each frame steps `seconds` of game time, however long it took; none: the real time.
    void setFixedStep(std::optional<double> seconds);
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
