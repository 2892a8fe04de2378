// CanvasPresenter: shows a software renderer's canvas in an SDL window.
//
//   SoftwareRenderer frame(1024, 768);
//   CanvasPresenter presenter(sdlRenderer);     // the window's SDL_Renderer (not owned)
//   director.setRenderer(&frame);
//   ... director.step(dt); presenter.present(frame.canvas());
//
// The canvas is uploaded into one streaming texture and stretched over the whole output. This
// is the window mode whose pixels match the headless runs exactly.
#pragma once

#include "engine/render/software/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class CanvasPresenter {
  public:
    /// `renderer` must outlive the presenter.
    explicit CanvasPresenter(SDL_Renderer* renderer);
    ~CanvasPresenter();
    CanvasPresenter(const CanvasPresenter&) = delete;
    CanvasPresenter& operator=(const CanvasPresenter&) = delete;

    /// Uploads the canvas, draws it over the whole output and presents. False (logged once)
    /// when SDL refuses.
    bool present(const Canvas& canvas);

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool reported_ = false;
};

}  // namespace engine
