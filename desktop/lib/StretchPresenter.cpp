#include "desktop/lib/StretchPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "desktop/lib/CanvasStretch.h"
#include "engine/base/Log.h"
#include "engine/render/software/Canvas.h"
#include "engine/render/software/ParallelFor.h"

namespace desktop {
namespace {

/// More bands than this gain nothing on a picture of a window's size.
constexpr int kMaxBands = 4;

/// How the canvas's R G B A words go into a window of `format`: as they are, with red and blue
/// swapped (B G R A in memory), or not at all (SDL converts them).
enum class Layout { Same, Swapped, Other };

Layout layoutOf(uint32_t format) {
    switch (format) {
        case SDL_PIXELFORMAT_ABGR8888:  // R G B A in memory
        case SDL_PIXELFORMAT_BGR888:
            return Layout::Same;
        case SDL_PIXELFORMAT_ARGB8888:  // B G R A in memory
        case SDL_PIXELFORMAT_RGB888:
            return Layout::Swapped;
        default:
            return Layout::Other;
    }
}

void stretchInBands(const engine::Canvas& canvas, const StretchTarget& target,
                    std::vector<std::vector<uint32_t>>& bandRows) {
    const int bands = std::clamp(engine::parallelWorkerCount() + 1, 1, kMaxBands);
    bandRows.resize(static_cast<size_t>(bands));
    const int bandHeight = (target.height + bands - 1) / bands;
    engine::parallelFor(bands, [&](int band) {
        stretchBilinearRows(canvas.pixels.data(), canvas.width, canvas.height, target,
                            band * bandHeight, (band + 1) * bandHeight,
                            bandRows[static_cast<size_t>(band)]);
    });
}

/// Fills what `area` leaves of the surface black.
void fillBars(SDL_Surface* surface, const SDL_Rect& area) {
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {
        {0, 0, surface->w, area.y},
        {0, area.y + area.h, surface->w, surface->h - area.y - area.h},
        {0, area.y, area.x, area.h},
        {area.x + area.w, area.y, surface->w - area.x - area.w, area.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

}  // namespace

StretchPresenter::StretchPresenter(SDL_Window* window) : window_(window) {
    // A new window's memory is only reserved: the first frame would wait while the system
    // finds every page of it. Nothing uses it, and SDL neither moves nor frees it, until the
    // window's loop starts (which waits for this thread), so it may be written here meanwhile
    // (black, as the window starts).
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface)) return;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    warming_ = std::thread([pixels, bytes] { std::memset(pixels, 0, bytes); });
}

StretchPresenter::~StretchPresenter() {
    waitUntilReady();
}

void StretchPresenter::waitUntilReady() {
    if (warming_.joinable()) warming_.join();
}

bool StretchPresenter::fail() {
    if (!reported_) engine::logError("render", "cannot show the frame: %s", SDL_GetError());
    reported_ = true;
    return false;
}

bool StretchPresenter::present(const engine::Canvas& canvas, const SDL_Rect* area) {
    waitUntilReady();
    if (!window_ || canvas.width <= 0 || canvas.height <= 0) return false;
    // The surface is made again by SDL after the window's size changed.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return fail();
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect picture = whole;
    if (area && !SDL_IntersectRect(area, &whole, &picture)) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return fail();
    if (picture.x != 0 || picture.y != 0 || picture.w != whole.w || picture.h != whole.h)
        fillBars(surface, picture);
    const uint32_t format = surface->format->format;
    const Layout layout = layoutOf(format);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    bool shown = true;
    if (layout != Layout::Other) {
        uint8_t* corner = pixels + static_cast<size_t>(picture.y) * surface->pitch +
                          static_cast<size_t>(picture.x) * sizeof(uint32_t);
        stretchInBands(
            canvas,
            {reinterpret_cast<uint32_t*>(corner), picture.w, picture.h,
             surface->pitch / static_cast<int>(sizeof(uint32_t)), layout == Layout::Swapped},
            bandRows_);
    } else {
        // A window of another format (16-bit colour...): SDL converts the stretched picture.
        converted_.resize(static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h));
        stretchInBands(canvas, {converted_.data(), picture.w, picture.h, picture.w, false},
                       bandRows_);
        uint8_t* corner = pixels + static_cast<size_t>(picture.y) * surface->pitch +
                          static_cast<size_t>(picture.x) * surface->format->BytesPerPixel;
        shown = SDL_ConvertPixels(picture.w, picture.h, SDL_PIXELFORMAT_RGBA32, converted_.data(),
                                  picture.w * 4, format, corner, surface->pitch) == 0;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!shown || SDL_UpdateWindowSurface(window_) != 0) return fail();
    return true;
}

}  // namespace desktop
