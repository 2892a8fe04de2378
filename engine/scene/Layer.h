// Layer: a full-window node that scenes build on. Its content size is the window and its
// anchor (0.5, 0.5), but its position stays at the parent's origin, so scaling a layer
// shrinks it about the centre of the screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
  public:
    static Ptr<LayerColor> create(const Color4B& color);
    static Ptr<LayerColor> create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const VisitState& self) override;
};

}  // namespace engine
