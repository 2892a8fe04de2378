// LayerColor: a layer (or a rectangle of the given size) filled with one colour; its opacity
// is the colour's alpha.
#pragma once

#include "engine/input/Layer.h"

namespace engine {

/// A layer filled with one colour.
class LayerColor : public Layer {
  public:
    static Ptr<LayerColor> create(const Color4B& color);
    static Ptr<LayerColor> create(const Color4B& color, float width, float height);
    using Layer::init;
    bool init(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const VisitState& self) override;
};

}  // namespace engine
