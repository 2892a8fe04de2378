#include "engine/render/sdl/SdlVideo.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"

namespace engine {

bool initHeadlessVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Only when nobody chose: a developer may run the headless tests on a real display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("render", "SDL video could not start: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
