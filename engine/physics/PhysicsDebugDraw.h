// The physics world's debug view drawn into a DrawNode: shapes, joints, bounding boxes, broad-
// phase pairs and centres of mass, at `pointsPerMetre`.
//
//   auto overlay = engine::DrawNode::create();   // a child of the scene, above everything
//   engine::PhysicsDebugDraw debug(overlay.get(), 32);
//   world.SetDebugDraw(&debug);
//   // each frame, when the overlay is on:
//   debug.redraw(world);
#pragma once

#include <box2d/box2d.h>

namespace engine {

class DrawNode;

class PhysicsDebugDraw : public b2Draw {
  public:
    /// `node` is not owned and must outlive this object's drawing.
    PhysicsDebugDraw(DrawNode* node, float pointsPerMetre);

    /// Clears the node and draws the world afresh.
    void redraw(b2World& world);
    /// Forgets what was drawn.
    void clear();

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  private:
    DrawNode* node_;
    float ptm_;
};

}  // namespace engine
