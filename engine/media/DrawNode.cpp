/*
 * Records shapes as fills and line pieces in node space and replays both lists on each draw. The
 * drawing methods only append, reducing circles, bands and rectangles to points, and shapes stay
 * until clear(). draw() applies the node's world transform, colour and opacity of that moment, so
 * moving or tinting the node needs no new shapes. Fills go to the renderer before lines, whatever
 * the order in which they were recorded.
 */
#include "engine/media/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// The first point is not repeated at the end: 4 segments at angle 0 give right, top, left and
// bottom. The clamp guarantees at least 3 points, which drawCircle() relies on when it takes the
// front one.
std::vector<Vec2> circlePoints(const Vec2& c, float radius, float angle, unsigned segments) {
    segments = std::clamp(segments, 3u, 4096u);
    std::vector<Vec2> pts;
    pts.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return pts;
}
}  // namespace

Ptr<DrawNode> DrawNode::create() {
    return createWithInit<DrawNode>();
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    // Two segments per unit of radius, within limits: radius 10 gives 20, radius 3 is raised to 12
    // and radius 200 is held at 256.
    const unsigned segments = std::clamp(static_cast<unsigned>(std::abs(radius) * 2.0f), 12u, 256u);
    fills_.push_back({circlePoints(center, radius, 0, segments), color});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width) {
    lines_.push_back({from, to, color, width});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Vec2 dir = (to - from).normalized();
    // The direction turned a quarter left, scaled to the radius: from (0, 0) to (10, 0) with
    // radius 2 it is (0, 2), so the band spans y -2 to 2.
    const Vec2 side{-dir.y * radius, dir.x * radius};
    fills_.push_back({{from - side, to - side, to + side, from + side}, color});
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    drawPoly({o, {d.x, o.y}, d, {o.x, d.y}}, true, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    fills_.push_back({{o, {d.x, o.y}, d, {o.x, d.y}}, color});
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color,
                        float width) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines_.push_back({points[i], points[i + 1], color, width});
    // With two points the closing line would only repeat the first one.
    if (closed && points.size() > 2)
        lines_.push_back({points.back(), points.front(), color, width});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (points.size() >= 3) fills_.push_back({points, fill});
    if (borderWidth > 0) drawPoly(points, true, border, borderWidth);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool lineToCenter, const Color4F& color) {
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments);
    drawPoly(pts, true, color);
    if (lineToCenter) lines_.push_back({center, pts.front(), color, 1});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, unsigned segments,
                               const Color4F& color) {
    fills_.push_back({circlePoints(center, radius, 0, segments), color});
}

void DrawNode::clear() {
    fills_.clear();
    lines_.clear();
}

void DrawNode::draw(Renderer& renderer, const VisitState& self) {
    const AffineTransform& m = self.world;
    auto tint = [&](const Color4F& c) {
        return Color4F(c.r * self.color.r, c.g * self.color.g, c.b * self.color.b,
                       c.a * self.opacity);
    };
    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    for (const Fill& f : fills_) {
        // Indices are 16 bits wide, which caps the point count; fewer than 3 points make no
        // triangle.
        if (f.points.size() < 3 || f.points.size() > 65535) continue;
        const Color4B c = tint(f.color).toColor4B();
        verts.clear();
        idx.clear();
        for (const Vec2& p : f.points)
            verts.push_back({m.apply(p), {}, c});
        // Fan around point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (size_t i = 1; i + 1 < f.points.size(); ++i)
            for (size_t k : {size_t(0), i, i + 1})
                idx.push_back(static_cast<uint16_t>(k));
        renderer.addTriangles(nullptr, verts, idx, BlendFunc::alphaNonPremultiplied(), ColorMask{},
                              getGlobalZOrder());
    }
    for (const Line& l : lines_) {
        const Vec2 pts[2] = {m.apply(l.from), m.apply(l.to)};
        renderer.addLines(pts, tint(l.color), l.width, getGlobalZOrder());
    }
}

}  // namespace engine
