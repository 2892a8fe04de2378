// RendererChoice: which SDL render driver a desktop window draws with.
//
// A machine with a GPU draws through SDL's accelerated renderer. A machine without one would
// get an "accelerated" renderer all the same, OpenGL drawn on the CPU by Mesa's llvmpipe (or
// another software GL): it takes most of the launch to start (its compiler and threads), keeps
// a second copy of every texture the game uploads, and draws on the same processor the game's
// own rasterizer uses. There the window draws with the software rasterizer instead (the pixels
// of a headless run) and shows them through SDL's software renderer, which puts the frame
// straight into the window's memory without any GL.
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

/// The renderer for a desktop window (see above); null with SDL's error when none can be made.
SDL_Renderer* makeWindowRenderer(SDL_Window* window);

}  // namespace desktop
