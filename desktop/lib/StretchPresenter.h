// StretchPresenter: shows the software rasterizer's canvas in a window without any SDL
// renderer, straight in the window's own memory (SDL_GetWindowSurface).
//
// SDL's own stretch of a texture in software is slow (a large part of each frame at a
// full-screen size), and a texture between the canvas and the window would be one more copy
// of the picture: the canvas is stretched here (CanvasStretch, the GPU's linear filter) into
// the window's memory, in bands of rows side by side on the rasterizer's worker threads, and
// the bars beside a letterboxed picture are filled black. For a window drawn through an SDL
// renderer, CanvasPresenter is the one to use.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

struct SDL_Rect;
struct SDL_Window;

namespace engine {
struct Canvas;
}

namespace desktop {

class StretchPresenter {
  public:
    /// Presents into `window`, which must outlive this object and must have no SDL renderer.
    /// The window's memory is made ready (its pages touched) on a thread of its own while the
    /// game launches: the first frame then finds it there. Call waitUntilReady() before
    /// anything that may change the window's memory (handling SDL's events, resizing).
    explicit StretchPresenter(SDL_Window* window);
    ~StretchPresenter();

    /// Waits until the window's memory is ready (at once after the first time).
    void waitUntilReady();
    StretchPresenter(const StretchPresenter&) = delete;
    StretchPresenter& operator=(const StretchPresenter&) = delete;

    /// Stretches the canvas over `area` of the window (in pixels; null: all of it) and shows
    /// it; false (logged once) when SDL refuses.
    bool present(const engine::Canvas& canvas, const SDL_Rect* area);

  private:
    bool fail();

    SDL_Window* window_;
    std::thread warming_;  // touching the window's memory until the first present
    bool reported_ = false;
    std::vector<std::vector<uint32_t>> bandRows_;  // scratch rows of each band
    std::vector<uint32_t> converted_;  // the picture before SDL converts it, for odd formats
};

}  // namespace desktop
