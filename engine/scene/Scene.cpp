#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<Scene> Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorIgnoredForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace engine
