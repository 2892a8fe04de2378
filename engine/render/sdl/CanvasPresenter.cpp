/*
 * Each present() call checks the canvas, uploads its pixels, draws them and only then shows the
 * result; when a step before SDL_RenderPresent fails it returns false and the window keeps its
 * last picture. The texture is kept between calls and made anew only when the canvas size changes.
 */
#include "engine/render/sdl/CanvasPresenter.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"

namespace engine {

CanvasPresenter::CanvasPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}

CanvasPresenter::~CanvasPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool CanvasPresenter::present(const Canvas& canvas) {
    if (!renderer_ || canvas.width <= 0 || canvas.height <= 0) return false;
    if (!texture_ || width_ != canvas.width || height_ != canvas.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     canvas.width, canvas.height);
        width_ = canvas.width;
        height_ = canvas.height;
        if (texture_) {
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        }
    }
    // The checks run in order and stop at the first failure. A row is width * 4 bytes, so a canvas
    // 1024 wide has a pitch of 4096.
    if (!texture_ ||
        SDL_UpdateTexture(texture_, nullptr, canvas.pixels.data(), canvas.width * 4) != 0 ||
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        if (!reported_) logError("render", "cannot show the frame: %s", SDL_GetError());
        reported_ = true;
        return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace engine
