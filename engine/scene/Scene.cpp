/*
 * Sizes a scene to the design window in init, which aborts the program when no NodeContext is
 * current.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/NodeContext.h"

namespace engine {

Ptr<Scene> Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorIgnoredForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeContext::get().getWinSize());
    return true;
}

}  // namespace engine
