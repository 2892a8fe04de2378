// Named timers: a scene declares each of its timers once, as a key bound to the callback it
// runs, and sets, restarts and cancels it through that one constant.
//
//   // in the scene's own header or .cpp, once:
//   inline constexpr flow::Timer<Garden> kTouchEnable{"Touch_Enable", &Garden::Touch_Enable};
//   // anywhere in the scene:
//   flow::once(*this, kTouchEnable, 2.5f);     // Touch_Enable() in 2.5 s
//   flow::every(*this, kBlink, 3);             // every 3 s, the first after 3 s
//   flow::every(*this, kBlink, 3, 8);          // every 3 s, the first after 8 s
//   flow::cancel(*this, kBlink);
//
// once() and every() follow the engine's rule for a key that is already pending: only its
// interval changes, the countdown under way is kept. restartOnce() and restartEvery() drop a
// pending countdown first, for a timer that must count from now.
//
// The key is what the engine schedules under (tests ask isScheduled("Touch_Enable")), so it is
// the callback's own name.
#pragma once

#include "engine/scene/Node.h"

namespace flow {

/// A timer of scene class `Scene`: its key and the member it calls.
template <class Scene>
struct Timer {
    const char* key;
    void (Scene::*callback)();
};

/// Runs the timer's callback once, `delay` seconds from now (0: on the next frame).
/// The timer is one of the scene's constants: the callback refers to it rather than copying
/// it, so that it is small enough to be stored in place (setting a timer takes nothing from
/// the heap).
template <class Scene>
void once(Scene& scene, const Timer<Scene>& timer, float delay) {
    const Timer<Scene>* t = &timer;
    scene.scheduleOnce([&scene, t](float) { (scene.*(t->callback))(); }, delay, timer.key);
}
template <class Scene>
void once(Scene& scene, const Timer<Scene>&& timer, float delay) = delete;  // a constant, please

/// Runs the timer's callback every `interval` seconds: first after `firstDelay` when it is
/// above 0, else after one interval.
template <class Scene>
void every(Scene& scene, const Timer<Scene>& timer, float interval, float firstDelay = 0) {
    const Timer<Scene>* t = &timer;
    scene.schedule([&scene, t](float) { (scene.*(t->callback))(); }, timer.key, interval,
                   engine::kRepeatForever, firstDelay);
}
template <class Scene>
void every(Scene& scene, const Timer<Scene>&& timer, float interval, float firstDelay = 0) = delete;

/// Stops the timer; nothing happens when it is not pending.
template <class Scene>
void cancel(Scene& scene, const Timer<Scene>& timer) {
    scene.unschedule(timer.key);
}

template <class Scene>
bool pending(const Scene& scene, const Timer<Scene>& timer) {
    return scene.isScheduled(timer.key);
}

/// As once(), counting from now even when the timer was pending.
template <class Scene>
void restartOnce(Scene& scene, const Timer<Scene>& timer, float delay) {
    cancel(scene, timer);
    once(scene, timer, delay);
}

/// As every(), counting from now even when the timer was pending.
template <class Scene>
void restartEvery(Scene& scene, const Timer<Scene>& timer, float interval, float firstDelay = 0) {
    cancel(scene, timer);
    every(scene, timer, interval, firstDelay);
}

}  // namespace flow
