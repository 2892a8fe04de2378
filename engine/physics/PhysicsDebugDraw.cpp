/*
 * Draws a Box2D world into a DrawNode. redraw registers this object with the world and asks it to
 * draw; Box2D then calls the Draw methods back with shapes in metres, and these multiply by ptm_
 * and pass the result to the node. Drawing needs a non-null node, though clear accepts a null one.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <vector>

#include "engine/media/DrawNode.h"

namespace engine {

namespace {

// Box2D's own alpha is dropped; the caller picks 1 for lines or 0.5 for fills.
Color4F colourOf(const b2Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(DrawNode* node, float pointsPerMetre)
    : node_(node), ptm_(pointsPerMetre) {
    SetFlags(e_shapeBit | e_jointBit | e_aabbBit | e_pairBit | e_centerOfMassBit);
}

// Clearing comes first because the node keeps earlier drawing, and frames would pile up. The world
// keeps the pointer set here, so this object must outlive any later DebugDraw call on it.
void PhysicsDebugDraw::redraw(b2World& world) {
    clear();
    world.SetDebugDraw(this);
    world.DebugDraw();
}

void PhysicsDebugDraw::clear() {
    if (node_) node_->clear();
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    std::vector<Vec2> points;
    for (int32 i = 0; i < count; ++i)
        points.push_back({vertices[i].x * ptm_, vertices[i].y * ptm_});
    node_->drawPoly(points, true, colourOf(color, 1));
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    std::vector<Vec2> points;
    for (int32 i = 0; i < count; ++i)
        points.push_back({vertices[i].x * ptm_, vertices[i].y * ptm_});
    node_->drawPolygon(points, colourOf(color, 0.5f), 1, colourOf(color, 1));
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    node_->drawCircle({center.x * ptm_, center.y * ptm_}, radius * ptm_, 0, 24, false,
                      colourOf(color, 1));
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
    const Vec2 c{center.x * ptm_, center.y * ptm_};
    node_->drawSolidCircle(c, radius * ptm_, 24, colourOf(color, 0.5f));
    // `axis` is a unit vector, so this line runs from the centre to the rim and shows the body's
    // rotation. A radius of 0.5 at 32 points per metre gives 16 points.
    node_->drawLine(c, c + Vec2(axis.x, axis.y) * (radius * ptm_), colourOf(color, 1));
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    node_->drawLine({p1.x * ptm_, p1.y * ptm_}, {p2.x * ptm_, p2.y * ptm_}, colourOf(color, 1));
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    // Axis length in metres: at 32 points per metre, 12.8 points. The x axis is red and the y axis
    // green.
    constexpr float kAxis = 0.4f;
    const b2Vec2 p = xf.p;
    const b2Vec2 x = p + kAxis * xf.q.GetXAxis();
    const b2Vec2 y = p + kAxis * xf.q.GetYAxis();
    node_->drawLine({p.x * ptm_, p.y * ptm_}, {x.x * ptm_, x.y * ptm_}, {1, 0, 0, 1});
    node_->drawLine({p.x * ptm_, p.y * ptm_}, {y.x * ptm_, y.y * ptm_}, {0, 1, 0, 1});
}

// Only the position is scaled, since `size` is a screen size and not metres.
void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    node_->drawDot({p.x * ptm_, p.y * ptm_}, size / 2, colourOf(color, 1));
}

}  // namespace engine
