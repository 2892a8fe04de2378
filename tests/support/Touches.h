// Touch and key injection for tests: design-space points, delivered through the director's
// event dispatcher exactly as the platform layer delivers them.
//
//   Harness h;  ...
//   tap(512, 220);                         // down and up at once, no frame in between
//   drag({100, 100}, {400, 100}, 0.5f);    // 30 frames, one move per frame
//   keyRelease(engine::KeyCode::Back);
#pragma once

#include "engine/base/Math.h"
#include "engine/input/KeyCode.h"

namespace testing_support {

/// Finger `id` goes down / moves / comes up at (x, y).
void touchDown(float x, float y, int id = 0);
void touchMove(float x, float y, int id = 0);
void touchUp(float x, float y, int id = 0);
/// The platform takes finger `id` away (an incoming call, a system gesture).
void touchCancel(int id = 0);
/// Down and up at (x, y) within one frame.
void tap(float x, float y);
/// Down at `from`; then, for each 1/60 s frame covering `seconds` (at least one), a director
/// step and a move along the straight line; up at `to`.
void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
void keyPress(engine::KeyCode key);
void keyRelease(engine::KeyCode key);
/// Press then release.
void keyTap(engine::KeyCode key);

}  // namespace testing_support
