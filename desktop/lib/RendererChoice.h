// RendererChoice: which SDL render driver a desktop window draws with.
//
// A machine with a GPU draws through SDL's accelerated renderer. A machine without one would
// get an "accelerated" renderer all the same, OpenGL drawn on the CPU by Mesa's llvmpipe (or
// another software GL): it takes most of the launch to start (its compiler and threads), keeps
// a second copy of every texture the game uploads, and draws on the same processor the game's
// own rasterizer uses. There the window draws with the software rasterizer instead (the pixels
// of a headless run) and puts them straight into the window's memory, without any GL (where
// SDL has no such memory for a window, through SDL's software renderer, else as before).
//
// A GPU is looked for first where that costs nothing (a Linux machine without a render node
// for one has none); elsewhere the accelerated renderer is made and, when the GL it got draws
// in software, put away again. SDL_RENDER_DRIVER (SDL's own hint) picks the driver by name and
// is obeyed as it is; FLORIMO_RENDERER=software asks for the software rasterizer anywhere.
#pragma once

#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace desktop {

/// Whether a GL_RENDERER string names a rasterizer that runs on the CPU.
bool isSoftwareGl(std::string_view glRenderer);

/// Whether this machine may have a GPU: false only when it surely has none.
bool mayHaveGpu();

/// How a desktop window draws: through an SDL renderer, or (no GPU) with the software
/// rasterizer straight into the window's memory, without any SDL renderer.
struct WindowDrawing {
    SDL_Renderer* renderer = nullptr;  ///< the window's renderer, when it has one
    bool windowMemory = false;         ///< no renderer: the rasterizer draws into the window
    bool ok() const { return renderer || windowMemory; }
};

/// Chooses and makes the window's drawing (see above); !ok() with SDL's error when neither
/// the window's memory nor any renderer can be had.
WindowDrawing makeWindowDrawing(SDL_Window* window);

}  // namespace desktop
