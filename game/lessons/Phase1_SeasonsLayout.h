// The seasons lesson as tables: the line order and times, the prompts of the dressing tasks,
// the orbit's path and waypoints, the quarters, the season layers and the character's clothes.
//
// Positions are design points (the scene fits them); times are seconds. The small rules here
// (the next line, a quarter's region, the first missing garment) need no scene, so they are
// tested on their own.
#pragma once

#include <array>
#include <optional>

#include "engine/base/Math.h"

namespace seasons {

// ---- Narration -------------------------------------------------------------------------------

inline constexpr const char* kLineAudioFormat = "ph1_seasons_%d.mp3";
inline constexpr const char* kLineCaptionFormat = "ph1_season_%d";
inline constexpr const char* kThoughtAudioFormat = "ph1_season_tab_%d.mp3";
inline constexpr const char* kThoughtCaptionFormat = "season_tab_%d";
inline constexpr const char* kRestMusic = "music.mp3";
inline constexpr int kLastLine = 16;

/// The line after `n`: 5 -> 7, 9 -> 11, 13 -> 15, otherwise n + 1.
constexpr int nextLine(int n) {
    return n == 5 || n == 9 || n == 13 ? n + 2 : n + 1;
}

struct LineRow {
    int line;
    float duration;    ///< seconds to Hide_Label; 0: no timer (the orbit show closes line 1)
    float repeatTime;  ///< the reminder's caption time; 0: the reminder does not replay it
    int quarter;       ///< orbitQuarter set by the line; 0 leaves it
    int dressSet;      ///< the dressing task it opens; 0 none
};
inline constexpr std::array<LineRow, 13> kLines{{
    {1, 0, 0, 0, 0},
    {2, 5.5f, 5.5f, 1, 0},
    {3, 8.5f, 0, 6, 0},
    {4, 5, 5, 0, 0},
    {5, 4.5f, 0, 0, 1},
    {7, 10.25f, 10.25f, 2, 0},
    {8, 12, 0, 0, 0},
    {9, 4, 0, 0, 2},
    {11, 7.5f, 7.5f, 3, 0},
    {12, 8.6f, 0, 0, 0},
    {13, 3.6f, 0, 0, 3},
    {15, 5.7f, 5.7f, 4, 0},
    {16, 15.3f, 0, 0, 0},
}};

constexpr const LineRow* lineRow(int n) {
    for (const LineRow& row : kLines)
        if (row.line == n) return &row;
    return nullptr;
}

/// The orbit show closes line 1 this long after the Earth sets off.
inline constexpr float kLineOneCloses = 15.6f;
inline constexpr float kIdleTick = 1;
inline constexpr int kReminderTicks = 6;
inline constexpr float kNextLineDelay = 0.5f;

struct ThoughtRow {
    float duration;
    int fontSize;
};
inline constexpr std::array<ThoughtRow, 4> kThoughts{
    {{5.7f, 26}, {12.4f, 25}, {6.6f, 26}, {6.8f, 26}}};

// ---- Moods -----------------------------------------------------------------------------------

inline constexpr int kSadAfterSeconds = 30;
inline constexpr float kRandomEvery = 3.5f;
inline constexpr float kBackToRest = 2.5f;
inline constexpr float kShiverEvery = 1.1f;
inline constexpr const char* kRest = "idle_normal";
inline constexpr const char* kRestSad = "idle_Sad";
inline constexpr const char* kSpeaking = "idle_Spech_EB";
inline constexpr std::array<const char*, 5> kHappyLooks{
    "idle_normal_EB", "idle_Happy_Looking_Down_EB", "idle_Happy_Looking_Left_EB",
    "idle_Happy_Looking_Right_EB", "idle_Happy_Looking_up_EB"};
inline constexpr std::array<const char*, 5> kSadLooks{
    "idle_Sad_EB", "idle_Sad_Looking_Down_EB", "idle_Sad_Looking_Left_EB",
    "idle_Sad_Looking_Right_EB", "idle_Sad_Looking_up_EB"};
inline constexpr std::array<const char*, 5> kShivers{
    "idle_sad", "idle_Sad_Looking_Down_EB", "idle_Sad_Looking_Left_EB", "idle_Sad_Looking_Right_EB",
    "idle_Sad_Looking_Up_Side_EB"};

// ---- Dressing --------------------------------------------------------------------------------

enum Garment : int { kShirt, kBottoms, kShoes, kHead, kGarmentCount };

struct Prompt {
    const char* audio;
    const char* captionKey;
    float time;
};
/// By set (1..3, index 0..2) and garment.
inline constexpr Prompt kPrompts[3][kGarmentCount] = {
    {{"TAP ON THE TORSO TO PUT ON THE SHIRT .mp3", "Tap on the torso to put on the shirt.", 2.9f},
     {"TAP ON THE LEGS TO PUT ON THE BOTTOMS.mp3", "Tap on the legs to put on the bottoms.", 2.65f},
     {"TAP ON THE FEET TO PUT ON THE SHOES.mp3", "Tap on the feet to put on the shoes.", 2.35f},
     {"TAP ON THE HEAD TO PUT ON THE CAP.mp3", "Tap on the head to put on the cap.", 2.22f}},
    {{"TAP ON THE TORSO TO WEAR SWEATER.mp3", "Tap on the torso to put on the sweater.", 2.7f},
     {"TAP ON THE LEGS TO PUT ON THE BOTTOMS.mp3", "Tap on the legs to put on the bottoms.", 2.65f},
     {"TAP ON THE FEET TO PUT ON THE SHOES.mp3", "Tap on the feet to put on the shoes.", 2.35f},
     {"TAP ON THE HEAD FOR THE WOOLEN CAP.mp3", "Tap on the head for the woollen cap.", 2.4f}},
    {{"REMOVE THE SWEATER .mp3", "remove the sweater", 1.62f},
     {"TAP ON THE LEGS TO PUT ON THE BOTTOMS.mp3", "Tap on the legs to put on the bottoms.", 2.65f},
     {"TAP ON THE FEET TO PUT ON THE SHOES.mp3", "Tap on the feet to put on the shoes.", 2.35f},
     {"REMOVE THE WOOLEN CAP.mp3", "Remove the woollen cap.", 1.9f}},
};

/// Praise by random & 7.
inline constexpr std::array<const char*, 8> kPraise{
    "fantastic .mp3",         "great job .mp3", "intelligent .mp3",    "superb .mp3",
    "that's super cool .mp3", "too good .mp3",  "very well done .mp3", "you are awesome .mp3"};

inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kTreeSound = "tree tap.mp3";
inline constexpr const char* kShirtFormat = "ph1_season_shat%d.png";
inline constexpr const char* kBottomsFormat = "ph1_season_pent%d.png";
inline constexpr const char* kShoesFormat = "ph1_season_shues%d.png";
inline constexpr const char* kWoollenCap = "ph1_season_cap2.png";
/// The head's tap area: strictly inside these bounds.
inline constexpr float kHeadLeft = 740, kHeadRight = 925, kHeadBottom = 500, kHeadTop = 560;
inline constexpr engine::Vec2 kHeadBurst{837, 546};

// ---- The character group ------------------------------------------------------------------------

inline constexpr const char* kSkeletonJson = "All_Season_character.json";
inline constexpr const char* kSkeletonAtlas = "All_Season_character.atlas";
inline constexpr engine::Vec2 kBodyAt{830, 227}, kSkeletonAt{843, 80}, kShoesAt{848, 136},
    kBottomsAt{838, 364}, kShirtAt{839, 288};
inline constexpr std::array<engine::Vec2, 4> kDrops{{{7, 175}, {80, 169}, {10, 90}, {-80, 150}}};
inline constexpr float kDropFall = 100;
inline constexpr engine::Vec2 kCapOffset{7, -130}, kWoollenCapOffset{0, -80};
inline constexpr float kCapScale = 0.65f, kWoollenCapScale = 0.55f;
inline constexpr engine::Vec2 kShakingAnchor{0.81f, 0.15f};

// ---- The orbit --------------------------------------------------------------------------------

inline constexpr float kPointsPerMetre = 32;
inline constexpr engine::Vec2 kOrbitAt{548, 645};
inline constexpr engine::Vec2 kSunAt{548, 645};
inline constexpr engine::Vec2 kEarthStart{516.09f, 565.53f};
inline constexpr engine::Vec2 kGroundBodyAt{1, 1};
inline constexpr const char* kShapeFile = "earthRound.plist";
inline constexpr const char* kOrbitBody = "Ph1_season_orbit";
inline constexpr float kEarthRadiusOfWidth = 0.4f;
inline constexpr float kJointMaxForce = 5e10f, kJointFrequency = 25000000, kJointDamping = 1;
inline constexpr int kVelocityIterations = 25, kPositionIterations = 1;
/// Both iteration counts on a 320 x 480 screen.
inline constexpr int kSmallScreenIterations = 10;

/// The Earth's trip, once round in kTripSeconds (closed cardinal spline, tension 0).
inline constexpr float kTripSeconds = 12;
inline constexpr std::array<engine::Vec2, 18> kTrip{{
    {516.09f, 565.53f},
    {531.11f, 558.62f},
    {656.90f, 557.54f},
    {759.67f, 567.48f},
    {835.53f, 607.46f},
    {822.56f, 653.28f},
    {742.70f, 693.26f},
    {656.90f, 716.17f},
    {558.02f, 730.22f},
    {456.23f, 732.17f},
    {358.43f, 725.25f},
    {292.51f, 704.29f},
    {260.63f, 672.30f},
    {292.51f, 626.48f},
    {354.43f, 594.49f},
    {419.27f, 578.50f},
    {498.15f, 565.53f},
    {516.09f, 565.53f},
}};

/// The 82 waypoints along the path, evenly by arc length within each quarter: 0..20 from the
/// start to the upper right, 21..39 along the top, 40..62 round the left end, 63..81 back to
/// the start along the bottom.
inline constexpr std::array<engine::Vec2, 82> kWaypoints{{
    {516.1f, 565.5f}, {535.4f, 558.4f}, {559.3f, 557.6f}, {583.2f, 557.1f}, {607.1f, 556.9f},
    {631.0f, 557.0f}, {654.8f, 557.5f}, {678.7f, 558.3f}, {702.6f, 559.4f}, {726.4f, 561.3f},
    {750.0f, 565.1f}, {772.9f, 571.6f}, {795.1f, 580.5f}, {816.3f, 591.6f}, {834.8f, 606.5f},
    {839.2f, 629.0f}, {826.7f, 649.2f}, {807.9f, 663.8f}, {786.8f, 674.9f}, {764.9f, 684.5f},
    {742.7f, 693.3f}, {723.4f, 700.0f}, {703.7f, 705.6f}, {683.8f, 710.5f}, {663.8f, 714.8f},
    {643.7f, 718.7f}, {623.6f, 722.2f}, {603.3f, 725.2f}, {583.0f, 727.8f}, {562.7f, 729.8f},
    {542.3f, 731.3f}, {521.8f, 732.2f}, {501.4f, 732.6f}, {480.9f, 732.6f}, {460.4f, 732.3f},
    {440.0f, 731.7f}, {419.5f, 730.9f}, {399.1f, 729.7f}, {378.7f, 728.0f}, {358.4f, 725.2f},
    {348.0f, 723.3f}, {337.7f, 721.0f}, {327.5f, 718.2f}, {317.4f, 715.0f}, {307.4f, 711.3f},
    {297.8f, 707.0f}, {288.4f, 702.0f}, {279.3f, 696.5f}, {270.9f, 690.2f}, {263.8f, 682.3f},
    {260.6f, 672.4f}, {263.1f, 662.1f}, {268.3f, 652.9f}, {274.6f, 644.4f}, {281.7f, 636.5f},
    {289.3f, 629.2f}, {297.6f, 622.6f}, {306.4f, 616.8f}, {315.7f, 611.6f}, {325.1f, 606.8f},
    {334.8f, 602.4f}, {344.6f, 598.3f}, {354.4f, 594.5f}, {362.6f, 591.6f}, {370.9f, 589.1f},
    {379.3f, 586.8f}, {387.8f, 584.9f}, {396.2f, 583.1f}, {404.8f, 581.4f}, {413.3f, 579.7f},
    {421.8f, 578.0f}, {430.3f, 576.4f}, {438.9f, 574.8f}, {447.4f, 573.4f}, {456.0f, 571.9f},
    {464.5f, 570.6f}, {473.1f, 569.2f}, {481.7f, 567.9f}, {490.3f, 566.6f}, {498.9f, 565.4f},
    {507.5f, 564.8f}, {516.1f, 565.5f},
}};

struct Quarter {
    int first, last;  ///< waypoint tags
};
/// Quarters 1..4 (index 0..3).
inline constexpr std::array<Quarter, 4> kQuarters{{{0, 20}, {21, 39}, {40, 62}, {63, 81}}};
/// orbitQuarter while the tree waits for its tap, and when nothing may be dragged.
inline constexpr int kTreeWaits = 6, kNoQuarter = 100;
/// Quarter 1's touches must lie right of this X.
inline constexpr float kQuarterOneLeft = 533;
inline constexpr int kSoundEveryHits = 11;
inline constexpr const char* kDragSound = "earth drag.mp3";

/// Whether a touch at design point `touch` may move the Earth in quarter `q` (1..4); the
/// regions are bounded by waypoints 21, 39 and 64.
constexpr bool inQuarterRegion(int q, engine::Vec2 touch) {
    switch (q) {
        case 1:
            return touch.x > kQuarterOneLeft;
        case 2:
            return touch.x < kWaypoints[21].x && touch.y >= kWaypoints[21].y;
        case 3:
            return touch.x < kWaypoints[39].x;
        case 4:
            return touch.x > kWaypoints[64].x && touch.y < kWaypoints[64].y;
        default:
            return false;
    }
}

// ---- The sky and the orbit's pictures
// ------------------------------------------------------------

inline constexpr const char* kDaySky = "Ph1_day_sky.png";
inline constexpr const char* kNightSky = "Ph1_night_sky.png";
inline constexpr const char* kTopSky = "Ph1_sky_bg_top.png";
inline constexpr const char* kDarkTopSky = "Ph1_dark_sky_bg_top.png";
inline constexpr engine::Vec2 kTopSkyAt{512, 558};
inline constexpr const char* kOrbitImage = "Ph1_season_orbit.png";
inline constexpr const char* kSunImage = "Ph1_season_sun.png";
inline constexpr const char* kEarthImage = "Ph1_season_earth.png";
inline constexpr const char* kWaypointImage = "Ph1_season_waypoint.png";
inline constexpr const char* kMoonFormat = "Ph1_season_moon%d.png";
inline constexpr int kMoonFrames = 6;
inline constexpr float kMoonFrameSeconds = 0.15f;
inline constexpr std::array<engine::Vec2, 2> kMoons{{{120, 700}, {860, 705}}};

// z-orders of the scene layer.
inline constexpr int kSkyZ = 0, kTopSkyZ = 1, kLandZ = 2, kOrbitZ = 40, kSunZ = 42, kMoonZ = 43,
                     kCharacterZ = 45, kParticlesZ = 49, kNarrationZ = 50, kSnowZ = 100,
                     kDebugZ = 999, kPanelZ = 1000;

// ---- The season layers -------------------------------------------------------------------------

/// Every switched layer, drawn in this order; `opacity` is the summer the lesson starts with.
enum Scenery : int {
    kRainbow,
    kSpringMountain,
    kWinterMountain,
    kFallBackground1,
    kFallBackground2,
    kFallBackground4,
    kWinterBackground,
    kSpringBackground1,
    kSpringBackground2,
    kSummerRiver,
    kRiverWaves,
    kWinterRiver,
    kWinterStepStone,
    kFallStone4,
    kSpringStone4,
    kFallStones,
    kSpringStones,
    kWinterStones,
    kFallCrown,
    kSpringCrown,
    kIcedTree,
    kLayerCount
};
struct LayerRow {
    const char* asset;  ///< a row: the format with 1..3
    engine::Vec2 at;
    unsigned char opacity;
    bool row = false;
};
/// The stone rows: three stones, 120 apart, from `at`.
inline constexpr float kStoneStep = 120;
inline constexpr std::array<LayerRow, kLayerCount> kLayers{{
    {"Ph1_spring_rainbow.png", {560, 470}, 0},
    {"Ph1_spring_mountain.png", {512, 420}, 255},
    {"Ph1_winter_moutain1.png", {512, 420}, 0},
    {"Ph1_fall_background1.png", {512, 384}, 255},
    {"Ph1_fall_background2.png", {512, 384}, 255},
    {"Ph1_fall_background4.png", {512, 384}, 0},
    {"Ph1_winter_background1.png", {512, 384}, 0},
    {"Ph1_spring_background1.png", {512, 384}, 255},
    {"Ph1_spring_background2.png", {512, 384}, 255},
    {"Ph1_river_summer.png", {512, 80}, 255},
    {"Ph1_river_summer_animation1.png", {512, 80}, 255},
    {"Ph1_river_winter.png", {512, 80}, 0},
    {"Ph1_winter_step_stone1.png", {560, 85}, 0},
    {"Ph1_fall_stone4.png", {390, 200}, 0},
    {"Ph1_spring_stone4.png", {390, 200}, 255},
    {"Ph1_fall_stone%d.png", {500, 185}, 255, true},
    {"Ph1_spring_stone%d.png", {500, 185}, 255, true},
    {"Ph1_winter_stone%d.png", {500, 185}, 0, true},
    {"Ph1_tree_fall_leaf.png", {170, 440}, 255},
    {"Ph1_spring_tree_leaf.png", {170, 440}, 255},
    {"Ph1_tree_winter_all_ice.png", {170, 360}, 0},
}};
/// The seven leaves on the fall crown, from its centre.
inline constexpr std::array<engine::Vec2, 7> kLeaves{
    {{-90, 40}, {-40, 80}, {20, 60}, {80, 30}, {-60, -20}, {10, -10}, {70, -40}}};
inline constexpr float kLeafDrop = 210;
inline constexpr const char* kLeafFormat = "Ph1_leaf%d.png";

inline constexpr const char* kWinterMountainFormat = "Ph1_winter_moutain%d.png";
inline constexpr const char* kWinterBackgroundFormat = "Ph1_winter_background%d.png";
inline constexpr const char* kSnowPlist = "snow.plist";
inline constexpr const char* kSnowSound = "winter snow fall.mp3";
inline constexpr const char* kSpringSound = "spring new leaf come out.mp3";
/// Quarter 4 brings these back to full over 2 s: the summer the lesson began with.
inline constexpr std::array<Scenery, 7> kSummerLayers{
    kSpringBackground1, kSpringBackground2, kSpringMountain, kSpringStone4,
    kSpringStones,      kSpringCrown,       kSummerRiver};
inline constexpr float kSummerFade = 2;

/// Opacity of the layers crossing over at waypoint `i` of quarters 1 to 3.
constexpr unsigned char fadingOutInQuarterOne(int i) {
    return static_cast<unsigned char>(255 - 12 * i);
}
constexpr unsigned char fadingInInQuarterOne(int i) {
    return static_cast<unsigned char>(12 * i);
}
constexpr unsigned char fallBackgroundInQuarterTwo(int i) {
    const int v = 511 - 13 * i;
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}
/// The iced tree goes from full at waypoint 40 to nothing at 62.
constexpr unsigned char icedTreeInQuarterThree(int i) {
    const int v = 255 - (i - 40) * 255 / 22;
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace seasons
