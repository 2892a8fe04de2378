/*
 * Keeps one process-wide flag that scenes read and the desktop keyboard code sets.
 */
#include "game/app/DebugSwitches.h"

namespace {
bool physicsOverlay = false;
}  // namespace

bool physicsDebugOverlayOn() {
    return physicsOverlay;
}

void setPhysicsDebugOverlay(bool on) {
    physicsOverlay = on;
}

void resetDebugSwitches() {
    physicsOverlay = false;
}
