// The picture-frame shelf's tables: where everything stands, how the cards are dealt onto the
// shelf, the frames' path, and the lines the lesson speaks.
//
// Positions are design points unless a field says "points" (whole screen points added after
// fitting). Cards, slots, frames and seasons are numbered 1..4: frame k and card k show the
// same season (1 spring, 2 summer, 3 autumn, 4 winter).
#pragma once

#include <array>
#include <cstdint>

namespace shelf {

inline constexpr int kCards = 4;

// ---- Images ------------------------------------------------------------------------------
inline constexpr const char* kBackground = "Phase1_View4background_ipad.png";
inline constexpr std::array<const char*, kCards> kFrameImages{
    "Phase1_View4Frame1.png", "Phase1_View4Frame2.png", "Phase1_View4Frame3.png",
    "Phase1_View4Frame4.png"};
/// Card k on the shelf and the picture that appears inside frame k once it is placed.
inline constexpr std::array<const char*, kCards> kPictureImages{
    "Phase1_View4Shelf1.png", "Phase1_View4Shelf2.png", "Phase1_View4Shelf3.png",
    "Phase1_View4Shelf4.png"};
inline constexpr const char* kShelfImage = "Phase1_View4Shelf.png";
inline constexpr const char* kShadowImage = "Phase1_View4sedow.png";
inline constexpr const char* kSparkle = "eventPartical1.plist";

// ---- Sounds ------------------------------------------------------------------------------
inline constexpr const char* kStartLine = "MATCH THE IMAGES AS PER THE SEASONS .mp3";
inline constexpr float kStartLineSeconds = 3.47f;
inline constexpr float kStartLineDelay = 0.5f;
inline constexpr const char* kPickSound = "Other button.mp3";
inline constexpr const char* kPlacedSound = "particle 1.mp3";

/// The praise after a good drop, by draw (random & 3).
inline constexpr std::array<const char*, 4> kPraiseLines{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                                         "WONDERFUL.mp3", "WOW SO SMART .mp3"};
/// The line after a wrong drop high on the screen, by draw (random modulo 3).
inline constexpr std::array<const char*, 3> kWrongLines{"A AW .mp3", "THAT'S WRONG.mp3",
                                                        "NO IT DOESN'T FIT HERE .mp3"};

constexpr const char* praiseLine(uint32_t draw) {
    return kPraiseLines[draw & 3];
}
constexpr const char* wrongLine(uint32_t draw) {
    return kWrongLines[draw % kWrongLines.size()];
}

// ---- Frames ------------------------------------------------------------------------------
inline constexpr float kFrameY = 613;
inline constexpr std::array<float, kCards> kFrameStartX{507, 907, 1307, 1707};
/// The X values of the frames' journey, right to left. Each step from one to the next takes
/// one `leg`; a frame that reaches the last one reappears on the first.
inline constexpr std::array<float, 5> kPathX{1307, 907, 507, 107, -307};
inline constexpr float kLegSeconds = 2;
inline constexpr int kSparkleZ = 10000;

// ---- Shelf, slots and shadows --------------------------------------------------------------
inline constexpr float kShelfX = 507;
inline constexpr float kShelfY = 226;
inline constexpr float kShelfYPoints = -80;

struct Slot {
    float x;        ///< design
    float xPoints;  ///< added after fitting
};
inline constexpr std::array<Slot, kCards> kSlots{{{244, -40}, {428, -30}, {616, -10}, {776, 20}}};
inline constexpr float kSlotY = 225;
inline constexpr float kSlotYPoints = 30;
inline constexpr float kShadowY = 160;
inline constexpr float kShadowYPoints = 20;
inline constexpr float kShadowScaleX = 1.3f;  ///< × the width factor

/// The ways the cards are dealt: row r gives, for cards 1..4, the slot each one takes. One
/// row is drawn with random & 3 when the lesson opens.
inline constexpr std::array<std::array<int, kCards>, 4> kDeals{{
    {1, 2, 3, 4},
    {1, 4, 3, 2},
    {2, 3, 4, 1},
    {3, 2, 1, 4},
}};

constexpr const std::array<int, kCards>& dealFor(uint32_t draw) {
    return kDeals[draw & 3];
}

// ---- Play --------------------------------------------------------------------------------
inline constexpr float kPulseEvery = 0.5f;
inline constexpr float kPulseStep = 0.5f;
inline constexpr float kCardPulseScale = 1.1f;    ///< × avg
inline constexpr float kShadowPulseScale = 1.4f;  ///< × avg
inline constexpr float kShadowPulseRest = 1.2f;   ///< × avg
inline constexpr int kHeldCardZ = 5;
inline constexpr float kHoldAbove = 80;    ///< design units above the finger
inline constexpr float kTargetSide = 200;  ///< design
/// A wrong drop with the finger above this Y (design) is told it is wrong; lower ones return
/// silently.
inline constexpr float kWrongLineAboveY = 350;
inline constexpr float kCompleteBurstDelay = 2.5f;
/// Where a placed card and its shadow go: far off screen.
inline constexpr float kAwayX = 100000;
inline constexpr float kAwayY = 100000;
/// The view this lesson marks visited.
inline constexpr int kView = 2;

}  // namespace shelf
