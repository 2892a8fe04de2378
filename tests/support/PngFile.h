// PNG files made in memory, for tests and benchmarks that need an image asset.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Color.h"

namespace testing_support {

/// The bytes of a PNG file of `w` x `h` pixels, all of one RGBA colour.
inline std::vector<uint8_t> pngFile(int w, int h, engine::Color4B color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, &color, 4);
    std::vector<uint8_t> out(4096 + size_t(w) * size_t(h) * 8);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace testing_support
