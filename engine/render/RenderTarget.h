// RenderTarget: a renderer that draws into pixels the engine can read back (render textures).
//
// Nodes draw into renderer() as they would into a frame; what they submit lands in the pixels
// at flush(). The pixels cover width x height, one unit per pixel, origin bottom-left, and hold
// colours premultiplied by alpha (alpha blending into a transparent target leaves them so).
// makeRenderTarget() gives the engine's implementation, the software rasterizer's, whose
// pixels are the same on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class RenderTarget {
  public:
    virtual ~RenderTarget() = default;

    /// What nodes are visited with.
    virtual Renderer& renderer() = 0;
    /// Drops what was submitted and not drawn yet.
    virtual void discardPending() = 0;
    /// Draws what was submitted into the pixels.
    virtual void flush() = 0;
    /// Fills every pixel with `premultiplied` (does not touch what is pending).
    virtual void fill(const Color4B& premultiplied) = 0;
    /// Channels that later draws may write.
    virtual void setChannelMask(const ColorMask& mask) = 0;

    /// The pixels of a rectangle as R G B A bytes, the bottom row first (byte 0 is pixel
    /// (x, y)); parts outside read as transparent black. What is pending is not drawn first.
    virtual std::vector<uint8_t> readPixels(int x, int y, int width, int height) const = 0;
    /// Every pixel as R G B A bytes, the top row first (a texture's layout).
    virtual std::vector<uint8_t> bytes() const = 0;
    /// Saves the pixels as a PNG (colour divided by alpha, as PNG stores it). Logs and returns
    /// false on failure.
    virtual bool savePng(const std::string& path) const = 0;
};

/// A target of width x height pixels (at least 1 x 1), transparent black.
std::unique_ptr<RenderTarget> makeRenderTarget(int width, int height);

}  // namespace engine
