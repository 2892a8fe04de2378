#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<LayerColor> LayerColor::create(const Color4B& color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

Ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

// Drawn by the render module (a solid quad of the content size).
void LayerColor::draw(Renderer&, const VisitState&) {}

}  // namespace engine
