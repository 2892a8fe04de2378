// Leaf-shadow jigsaw: the tray, the shadows, the sounds and the timings, as tables.
//
// Design points are fitted by the scene (x·fx, y·fy); the tray places then move right by
// 3·I5_Width and some shadows left by one or two I5_Width, in screen points. Times are seconds.
#pragma once

#include <array>

#include "engine/base/Math.h"

namespace leafjigsaw {

inline constexpr int kLeafCount = 6;

inline constexpr const char* kBackground = "Phase3_LeafView_BG.png";
inline constexpr engine::Vec2 kBackgroundAt{512, 384};

/// Leaf i and its shadow, by image number i (1..6).
inline constexpr const char* kLeafFormat = "Phase3_LeafView_Original_Leaf%d.png";
inline constexpr const char* kShadowFormat = "Phase3_LeafView_Tray_Leaf%d.png";

struct LeafPlace {
    engine::Vec2 tray;  ///< the leaf's home, + 3·I5_Width
    engine::Vec2 shadow;
    float shadowI5Left;  ///< the shadow stands this many I5_Width to the left
};
inline constexpr float kTrayI5Right = 3;
inline constexpr std::array<LeafPlace, kLeafCount> kPlaces{{
    {{150, 131}, {567, 400}, 0},
    {{926, 337}, {353, 556}, 1},
    {{421, 131}, {356, 398}, 1},
    {{867, 179}, {147, 409}, 2},
    {{845, 439}, {175, 601}, 2},
    {{601, 177}, {581, 570}, 0},
}};

// Leaves pop into the tray one after another: leaf i waits 0.5·i s, grows to 0.8 in 0.2 s,
// then settles at 0.9 in 0.2 s.
inline constexpr float kPopInEvery = 0.5f, kPopInSeconds = 0.2f, kPopInScale = 0.8f,
                       kTrayScale = 0.9f;
/// A leaf sent back to the tray sits smaller than one never picked up.
inline constexpr float kReturnedScale = 0.7f;
/// A dragged leaf rides one design unit (times fy) below the finger.
inline constexpr float kBelowFinger = 1;
inline constexpr int kDraggedZ = 5, kRestingZ = 1;
/// A placed leaf glides onto its shadow and pops.
inline constexpr float kSnapSeconds = 0.2f, kSnapPop = 0.1f, kSnapPopSeconds = 0.2f;
inline constexpr float kBurstAfterPlacing = 0.15f, kShadowHidesAfter = 0.2f;
/// Touch is off this long after each placement.
inline constexpr float kPauseAfterPlacing = 0.5f;
/// A release left of 650·fx + I5_Width (over the picture) hears a try-again line.
inline constexpr float kPictureSideX = 650;

/// The idle wiggle: every 3 s a leaf still in the tray rocks to −20°, +20° and back, 0.4 s
/// each.
inline constexpr float kWiggleEvery = 3;
inline constexpr std::array<float, 3> kWiggleAngles{-20, 20, 0};
inline constexpr float kWiggleStepSeconds = 0.4f;
/// From this many leaves placed, a tick whose leaf is placed or held wiggles nothing.
inline constexpr int kWiggleLastLeaves = 5;

inline constexpr const char* kIntroLine = "LET'S DO SOME ACTIVITY .mp3";
inline constexpr float kIntroDelay = 0.5f, kIntroSeconds = 2.14f;
inline constexpr const char* kMatchLine = "MATCH THE LEAVES WITH THE SHADOW .mp3";
inline constexpr float kMatchDelay = 3.5f, kMatchSeconds = 2.29f;
inline constexpr const char* kPickSound = "tap button.mp3";
/// Spoken feedback by a draw % 3: praise, and try-again.
inline constexpr std::array<const char*, 3> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                                    "YOU HAVE A GREAT SPEED .mp3"};
inline constexpr std::array<const char*, 3> kTryAgain{
    "A AW IT DOESN'T FIT HERE .mp3", "AWW THAT'S WRONG .mp3", "KINDLY TRY AGAIN .mp3"};

inline constexpr float kTouchOnAfter = 3;
inline constexpr float kCompleteBurstDelay = 1.0f;
/// placedCount once the completion has run.
inline constexpr int kCompleted = 7;
inline constexpr int kOverlayZ = 1000;
inline constexpr float kPanelI5Right = 3;

inline constexpr float kWideLayerScaleX = 0.8f, kWideBackgroundScaleX = 1.26f,
                       kWidePanelScaleY = 0.8f;

/// The view this activity marks visited.
inline constexpr int kVisitedView = 9;

}  // namespace leafjigsaw
