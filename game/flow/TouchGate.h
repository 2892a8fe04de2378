// Touch held back for a while: the scene ignores new touches now and takes them again after
// `seconds` (while something animates or speaks).
//
//   flow::holdTouch(*this, 2.0f);                  // off now, setTouchOn() in 2 s
//
// A scene whose own Part names the call that turns touch back on (the garden's Touch_Enable)
// declares it as a flow::Timer and uses setTouchOff() and flow::once() itself.
#pragma once

class SceneLayer;

namespace flow {

/// The timer key of holdTouch's setTouchOn.
inline constexpr const char* kTouchOnKey = "setTouchOn";

/// setTouchOff() now and setTouchOn() after `seconds`; a hold already pending keeps its time.
void holdTouch(SceneLayer& scene, float seconds);

}  // namespace flow
