// Every timer of the water cycle, by the callback it runs (the key is the callback's name).
// The lines have timers of their own through flow::Lines ("Vocal_Text_6").
#pragma once

#include "game/flow/Timers.h"
#include "game/lessons/Water_Cycle_View.h"

namespace water::timers {

using Timer = flow::Timer<Water_Cycle_View>;
using W = Water_Cycle_View;

// Pairs scheduling keys of the water cycle with the Water_Cycle_View members they fire, so that a
// timer is named through a typed constant instead of a loose string. A removed or renamed callback
// therefore stops the build here, whereas a changed key string still compiles. The constants are
// inline, so the sources that include this header share the same objects.
inline constexpr Timer kHideLabel{"Hide_Label", &W::Hide_Label};
inline constexpr Timer kIdleMode{"Idle_Mode", &W::Idle_Mode};
inline constexpr Timer kHideLabelRepeat{"Hide_Label_Repeat", &W::Hide_Label_Repeat};
inline constexpr Timer kThinkingStop{"Thinking_Vocal_Stop", &W::Thinking_Vocal_Stop};
inline constexpr Timer kRandomAnimation{"random_Animation", &W::random_Animation};
inline constexpr Timer kIdleAnimation{"idle_Animation", &W::idle_Animation};
inline constexpr Timer kNoTouch{"user_Did_Not_Touch_Since_Long_Time",
                                &W::user_Did_Not_Touch_Since_Long_Time};
inline constexpr Timer kParticleReset{"particle_reset", &W::particle_reset};
inline constexpr Timer kFrogAnim{"frog_Anim", &W::frog_Anim};
inline constexpr Timer kSunEnable{"sunEnable", &W::sunEnable};
inline constexpr Timer kTwelveStep{"twelveStep", &W::twelveStep};
// The constant is named differently from its callback: search for thirteenStepRepeat as well as
// kLightning when tracing this timer.
inline constexpr Timer kLightning{"thirteenStepRepeat", &W::thirteenStepRepeat};
// The key keeps the callback's spelling, Rpeat, letter for letter.
inline constexpr Timer kCloseReminder{"Unschedule_Vocal_Rpeat", &W::Unschedule_Vocal_Rpeat};
inline constexpr Timer kSeventeenStep{"seventeenStep", &W::seventeenStep};
inline constexpr Timer kEighteenStep{"eighteenStep", &W::eighteenStep};
inline constexpr Timer kNinteenStep{"ninteenStep", &W::ninteenStep};
inline constexpr Timer kTwentyStep{"twentyStep", &W::twentyStep};
inline constexpr Timer kTwentyOneStep{"twentyOneStep", &W::twentyOneStep};
inline constexpr Timer kTouchOn{"Set_Touch_On", &W::Set_Touch_On};
inline constexpr Timer kDropSound{"Reset_Rain_Drop_Sound", &W::Reset_Rain_Drop_Sound};

}  // namespace water::timers
