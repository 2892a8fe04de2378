// TransitionFade: the plain fade between two scenes.
//
// A full-window colour layer (black unless a colour is given) sits above both scenes. Over the
// first half of the duration its opacity rises from 0 to 255 while the outgoing scene shows;
// in the frame that reaches the midpoint the scenes swap (hideOutShowIn); over the second half
// the layer fades back to 0 over the incoming scene, and the frame that reaches the full
// duration finishes the transition. Timing follows the actions' rule: the first step is the
// frame after the transition went on stage.
//
//   director.replaceScene(TransitionFade::create(0.1f, LevelScreen::scene()));
#pragma once

#include "engine/base/Color.h"
#include "engine/core/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
  public:
    /// The colour layer's tag and z-order on the transition.
    static constexpr int kColorLayerTag = 0x0FADE;
    static constexpr int kColorLayerZ = 2;

    /// A fade through black; nothing when `scene` is null.
    static Ptr<TransitionFade> create(float duration, Ptr<Scene> scene);
    /// A fade through `color`; nothing when `scene` is null.
    static Ptr<TransitionFade> create(float duration, Ptr<Scene> scene, const Color3B& color);
    bool init(float duration, Ptr<Scene> scene, const Color3B& color);

    const Color3B& getFadeColor() const { return color_; }
    /// The colour layer (added when the transition goes on stage), or nullptr before that.
    LayerColor* getColorLayer() const;

    void onEnter() override;

  private:
    Color3B color_ = Color3B::black();
};

}  // namespace engine
