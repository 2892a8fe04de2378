#include "game/toolkit/PauseTree.h"

#include "engine/scene/Node.h"

namespace {

template <class Fn>
void forSubtree(engine::Node* node, Fn fn) {
    if (!node) return;
    fn(*node);
    // A copy: a listener or action touched on the way must not disturb the walk.
    const auto children = node->getChildren();
    for (const auto& child : children)
        forSubtree(child.get(), fn);
}

}  // namespace

void pauseSubtree(engine::Node* node) {
    forSubtree(node, [](engine::Node& n) { n.pause(); });
}

void resumeSubtree(engine::Node* node) {
    forSubtree(node, [](engine::Node& n) { n.resume(); });
}
