/*
 * Sets up a node with the window's size, read once in init.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<Layer> Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    // nodeToParent() then adds the anchor back, cancelling its shift at scale 1.
    setAnchorIgnoredForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace engine
