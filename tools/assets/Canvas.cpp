/*
 * Turns shapes into soft-edged pixels on a straight-alpha raster. Painter methods compute a
 * bounding box and a signed-distance function, Canvas::fill evaluates that function at pixel
 * centres, and blend composites the colour by the resulting coverage. Gradients skip the distance
 * step and blend whole pixels directly. Each call paints over what is already there, so callers
 * draw from back to front. The finished raster leaves as rounded 8-bit channels through rgba8.
 */
#include "tools/assets/Canvas.h"

#include <algorithm>
#include <charconv>

namespace assetkit {

Rgba parseColour(std::string_view text, Rgba fallback) {
    if (text.size() != 7 && text.size() != 9) return fallback;
    if (text[0] != '#') return fallback;
    // Alpha starts at 255, so the seven-character form, which never writes v[3], comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // Runs three times for length 7 and four times for length 9, so v is never overrun.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        auto r = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, v[i], 16);
        // from_chars stops at the first character that is not a hex digit and still reports
        // success, so "1g" would read as 1. Comparing the end pointer makes sure both digits were
        // used.
        if (r.ec != std::errc() || r.ptr != text.data() + 3 + i * 2) return fallback;
    }
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

// With a channel of 0.6, k = 0.7 gives 0.42 and k = 1.25 gives 0.6 + 0.4 * 0.25 = 0.7. Values
// above 2 stay white, and alpha is unchanged.
Rgba shade(Rgba c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = std::min(1.0f, k - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Source-over compositing for straight alpha. Red at half coverage over an empty pixel gives sa =
// oa = 0.5 and r = 0.5 / 0.5 = 1, so the edge stays pure red at alpha 0.5 instead of darkening.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& d = at(x, y);
    float sa = c.a * coverage;
    float oa = sa + d.a * (1 - sa);
    // Two fully transparent layers would divide by zero below.
    if (oa <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    // Written last, because the three channels above need the old alpha.
    d.a = oa;
}

// Swaps rows from the outside in; stopping at h_ / 2 avoids swapping back, and an odd middle row
// stays put.
void Canvas::flipVertical() {
    for (int y = 0; y < h_ / 2; ++y)
        for (int x = 0; x < w_; ++x)
            std::swap(at(x, y), at(x, h_ - 1 - y));
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        out[i * 4 + 0] = byte(p.r);
        out[i * 4 + 1] = byte(p.g);
        out[i * 4 + 2] = byte(p.b);
        out[i * 4 + 3] = byte(p.a);
    }
    return out;
}

float sdCircle(Pt p, Pt c, float r) {
    return std::hypot(p.x - c.x, p.y - c.y) - r;
}

// Exact on the axes and approximate elsewhere. With rx = 10, ry = 5 and a point 12 to the right, k
// = 1.2 and the gradient is 0.12, giving 0.2 * 1.2 / 0.12 = 2 pixels outside.
float sdEllipse(Pt p, Pt c, float rx, float ry) {
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    float nx = (p.x - c.x) / rx, ny = (p.y - c.y) / ry;
    float k = std::hypot(nx, ny);
    // At the centre the formula below would yield 0, which means on the edge and would leave a
    // half-covered pixel in the middle.
    if (k < 1e-6f) return -std::min(rx, ry);
    // First-order distance: the normalised radius error scaled by the local radius.
    float gx = nx / rx, gy = ny / ry;
    return (k - 1) * k / std::max(std::hypot(gx, gy), 1e-6f);
}

float sdRoundRect(Pt p, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // A radius above half the shorter side is cut to that half, which gives fully rounded ends.
    radius = std::clamp(radius, 0.0f, std::min(hx, hy));
    // Symmetry folds the point into one quadrant, measured from the centre of the corner arc. For
    // a 10 x 10 box with radius 2, its middle gives q = -3 and a distance of -3 - 2 = -5.
    float qx = std::abs(p.x - cx) - hx + radius, qy = std::abs(p.y - cy) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Takes the distance to the nearest edge and flips the sign by crossing parity, so concave
// outlines such as stars work in either winding. Starting j at the last vertex includes the
// closing edge.
float sdPolygon(Pt p, const std::vector<Pt>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Pt e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
        float len2 = e.x * e.x + e.y * e.y;
        float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.0f, 1.0f) : 0;
        d = std::min(d, std::hypot(w.x - e.x * t, w.y - e.y * t));
        // One comparison includes equality and the other does not, so a vertex level with the
        // point is not counted twice for the two edges that meet there.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return inside ? -d : d;
}

float sdSegment(Pt p, Pt a, Pt b, float halfWidth) {
    Pt ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(ap.x - ab.x * t, ap.y - ab.y * t) - halfWidth;
}

void Painter::disc(float cx, float cy, float r, Rgba c) {
    c_.fill(cx - r, cy - r, cx + r, cy + r, c, [=](float x, float y) {
        return sdCircle({x, y}, {cx, cy}, r);
    });
}

void Painter::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    c_.fill(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        return sdEllipse({x, y}, {cx, cy}, rx, ry);
    });
}

