// Every timer of the garden, by the callback it runs: the key each is scheduled under is
// written here and nowhere else. The narration's own timers (Hide_Label, Idle_Mode,
// Thinking_Vocal_Stop) are lessons::Narration's, the lines' timers ("Vocal_Text_8")
// flow::Lines'.
#pragma once

#include "game/flow/Timers.h"
#include "game/lessons/Phase1_View1.h"

namespace garden::timers {

using Timer = flow::Timer<Phase1_View1>;

inline constexpr Timer kVocalText{"Vocal_Text", &Phase1_View1::Vocal_Text};
inline constexpr Timer kTouchEnable{"Touch_Enable", &Phase1_View1::Touch_Enable};
inline constexpr Timer kEyeBlink{"Character_Normal_EyeBlink",
                                 &Phase1_View1::Character_Normal_EyeBlink};
inline constexpr Timer kIdleExpression{"Idle_Mode_Expression", &Phase1_View1::Idle_Mode_Expression};
inline constexpr Timer kSad{"Sad_Expressopn", &Phase1_View1::Sad_Expressopn};
inline constexpr Timer kSadMode{"Sad_Mode_Expressopn", &Phase1_View1::Sad_Mode_Expressopn};
inline constexpr Timer kParticleReset{"particle_reset", &Phase1_View1::particle_reset};
inline constexpr Timer kCloudCreate{"Cloud_Create", &Phase1_View1::Cloud_Create};
inline constexpr Timer kDiggingPit{"Digging_Pit", &Phase1_View1::Digging_Pit};
inline constexpr Timer kGroundHole{"GroundHole_Effect", &Phase1_View1::GroundHole_Effect};
inline constexpr Timer kGrowth{"growth", &Phase1_View1::growthStart};
inline constexpr Timer kArrows{"arrows", &Phase1_View1::PinkFlower_ArrowMoving};
inline constexpr Timer kSunflowerImageChange{"Sunflower_ImageChange",
                                             &Phase1_View1::Sunflower_ImageChange};
inline constexpr Timer kOrangeEffect{"Orange_Effect", &Phase1_View1::Orange_Effect};

// How often the character's timers tick, seconds.
inline constexpr float kBlinkEvery = 3;
inline constexpr float kExpressionEvery = 10;
inline constexpr float kSadTickEvery = 1;
inline constexpr float kSadLookEvery = 10;
inline constexpr float kSparklesEvery = 10;

}  // namespace garden::timers
