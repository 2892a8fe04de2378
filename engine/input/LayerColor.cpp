/*
 * Fills a rectangle with one colour by handing two triangles to the renderer. The creation colour
 * is split into the node's colour and opacity, and drawing combines the values found in the visit
 * state with the node's world transform.
 */
#include "engine/input/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/NodeContext.h"

namespace engine {

Ptr<LayerColor> LayerColor::create(const Color4B& color) {
    Size s = NodeContext::get().getWinSize();
    return create(color, s.width, s.height);
}

Ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the window size and would overwrite the given one.
    setContentSize({width, height});
    return true;
}

// A solid quad over the content box, in the displayed colour and opacity.
void LayerColor::draw(Renderer& renderer, const VisitState& self) {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const Color4B c = Color4F(self.color.r, self.color.g, self.color.b, self.opacity).toColor4B();
    const AffineTransform& m = self.world;
    const Vertex v[4] = {{m.apply({0, 0}), {}, c},
                         {m.apply({s.width, 0}), {}, c},
                         {m.apply({0, s.height}), {}, c},
                         {m.apply({s.width, s.height}), {}, c}};
    // Corners run bottom-left, bottom-right, top-left, top-right, so triangles 0-1-2 and 2-1-3
    // share the diagonal 1-2 and wind the same way.
    static constexpr uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.addTriangles(nullptr, v, idx, BlendFunc::alphaNonPremultiplied(), ColorMask{},
                          getGlobalZOrder());
}

}  // namespace engine
