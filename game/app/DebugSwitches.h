// Switches the desktop edition turns on from its keyboard for the developer; a phone never
// sets them. Off at start and after resetDebugSwitches().
#pragma once

/// Whether scenes with a physics world draw its debug view over the scene.
bool physicsDebugOverlayOn();
void setPhysicsDebugOverlay(bool on);
void resetDebugSwitches();
