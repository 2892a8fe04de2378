#include "desktop/lib/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace desktop {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

/// GL_RENDERER names of the rasterizers that run on the CPU (matched anywhere, any case).
constexpr std::string_view kSoftwareGl[] = {
    "llvmpipe",
    "softpipe",
    "swrast",
    "software rasterizer",
    "swr",
    "lavapipe",
    "gdi generic",
    "apple software renderer",
    "microsoft basic render",
};

bool wantsSoftware() {
    const char* wanted = SDL_getenv("FLORIMO_RENDERER");
    return wanted && std::string_view(wanted) == "software";
}

bool driverAskedByName() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint && *hint;
}

/// What the GL behind an SDL renderer says it is ("" for a renderer that is not GL).
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string_view name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
    // The renderer's context is current on this thread once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

/// Left to itself SDL would give the window's memory a GL texture behind it: the GL this is
/// meant to do without. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
void keepWindowMemoryPlain() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

/// The window's own memory, for drawing without any renderer.
bool haveWindowMemory(SDL_Window* window) {
    keepWindowMemoryPlain();
    return SDL_GetWindowSurface(window) != nullptr;
}

/// SDL's software renderer, drawing into the window's own memory.
SDL_Renderer* makeSoftwareRenderer(SDL_Window* window) {
    keepWindowMemoryPlain();
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name &&
            std::string_view(info.name) == "software")
            return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
    }
    return nullptr;
}

SDL_Renderer* makeAcceleratedRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

/// The window's memory, else SDL's software renderer, else any renderer.
WindowDrawing withoutGpu(SDL_Window* window) {
    if (haveWindowMemory(window)) return {nullptr, true};
    if (SDL_Renderer* renderer = makeSoftwareRenderer(window)) return {renderer, false};
    return {makeAcceleratedRenderer(window), false};
}

}  // namespace

bool isSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view name : kSoftwareGl) {
        const size_t at = lower.find(name);
        if (at == std::string::npos) continue;
        // A short name counts as a word of its own only ("swr", not "swrdriver" in a name).
        const size_t end = at + name.size();
        const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(lower[at - 1]));
        const bool wordEnd =
            end == lower.size() || !std::isalnum(static_cast<unsigned char>(lower[end]));
        if (wordStart && wordEnd) return true;
    }
    return false;
}

bool mayHaveGpu() {
#ifdef __linux__
    // Where a GPU's GL driver finds its device on Linux: a render node (renderD128...) under
    // /dev/dri, or NVIDIA's own node. A /dev/dri with only display nodes (card0: a virtual
    // machine's screen, the firmware's frame buffer) draws no GL; Mesa would use llvmpipe there.
    constexpr const char* kRenderNodeFolder = "/dev/dri";
    constexpr std::string_view kRenderNodePrefix = "renderD";
    constexpr const char* kNvidiaNode = "/dev/nvidia0";
    namespace fs = std::filesystem;
    std::error_code ec;  // a node that cannot be looked at may still be there
    if (fs::exists(kNvidiaNode, ec) || ec) return true;
    if (!fs::exists(kRenderNodeFolder, ec)) return ec.operator bool();
    fs::directory_iterator it(kRenderNodeFolder, ec);
    if (ec) return true;
    for (const fs::directory_entry& entry : it)
        if (entry.path().filename().string().starts_with(kRenderNodePrefix)) return true;
    return false;
#else
    return true;
#endif
}

WindowDrawing makeWindowDrawing(SDL_Window* window) {
    if (driverAskedByName()) return {makeAcceleratedRenderer(window), false};
    if (wantsSoftware() || !mayHaveGpu()) return withoutGpu(window);
    SDL_Renderer* renderer = makeAcceleratedRenderer(window);
    if (renderer && isSoftwareGl(glRendererOf(renderer))) {
        SDL_DestroyRenderer(renderer);
        return withoutGpu(window);
    }
    return {renderer, false};
}

}  // namespace desktop
