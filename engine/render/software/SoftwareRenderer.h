// SoftwareRenderer: draws a frame's commands into an in-memory canvas with the rasterizer.
//
// This is the renderer of headless runs, tests and render targets, and the default one of the
// desktop window (which shows the canvas with a CanvasPresenter): its pixels are the same on
// every machine. The canvas covers the design surface (by default as many units as it has
// pixels; setDesignSize stretches another design size over it), origin bottom-left, y up, so
// world point (x, y) lands on canvas pixel (x * sx, (designH - y) * sy) counted from the top.
//
// Use: beginFrame() clears the canvas and the queue, nodes submit while visited, endFrame()
// (or flush(), which keeps the frame open) draws what was submitted. Work that cannot show is
// skipped: the clear waits for the first drawing, and a canvas row that later draws cover
// wholly with pixels of their own (an opaque picture, a copied rectangle) is neither cleared
// nor drawn by anything before them. Textures are read
// straight from their pixels each frame, so a texture whose pixels change shows the change at
// once and nothing is ever uploaded.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/software/Canvas.h"
#include "engine/render/software/Rasterizer.h"
#include "engine/render/software/TextureRows.h"

namespace engine {

class SoftwareRenderer : public RenderQueue {
  public:
    /// A canvas of width x height pixels (at least 1 x 1).
    SoftwareRenderer(int width, int height);

    /// The world size the canvas shows (default: its pixel size).
    void setDesignSize(const Size& size);
    const Size& getDesignSize() const { return designSize_; }
    /// The colour beginFrame() fills the canvas with (opaque black by default).
    void setClearColor(const Color4B& c) { clearColor_ = c; }
    const Color4B& getClearColor() const { return clearColor_; }

    void beginFrame() override;
    void endFrame() override;
    /// Draws the queued commands now and empties the queue: prepare() then drawPrepared().
    void flush();
    /// The two halves of flush(), for a profiler that times them apart: prepare() turns the
    /// queued commands into canvas-space triangles, drawPrepared() draws those and empties the
    /// queue.
    void prepare();
    void drawPrepared();
    /// Whether large canvases are drawn in bands on several threads (on by default; the
    /// pixels are the same either way).
    void setParallel(bool on) { parallel_ = on; }
    /// Fills the canvas with one colour (does not touch the queue).
    void clearCanvas(const Color4B& c) {
        clearPending_ = false;
        canvas_.fill(c);
    }

    const Canvas& canvas() const {
        settleClear();
        return canvas_;
    }
    Canvas& canvas() {
        settleClear();
        return canvas_;
    }
    /// A copy of the canvas as RGBA bytes, top row first.
    Image capture() const;
    /// Saves the canvas as a PNG (colour divided by alpha, as PNG stores it). Logs and
    /// returns false on failure.
    bool savePng(const std::string& path) const;

  private:
    struct Draw {
        RasterTexture texture;
        bool textured = false;
        BlendFunc blend;
        ColorMask mask;
        uint32_t firstTriangle = 0, triangleCount = 0;
    };
    struct Triangle {
        uint32_t v[3];
        uint32_t draw;
        float minY, maxY;
    };

    // A clear asked for by beginFrame and not yet done (drawPrepared does it row by row).
    void settleClear() const {
        if (!clearPending_) return;
        clearPending_ = false;
        canvas_.fill(pendingClear_);
    }
    // For every canvas row, the first triangle whose pixels can show there (later draws cover
    // the row wholly from it on), or -1 where nothing covers the row.
    void findCoveredRows();
    struct Cover {
        double x0, y0, x1, y1;         // the rectangle
        double vTop = 0, vPerRow = 0;  // texel rows down it, where only some rows cover
    };
    bool coversRows(const Draw& d, Cover& cover) const;
    bool rowCovers(const Draw& d, const Cover& cover, int row) const;

    mutable Canvas canvas_;
    mutable bool clearPending_ = false;
    Color4B pendingClear_;
    std::vector<int> firstShown_;
    // For every row, the stretch later covering draws set, and the first triangle of the
    // earliest of them (triangles before it leave the stretch alone).
    std::vector<int> coverFrom_, coverTo_, coverBefore_;
    TextureRows textureRows_;
    Size designSize_;
    Color4B clearColor_{0, 0, 0, 255};
    bool parallel_ = true;
    std::vector<Draw> draws_;
    std::vector<RasterVertex> rasterVertices_;
    std::vector<Triangle> triangles_;
};

}  // namespace engine
