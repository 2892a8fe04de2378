// Dress-up: the face's idle life, the quiet-time counter and the icon wiggle.
//
// Every 3.5 s the face plays an idle expression (a sad one once the child has left the scene
// alone for 30 s) and goes back to its resting loop 2.5 s later. Every 5 s the next icon still
// in the panel pops, so the child sees what is left to put on.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/flow/Timers.h"
#include "game/house/Phase3_DressupView.h"

using namespace engine;
using namespace dressup;

namespace {

using Scene = Phase3_DressupView;
constexpr flow::Timer<Scene> kRest{"idle_Animation", &Scene::idle_Animation};
constexpr flow::Timer<Scene> kQuiet{"user_Did_Not_Touch_Since_Long_Time",
                                    &Scene::user_Did_Not_Touch_Since_Long_Time};

}  // namespace

void Phase3_DressupView::random_Animation() {
    const auto& expressions = isSad ? kSadExpressions : kHappyExpressions;
    const uint32_t r = Random::randomModulo(static_cast<uint32_t>(expressions.size()));
    face->addAnimation(kFaceTrack, expressions[r], false, 0);
    flow::restartOnce(*this, kRest, kBackToRest);
}

void Phase3_DressupView::idle_Animation() {
    face->setAnimation(kFaceTrack, isSad ? kRestingSad : kRestingNormal, false);
}

void Phase3_DressupView::user_Did_Not_Touch_Since_Long_Time() {
    if (!noTouchSeconds.tick()) return;
    isSad = true;
    flow::cancel(*this, kQuiet);
    noTouchSeconds.reset();
}

void Phase3_DressupView::dress_Random_Effect() {
    // At most one round of the eight icons per tick.
    for (int tries = 0; tries < kItemCount; ++tries) {
        if (pulseIndex >= kItemCount) pulseIndex = 0;
        ++pulseIndex;
        Sprite* candidate = icon(pulseIndex);
        if (candidate->isVisible() && pulseIndex != selectedItem) {
            const float sx = candidate->getScaleX(), sy = candidate->getScaleY();
            candidate->runAction(Sequence::create(
                ScaleTo::create(kWiggleSeconds, sx + kWigglePop * fit.fx, sy + kWigglePop * fit.fy),
                ScaleTo::create(kWiggleSeconds, sx, sy)));
            return;
        }
        if (wornCount >= kWiggleLastItems) {
            // Point the next tick at the first icon left.
            for (int k = 1; k <= kItemCount; ++k) {
                if (icon(k)->isVisible()) {
                    pulseIndex = k - 1;
                    return;
                }
            }
            return;
        }
    }
}
