#include "desktop/lib/StretchPresenter.h"

#include <SDL.h>

#include <algorithm>

#include "desktop/lib/CanvasStretch.h"
#include "engine/base/Log.h"
#include "engine/render/software/Canvas.h"
#include "engine/render/software/ParallelFor.h"

namespace desktop {
namespace {

/// More bands than this gain nothing on a picture of a window's size.
constexpr int kMaxBands = 4;

/// The texture format that SDL copies into the window unconverted, when it is one the
/// stretch writes (R G B A or B G R A in memory); else R G B A, which SDL converts.
uint32_t textureFormatFor(SDL_Renderer* renderer, bool& swapRedBlue) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const uint32_t native = window ? SDL_GetWindowPixelFormat(window) : 0;
    switch (native) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:  // X R G B in a word: B G R X in memory
            swapRedBlue = true;
            return native;
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888:
            swapRedBlue = false;
            return native;
        default:
            swapRedBlue = false;
            return SDL_PIXELFORMAT_RGBA32;
    }
}

}  // namespace

StretchPresenter::StretchPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}

StretchPresenter::~StretchPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool StretchPresenter::present(const engine::Canvas& canvas) {
    if (!renderer_ || canvas.width <= 0 || canvas.height <= 0) return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (viewport.w <= 0 || viewport.h <= 0) return false;
    if (!texture_ || width_ != viewport.w || height_ != viewport.h) {
        if (texture_) SDL_DestroyTexture(texture_);
        format_ = textureFormatFor(renderer_, swapRedBlue_);
        texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, viewport.w,
                                     viewport.h);
        width_ = viewport.w;
        height_ = viewport.h;
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool shown = texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0;
    if (shown) {
        const StretchTarget target{static_cast<uint32_t*>(pixels), width_, height_,
                                   pitch / static_cast<int>(sizeof(uint32_t)), swapRedBlue_};
        const int bands = std::clamp(engine::parallelWorkerCount() + 1, 1, kMaxBands);
        bandRows_.resize(static_cast<size_t>(bands));
        const int bandHeight = (height_ + bands - 1) / bands;
        engine::parallelFor(bands, [&](int band) {
            stretchBilinearRows(canvas.pixels.data(), canvas.width, canvas.height, target,
                                band * bandHeight, (band + 1) * bandHeight,
                                bandRows_[static_cast<size_t>(band)]);
        });
        SDL_UnlockTexture(texture_);
        shown = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
    }
    if (!shown) {
        if (!reported_) engine::logError("render", "cannot show the frame: %s", SDL_GetError());
        reported_ = true;
        return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace desktop
