// DrawNode: lines, polygons, circles and dots drawn by code (debug overlays, simple shapes).
//
//   auto d = DrawNode::create();
//   d->drawSolidRect({0, 0}, {100, 20}, Color4F(0, 0, 0, 0.5f));
//   d->drawLine({0, 0}, {100, 100}, Color4F(1, 0, 0, 1));
//   d->clear();                       // forgets everything drawn so far
//
// Shapes are kept in the node's own space and follow its transform; filled shapes scale with
// it, line widths are in window units and do not. Colours are straight-alpha and multiplied by
// the node's displayed opacity. Filled polygons must be convex (they are drawn as a fan).
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
  public:
    static Ptr<DrawNode> create();

    /// A filled disc.
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width = 1);
    /// A filled band of half-width `radius` between two points.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// An outline through the points; `closed` joins the last to the first.
    void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color,
                  float width = 1);
    /// A convex polygon filled with `fill` and outlined (width > 0) in `border`.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
        drawPolygon(points, color, 0, color);
    }
    /// A circle outline of `segments` pieces, starting at `angle` (radians, counter-clockwise
    /// from +x); optionally with a line from the centre to the start.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                    bool lineToCenter, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
    /// Forgets everything drawn.
    void clear();

    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    struct Fill {
        std::vector<Vec2> points;  // convex, node space
        Color4F color;
    };
    struct Line {
        Vec2 from, to;
        Color4F color;
        float width;
    };
    std::vector<Fill> fills_;
    std::vector<Line> lines_;
};

}  // namespace engine