// The band is centred on r: radius 10 and width 4 cover distances 8 to 12.
void Painter::ring(float cx, float cy, float r, float width, Rgba c) {
    float o = r + width / 2;
    c_.fill(cx - o, cy - o, cx + o, cy + o, c, [=](float x, float y) {
        return std::abs(sdCircle({x, y}, {cx, cy}, r)) - width / 2;
    });
}

void Painter::ellipseRing(float cx, float cy, float rx, float ry, float width, Rgba c) {
    c_.fill(cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width, c,
            [=](float x, float y) {
                return std::abs(sdEllipse({x, y}, {cx, cy}, rx, ry)) - width / 2;
            });
}

void Painter::roundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
    c_.fill(x0, y0, x1, y1, c, [=](float x, float y) {
        return sdRoundRect({x, y}, x0, y0, x1, y1, radius);
    });
}

void Painter::roundRectRing(float x0, float y0, float x1, float y1, float radius, float width,
                            Rgba c) {
    c_.fill(x0, y0, x1, y1, c, [=](float x, float y) {
        float d = sdRoundRect({x, y}, x0, y0, x1, y1, radius);
        // Keeps the band inside the rectangle. At width 3, d = -1 gives -1, which is filled, while
        // d = -5 gives 2, which is left empty.
        return std::max(d, -d - width);
    });
}

void Painter::polygon(const std::vector<Pt>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Pt p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    c_.fill(x0, y0, x1, y1, c, [&](float x, float y) { return sdPolygon({x, y}, pts); });
}

void Painter::line(Pt a, Pt b, float width, Rgba c) {
    float h = width / 2;
    c_.fill(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
            std::max(a.y, b.y) + h, c, [=](float x, float y) {
                return sdSegment({x, y}, a, b, h);
            });
}

void Painter::blob(float cx, float cy, float rx, float ry, Rgba c, float rim) {
    // The dark ellipse goes first; the smaller one then covers all but the rim.
    ellipse(cx, cy, rx, ry, shade(c, 0.7f));
    ellipse(cx, cy, std::max(rx - rim, 0.5f), std::max(ry - rim, 0.5f), c);
}

void Painter::gradient(float x0, float y0, float x1, float y1, Rgba top, Rgba bottom) {
    int iy0 = std::max(0, static_cast<int>(y0)), iy1 = std::min(c_.height(), static_cast<int>(y1));
    int ix0 = std::max(0, static_cast<int>(x0)), ix1 = std::min(c_.width(), static_cast<int>(x1));
    for (int y = iy0; y < iy1; ++y) {
        // Dividing by the height minus one lets the last row reach the bottom colour: for y from 0
        // to 5, rows 0 to 4 get t = 0, 0.25, 0.5, 0.75 and 1. Heights up to 1 use the top colour.
        float t = (y1 - y0) > 1 ? (y - y0) / (y1 - y0 - 1) : 0;
        Rgba c = mix(top, bottom, std::clamp(t, 0.0f, 1.0f));
        for (int x = ix0; x < ix1; ++x)
            c_.blend(x, y, c, 1);
    }
}

void Painter::star(float cx, float cy, float outer, float inner, int points, Rgba c) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2) ? inner : outer;
        // Starts at -90 degrees, which is up because y points down. Five points give ten vertices
        // 36 degrees apart, alternating outer and inner.
        float a = static_cast<float>(M_PI) * (i / static_cast<float>(points)) -
                  static_cast<float>(M_PI) / 2;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, c);
}

}  // namespace assetkit
