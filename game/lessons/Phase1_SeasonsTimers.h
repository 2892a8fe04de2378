// The seasons lesson's timers, each under the name of the callback it runs.
#pragma once

#include "game/flow/Timers.h"
#include "game/lessons/Phase1_Seasons.h"

namespace seasons {

using Scene = Phase1_Seasons;
// Pairs each callback of the lesson with the name its timer runs under, so that the code which
// starts a timer and the code which cancels it refer to the same constant. The delay or interval
// is chosen where the timer is started, not here.
inline constexpr flow::Timer<Scene> kVocalText{"Vocal_Text", &Scene::Vocal_Text};
inline constexpr flow::Timer<Scene> kHideLabel{"Hide_Label", &Scene::Hide_Label};
// Started again with a zero interval by releaseEarth and with kIdleTick elsewhere; the callback
// cancels it when the count is full.
inline constexpr flow::Timer<Scene> kIdleMode{"Idle_Mode", &Scene::Idle_Mode};
inline constexpr flow::Timer<Scene> kThinkingStop{"Thinking_Vocal_Stop",
                                                  &Scene::Thinking_Vocal_Stop};
inline constexpr flow::Timer<Scene> kRandom{"random_Animation", &Scene::random_Animation};
// Armed by random_Animation after each look, and cancelled with kRandom when shivering starts.
inline constexpr flow::Timer<Scene> kIdleAnimation{"idle_Animation", &Scene::idle_Animation};
inline constexpr flow::Timer<Scene> kShivering{"ShiveringAnimation", &Scene::ShiveringAnimation};
inline constexpr flow::Timer<Scene> kNoTouch{"user_Did_Not_Touch_Since_Long_Time",
                                             &Scene::user_Did_Not_Touch_Since_Long_Time};
inline constexpr flow::Timer<Scene> kOrbitShow{"Orbit_Show", &Scene::Orbit_Show};
inline constexpr flow::Timer<Scene> kOrbitEarthMove{"Orbit_Earth_Move", &Scene::Orbit_Earth_Move};
inline constexpr flow::Timer<Scene> kOrbitSkyShow{"Orbit_Sky_Show", &Scene::Orbit_Sky_Show};
inline constexpr flow::Timer<Scene> kSetEarthZorder{"Set_Earth_Zorder", &Scene::Set_Earth_Zorder};
inline constexpr flow::Timer<Scene> kSetTouchOn{"setTouchOn", &Scene::setTouchOn};
inline constexpr flow::Timer<Scene> kWinter{"Winter_Animation", &Scene::Winter_Animation};
inline constexpr flow::Timer<Scene> kSpringStart{"Spring_Animation_Start",
                                                 &Scene::Spring_Animation_Start};
// Runs once, started by Spring_Animation_Start.
inline constexpr flow::Timer<Scene> kSpringStop{"Spring_Animation_Stop",
                                                &Scene::Spring_Animation_Stop};

}  // namespace seasons
