/*
 * Turns a scene's touch off until the scene's own timer restores it.
 */
#include "game/flow/TouchGate.h"

#include "game/toolkit/SceneLayer.h"

namespace flow {

void holdTouch(SceneLayer& scene, float seconds) {
    scene.setTouchOff();
    // The fixed key makes overlapping holds share one countdown.
    scene.scheduleOnce([&scene](float) { scene.setTouchOn(); }, seconds, kTouchOnKey);
}

}  // namespace flow
