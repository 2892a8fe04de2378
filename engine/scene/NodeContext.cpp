/*
 * Keeps one unowned, program-wide context pointer, and maps points between the frame (y down) and
 * design space (y up).
 */
#include "engine/scene/NodeContext.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {
NodeContext* g_context = nullptr;
}  // namespace

NodeContext* NodeContext::current() {
    return g_context;
}

NodeContext& NodeContext::get() {
    if (!g_context) {
        // A programming error, not bad input: there is nothing sensible to go on with.
        logError("engine",
                 "a node was used with no engine context alive (make an "
                 "engine::EngineContext first)");
        std::abort();
    }
    return *g_context;
}

void NodeContext::setCurrent(NodeContext* context) {
    g_context = context;
}

// Scales, then flips y: with a 1024 x 768 design on a 2048 x 1536 frame, (200, 100) gives (100,
// 718).
Vec2 NodeContext::convertToGL(const Vec2& p) const {
    const float sx = winSize_.width / frameSize_.width;
    const float sy = winSize_.height / frameSize_.height;
    return {p.x * sx, winSize_.height - p.y * sy};
}

// Flips y before scaling, while it is still in design units; neither design side may be zero.
Vec2 NodeContext::convertToUI(const Vec2& p) const {
    const float sx = frameSize_.width / winSize_.width;
    const float sy = frameSize_.height / winSize_.height;
    return {p.x * sx, (winSize_.height - p.y) * sy};
}

}  // namespace engine
