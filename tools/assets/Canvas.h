// A small RGBA raster with anti-aliased shape filling, for drawing placeholder pictures.
//
// Pixel coordinates have their origin at the top-left corner and y pointing down, like the
// image files. Shapes are signed-distance functions (negative inside); `fill` blends a colour
// over every pixel of a bounding box with a one-pixel soft edge. Colours use straight alpha.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace assetkit {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Pt {
    float x = 0, y = 0;
};

/// Parses "#rrggbb" or "#rrggbbaa"; returns `fallback` for anything else.
Rgba parseColour(std::string_view text, Rgba fallback);
/// k < 1 darkens towards black, k > 1 lightens towards white (k = 2 is white).
Rgba shade(Rgba c, float k);
Rgba withAlpha(Rgba c, float a);
Rgba mix(Rgba a, Rgba b, float t);

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    /// Blends `c` (with its alpha scaled by `coverage`) over pixel (x, y); ignores pixels outside.
    void blend(int x, int y, Rgba c, float coverage);

    /// Fills the pixels of the box whose centre lies inside `sdf` (distance in pixels).
    template <class Sdf>
    void fill(float x0, float y0, float x1, float y1, Rgba c, Sdf sdf) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
        int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                float d = sdf(x + 0.5f, y + 0.5f);
                float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0) blend(x, y, c, cov);
            }
    }

    void flipVertical();
    /// Bytes in R, G, B, A order, row by row from the top.
    std::vector<uint8_t> rgba8() const;

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Signed distances (negative inside), in pixels.
float sdCircle(Pt p, Pt c, float r);
float sdEllipse(Pt p, Pt c, float rx, float ry);
float sdRoundRect(Pt p, float x0, float y0, float x1, float y1, float radius);
float sdPolygon(Pt p, const std::vector<Pt>& poly);
float sdSegment(Pt p, Pt a, Pt b, float halfWidth);

/// Convenience drawing on a canvas, all in pixel coordinates.
class Painter {
  public:
    explicit Painter(Canvas& c) : c_(c) {}
    Canvas& canvas() { return c_; }

    void disc(float cx, float cy, float r, Rgba c);
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void ring(float cx, float cy, float r, float width, Rgba c);
    void ellipseRing(float cx, float cy, float rx, float ry, float width, Rgba c);
    void rect(float x0, float y0, float x1, float y1, Rgba c) { roundRect(x0, y0, x1, y1, 0, c); }
    void roundRect(float x0, float y0, float x1, float y1, float radius, Rgba c);
    void roundRectRing(float x0, float y0, float x1, float y1, float radius, float width, Rgba c);
    void polygon(const std::vector<Pt>& pts, Rgba c);
    void line(Pt a, Pt b, float width, Rgba c);
    /// Ellipse filled with `c` and a darker rim of `rim` pixels.
    void blob(float cx, float cy, float rx, float ry, Rgba c, float rim);
    /// Vertical gradient over a box, `top` to `bottom`.
    void gradient(float x0, float y0, float x1, float y1, Rgba top, Rgba bottom);
    /// Regular star with `points` tips.
    void star(float cx, float cy, float outer, float inner, int points, Rgba c);

  private:
    Canvas& c_;
};

}  // namespace assetkit
