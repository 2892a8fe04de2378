// The engine's render target: the software rasterizer drawing into an in-memory canvas.
#include <algorithm>

#include "engine/render/RenderTarget.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace engine {
namespace {

// Drawing accumulates: nothing in this class calls beginFrame, so a flush draws over what the
// canvas already holds. The reading methods do not flush, so commands still queued are missing
// from their result.
class SoftwareRenderTarget final : public RenderTarget {
  public:
    // A fresh canvas is transparent black already.
    SoftwareRenderTarget(int width, int height) : renderer_(width, height) {}

    Renderer& renderer() override { return renderer_; }
    void discardPending() override { renderer_.clearQueue(); }
    void flush() override { renderer_.flush(); }
    // Leaves the queue alone: commands submitted before the fill but not yet flushed are drawn on
    // top of it by the next flush.
    void fill(const Color4B& premultiplied) override { renderer_.clearCanvas(premultiplied); }
    void setChannelMask(const ColorMask& mask) override { renderer_.setChannelMask(mask); }

    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const override {
        // Zeroed up front, so the parts of the rectangle outside the canvas, skipped below, come
        // back transparent black.
        std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        const Canvas& c = renderer_.canvas();
        for (int row = 0; row < height; ++row) {
            const int ty = y + row;  // target row, counted from the bottom
            if (ty < 0 || ty >= c.height) continue;
            // Canvas rows count from the top: with a height of 100, target row 0 is canvas row 99.
            // The output therefore starts with the lowest row asked for.
            const uint32_t* src = c.row(c.height - 1 - ty);
            for (int col = 0; col < width; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= c.width) continue;
                const Color4B p = unpackRGBA(src[tx]);
                uint8_t* d = &out[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                                   static_cast<size_t>(col)) *
                                  4];
                d[0] = p.r;
                d[1] = p.g;
                d[2] = p.b;
                d[3] = p.a;
            }
        }
        return out;
    }
    // Top row first, the opposite of readPixels.
    std::vector<uint8_t> bytes() const override { return renderer_.canvas().toBytes(); }
    bool savePng(const std::string& path) const override { return renderer_.savePng(path); }

  private:
    SoftwareRenderer renderer_;
};

}  // namespace

std::unique_ptr<RenderTarget> makeRenderTarget(int width, int height) {
    // A zero or negative size becomes one pixel.
    return std::make_unique<SoftwareRenderTarget>(std::max(1, width), std::max(1, height));
}

}  // namespace engine
