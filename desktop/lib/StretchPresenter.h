// StretchPresenter: shows the software rasterizer's canvas through SDL's software renderer.
//
// SDL's own stretch of a texture in software is slow (a large part of each frame at a
// full-screen size), so the canvas is stretched here (CanvasStretch, the same linear filter)
// straight into a texture of the window's pixel size and format, which SDL then copies into
// the window's memory as it is; bands of rows are stretched side by side on the rasterizer's
// worker threads. For a renderer with a GPU, CanvasPresenter is the one to use.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Canvas;
}

namespace desktop {

class StretchPresenter {
  public:
    /// Presents into `renderer`, which must outlive this object.
    explicit StretchPresenter(SDL_Renderer* renderer);
    ~StretchPresenter();
    StretchPresenter(const StretchPresenter&) = delete;
    StretchPresenter& operator=(const StretchPresenter&) = delete;

    /// Stretches the canvas over the renderer's viewport and shows it; false (logged once)
    /// when SDL refuses.
    bool present(const engine::Canvas& canvas);

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    uint32_t format_ = 0;
    bool swapRedBlue_ = false;
    bool reported_ = false;
    std::vector<std::vector<uint32_t>> bandRows_;  // scratch rows of each band
};

}  // namespace desktop
