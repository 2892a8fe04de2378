// Bubbles: the layout, the sounds, the face's expressions and the timings, as tables.
//
// Design points are fitted by the scene (x·fx, y·fy); where a row adds a constant to a fitted
// coordinate (the dip bubble's −60 and +40) the constant is in screen points. Times are seconds.
#pragma once

#include <array>

#include "engine/base/Math.h"

namespace bubbleview {

// ---- Layout -------------------------------------------------------------------------------------

inline constexpr const char* kBackground = "BubbleView_Background_ipad.png";
inline constexpr engine::Vec2 kBackgroundAt{512, 384};
inline constexpr const char* kSkyParticles = "SkyParticle.plist";
inline constexpr engine::Vec2 kSkyAt{512, 784};

inline constexpr const char* kPanelImage = "BubbleView_panel.png";
inline constexpr engine::Vec2 kPanelAt{512, 700};

/// The pop counter: twelve small bubbles along the top, 70 apart from X 120, at scale 0.5·m.
inline constexpr int kCounterCount = 12;
inline constexpr const char* kCounterImage = "BubbleView_Bubble3.png";
inline constexpr float kCounterFirstX = 120, kCounterStep = 70, kCounterY = 705;
inline constexpr float kCounterScale = 0.5f;

/// The soap the wand is dipped into: (275·fx − 60, 225·fy + 40), scale 0.4·m.
inline constexpr const char* kDipImage = "BubbleView_Bubble3.png";
inline constexpr engine::Vec2 kDipAt{275, 225};
inline constexpr engine::Vec2 kDipShift{-60, 40};
inline constexpr float kDipScale = 0.4f;
/// Above the face (z 0), whose mouth it covers.
inline constexpr int kDipZ = 1;

/// The face peeks in from below the bottom edge: (273·fx − 60, −200·fy), scale 1.6.
inline constexpr const char* kFaceJson = "Bubble_face.json";
inline constexpr const char* kFaceAtlas = "Bubble_face.atlas";
inline constexpr engine::Vec2 kFaceAt{273, -200};
inline constexpr float kFaceShiftX = -60;
inline constexpr float kFaceScale = 1.6f;
inline constexpr int kFaceTrack = 1;
/// The line written before and after the face's animation listing.
inline constexpr const char* kListingRule = "****************************************";

/// The wand and the hand at their homes: (470·fx, 185·fy + 30) and (450·fx, 80·fy + 10).
inline constexpr const char* kStickImage = "BubbleView_Bubble_Stick.png";
inline constexpr engine::Vec2 kStickHome{470, 185};
inline constexpr float kStickHomeLift = 30;
inline constexpr const char* kHandImage = "BubbleView_Bubble_Hand.png";
inline constexpr engine::Vec2 kHandHome{450, 80};
inline constexpr float kHandHomeLift = 10;
/// The wand stands this far (times fx) right of the finger, beside the hand.
inline constexpr float kStickFromFinger = 20;
/// The wand follows the finger only below this height (times fy).
inline constexpr float kWandBandTop = 300;
inline constexpr float kWandHomeSeconds = 0.3f;

/// Out of sight, times the fitting factors.
inline constexpr engine::Vec2 kParked{20000, 20000};

inline constexpr const char* kBlastPlist = "Water_Bubble_Blast.plist";
inline constexpr int kBlastZ = 10000;

inline constexpr const char* kHintImage = "Indication_Hand.png";
inline constexpr float kStickHintScale = 0.8f;
inline constexpr int kStickHintZ = 1000;
/// The wand hint starts 10 right of and 20 above the wand and glides in 2 s to 10 left of and
/// 30·fy below the soap (plus 1·fx).
inline constexpr engine::Vec2 kHintFromStick{10, 20};
inline constexpr float kHintToDipX = -10, kHintToDipFx = 1, kHintBelowDip = 30;
inline constexpr float kHintGlideSeconds = 2.0f;

inline constexpr int kOverlayZ = 1000;
/// The settings panel stands this far below its own place.
inline constexpr float kPanelLowered = 100;

// ---- Bubbles ------------------------------------------------------------------------------------

/// A bubble's picture, formatted with (a draw % 3) + 1.
inline constexpr const char* kBubbleFormat = "BubbleView_Bubble%d.png";
inline constexpr int kBubbleZ = 1000;
/// One dip makes 3 + (a draw & 3) bubbles.
inline constexpr unsigned kFewestBubbles = 3, kMoreBubblesMask = 3;
/// The bubble whose making says "pop them now" and carries the pointing hand.
inline constexpr int kPopHintBubble = 3;
/// Every bubble made whose number is a multiple of this one earns praise when popped.
inline constexpr int kPraiseEvery = 3;
/// The pops that finish the activity.
inline constexpr int kPopsToFinish = kCounterCount;

// How a bubble floats out (u a fresh uniform draw at each use, r one draw for both parts of
// the first move):
//   wait kDriftWait + kDriftWaitU·u
//   together: move by (fx·(350 + r mod 151), fy·(50 + (r div 151) mod 51)) in 0.5 + 0.5·u,
//             scale to (0.8 + 0.2·u)·m in 0.7 + 0.3·u
//   move by (fx·(450 + 300·u), fy·(700 + draw mod 201)) in 3 + 2·u: off the top of the screen
inline constexpr float kDriftWait = 0.5f, kDriftWaitU = 0.5f;
inline constexpr float kOutX = 350, kOutYLow = 50;
inline constexpr unsigned kOutXSpread = 151, kOutYSpread = 51;
inline constexpr float kOutSeconds = 0.5f, kOutSecondsU = 0.5f;
inline constexpr float kGrowTo = 0.8f, kGrowToU = 0.2f, kGrowSeconds = 0.7f, kGrowSecondsU = 0.3f;
inline constexpr float kAwayX = 450, kAwayXU = 300, kAwayY = 700;
inline constexpr unsigned kAwayYSpread = 201;
inline constexpr float kAwaySeconds = 3, kAwaySecondsU = 2;

/// The pointing hand on the third bubble: (w/2 − 50, h/2 − 50) in the bubble's space; it rocks
/// to −40° and back, 0.5 s each way, and shows after 0.8 s.
inline constexpr engine::Vec2 kPopHintFromCentre{-50, -50};
inline constexpr float kPopHintTilt = -40, kPopHintTiltSeconds = 0.5f, kPopHintShowAfter = 0.8f;

// ---- Sounds -------------------------------------------------------------------------------------

inline constexpr const char* kIntroLine = "LET'S HAVE FUN WITH BUBBLES .mp3";
inline constexpr float kIntroDelay = 0.5f, kIntroSeconds = 2.03f;
inline constexpr const char* kPopSound = "bubble splate.mp3";
inline constexpr const char* kWandSound = "tap button.mp3";
inline constexpr const char* kBubblesSound = "bubble sound.mp3";
inline constexpr const char* kPopNowLine = "POP THE BUBBLES NOW .mp3";
/// Praise, by a draw % 3.
inline constexpr std::array<const char*, 3> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                                    "YOU HAVE A GREAT SPEED .mp3"};

