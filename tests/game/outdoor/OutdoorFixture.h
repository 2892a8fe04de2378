// What the outdoor scenes' tests share: the wide layout of launch, a scene on stage, taps on
// nodes where they show on screen, and the effects a child heard.
#pragma once

#include <string>

#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/scene/Node.h"
#include "game/app/SceneRegistry.h"
#include "support/SceneFixture.h"
#include "support/Touches.h"

namespace testing_support {

class OutdoorFixture : public SceneFixture {
  public:
    /// Where the middle of `node`'s box shows on screen.
    static engine::Vec2 onScreen(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 mid{box.getMidX(), box.getMidY()};
        return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
    }
    /// A point of the layer, where it shows on screen.
    static engine::Vec2 onScreen(const engine::Node* layer, engine::Vec2 local) {
        return layer->convertToWorldSpace(local);
    }
    /// A tap at a screen point, then one frame.
    void tapAt(engine::Vec2 p) {
        tap(p.x, p.y);
        frames(1);
    }
    void tapOn(const engine::Node* node) { tapAt(onScreen(node)); }

    int plays(const char* file) { return static_cast<int>(audio().effectPlays(file).size()); }
};

}  // namespace testing_support
