// TransitionRoundFade: the iris wipe between two scenes.
//
//   director.replaceScene(TransitionRoundFade::create(1.5f, Phase1_View1::scene()));
//
// Built like the plain fade: touch input is off while it runs and the incoming scene starts
// hidden. A round mask ("round_fade_mask.png", a white disc on transparent) stands at the
// window centre at scale 17, on the transition at z 2 with the tag kMaskTag. The scene shows
// only through the disc; everything around it is black. Over the first half of the duration
// the disc shrinks to scale 1, then the scenes swap, then it opens back to 17 over the second
// half and the transition finishes.
//
// While the incoming scene is hidden and the disc is small (the frames cost little to draw),
// the glyphs of its labels are drawn ahead, a few a frame, so that the frame it first shows
// in does not draw them all at once. The pixels are the same either way.
#pragma once

#include "engine/core/TransitionScene.h"

namespace engine {
class Sprite;
}

class TransitionRoundFade : public engine::TransitionScene {
  public:
    static constexpr const char* kMaskImage = "round_fade_mask.png";
    static constexpr int kMaskTag = static_cast<int>(0xFADEFADE);
    static constexpr int kMaskZ = 2;
    /// The mask's scale when the iris is fully open (and at the start and the end).
    static constexpr float kOpenScale = 17.0f;

    /// Nothing when `scene` is null.
    static engine::Ptr<TransitionRoundFade> create(float duration,
                                                   engine::Ptr<engine::Scene> scene);

    /// Adds the mask and starts the iris.
    void onEnter() override;
    /// Draws labels' glyphs ahead while the incoming scene is hidden.
    void update(float dt) override;
    /// The mask (from the moment the transition goes on stage), or nullptr.
    engine::Sprite* getMask() const;
};