// ---- The face ---------------------------------------------------------------------------------

inline constexpr const char* kRestingNormal = "Bubble_idle_normal";
inline constexpr const char* kRestingSad = "Bubble_idle_sad";
inline constexpr const char* kDipped = "Bubble_idle_Oh";
/// Idle expressions while happy, by a draw & 3.
inline constexpr std::array<const char*, 4> kHappyExpressions{
    "Bubble_idle_normal_EB", "Bubble_idle_happy_looking_down_side_EB",
    "Bubble_idle_happy_looking_left_side_EB", "Bubble_idle_happy_looking_right_side_EB"};
/// Idle expressions while sad, by a draw % 5.
inline constexpr std::array<const char*, 5> kSadExpressions{
    "Bubble_idle_sad_EB", "Bubble_idle_sad_looking_down_side_EB",
    "Bubble_idle_sad_looking_left_side_EB", "Bubble_idle_sad_looking_right_side_EB",
    "Bubble_idle_sad_looking_up_side_EB"};
/// moodChoice while the face reacts to a dip: the idle expressions wait.
inline constexpr int kDipMood = 10;

// ---- Timings ------------------------------------------------------------------------------------

inline constexpr float kTouchOnAfter = 2.5f;
inline constexpr float kExpressionEvery = 3.5f, kBackToRest = 2.5f;
inline constexpr float kFirstHint = 0.5f;
inline constexpr float kQuietTick = 1.0f;
/// Quiet seconds after the last touch before the face turns sad and the wand hint returns.
inline constexpr int kSadAfterSeconds = 30;
/// The wand makes bubbles again this long after a dip.
inline constexpr float kWandRest = 3.0f;
inline constexpr float kCompleteBurstDelay = 1.0f;

/// The view this activity marks visited.
inline constexpr int kVisitedView = 8;

}  // namespace bubbleview
