/*
 * Fades through a colour by running one action on the transition itself. onEnter hides the
 * incoming scene, adds a transparent layer and starts the action, which then sets the layer's
 * opacity each frame, swaps the scenes once at the midpoint and calls finish() at the end.
 */
#include "engine/core/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/input/LayerColor.h"

namespace engine {
namespace {

// Runs on the transition: drives the colour layer's opacity up and down, swaps the scenes at
// the midpoint and finishes at the end.
class FadeThrough : public ActionInterval {
  public:
    static Ptr<FadeThrough> create(float duration) {
        auto a = makeRef<FadeThrough>();
        a->initWithDuration(duration);
        return a;
    }
    Ptr<Action> clone() const override { return create(duration_); }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Lets the same action swap again if it is started a second time.
        swapped_ = false;
    }

    void update(float t) override {
        // The cast is unchecked, so this action may only run on a TransitionFade.
        auto* transition = static_cast<TransitionFade*>(target_);
        const bool pastHalf = elapsed_ + kTimeEpsilon >= duration_ / 2.0;
        // At t = 0.25 the level is 0.5, and 127.5 rounds to opacity 128; t = 0.75 gives the same
        // on the way down. The time tolerance can start the falling half slightly before t = 0.5,
        // where the level is just above 1, hence the clamp.
        const float level = pastHalf ? 2.0f - 2.0f * t : 2.0f * t;
        if (LayerColor* layer = transition->getColorLayer()) {
            const float opacity = std::clamp(level, 0.0f, 1.0f) * 255.0f;
            layer->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
        }
        // A long frame may jump from the first half straight to the end; the swap then still
        // happens before finish().
        if (pastHalf && !swapped_) {
            swapped_ = true;
            transition->hideOutShowIn();
        }
        if (t >= 1.0f) transition->finish();
    }

  private:
    bool swapped_ = false;
};

}  // namespace

Ptr<TransitionFade> TransitionFade::create(float duration, Ptr<Scene> scene) {
    return create(duration, std::move(scene), Color3B::black());
}

Ptr<TransitionFade> TransitionFade::create(float duration, Ptr<Scene> scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, std::move(scene), color);
}

bool TransitionFade::init(float duration, Ptr<Scene> scene, const Color3B& color) {
    if (!TransitionScene::init(duration, std::move(scene))) return false;
    color_ = color;
    return true;
}

LayerColor* TransitionFade::getColorLayer() const {
    return static_cast<LayerColor*>(getChildByTag(kColorLayerTag));
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    getInScene()->setVisible(false);
    // Entering the stage again reuses the layer already there.
    if (!getColorLayer()) {
        auto layer = LayerColor::create(Color4B(color_, 0));
        addChild(layer, kColorLayerZ, kColorLayerTag);
    }
    runAction(FadeThrough::create(getDuration()));
}

}  // namespace engine
