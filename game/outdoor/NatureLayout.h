// The nature scene's layout: what stands where, as tables the scene walks.
//
// Positions are design points, fitted by the scene (X·fx, Y·fy), with I5_Width added to X where
// `plusI5` says so. Scales are multiples of the fit scale (k fit: X k·fx, Y k·fy) unless a
// table says they are multiples of m.
#pragma once

#include <array>

namespace nature {

/// A sprite of the layout.
struct Prop {
    const char* file;
    float x, y;
    bool plusI5;
    float fit;  ///< k of "k fit"
    int z;
    bool bottomAnchor;
};

// ---- Winter ---------------------------------------------------------------------------------

inline constexpr int kSnowCount = 12;
/// The snow pieces in the order the tap rule tests them (piece 1 first).
inline constexpr std::array<Prop, kSnowCount> kSnow{{
    {"Phase1_Natureview_SnowG_1.png", 106, 646, false, 1, 4, false},
    {"Phase1_Natureview_SnowG_2.png", 807, 409, false, 1, 4, false},
    {"Phase1_Natureview_SnowG_3.png", 695, 625, false, 1, 3, false},
    {"Phase1_Natureview_SnowG_4.png", 796, 513, false, 1, 3, false},
    {"Phase1_Natureview_SnowG_6.png", 1083, 495, false, 1, 4, false},
    {"Phase1_Natureview_SnowG_7.png", 235.8086f, 563.6445f, true, 1, 3, false},
    {"Phase1_Natureview_SnowG_5.png", 879, 189, false, 1, 4, false},
    {"Phase1_Natureview_SnowG_full.png", 524, 345, false, 1, 3, false},
    {"Phase1_Natureview_SnowT_1.png", 722, 708, false, 1, 5, false},
    {"Phase1_Natureview_SnowT_2.png", 697, 625, false, 1, 5, false},
    {"Phase1_Natureview_SnowT_3.png", 732, 664, false, 1, 5, false},
    {"Phase1_Natureview_SnowT_4.png", 144, 549, false, 1, 5, false},
}};
/// Pieces whose tap is not followed by a compliment (table numbers 8 and 11).
constexpr bool snowCompliments(int piece) {
    return piece != 7 && piece != 10;
}

// ---- Spring props ---------------------------------------------------------------------------

inline constexpr int kTreeCount = 7;
/// The trees that grow when tapped, in the order the tap rule tests them: trees 1, 3, 4, 5, 6,
/// 8 and 9. Tree 1 takes longer to grow.
inline constexpr std::array<Prop, kTreeCount> kTrees{{
    {"Phase2_NatureView_Tree1.png", 816, 563, false, 0.5f, 4, true},
    {"Phase2_NatureView_Tree3.png", 663, 560, false, 0.5f, 4, true},
    {"Phase2_NatureView_Tree4.png", 299, 558, true, 0.5f, 4, true},
    {"Phase2_NatureView_Tree5.png", 79, 406, true, 1, 3, true},
    {"Phase2_NatureView_Tree6.png", 512, 479, true, 0.5f, 4, true},
    {"Phase2_NatureView_Tree8.png", 93, 172, false, 0.5f, 4, true},
    {"Phase2_NatureView_Tree9.png", 984, 210, false, 0.5f, 4, true},
}};
inline constexpr std::array<float, kTreeCount> kTreeGrowSeconds{0.5f, 0.2f, 0.2f, 0.2f,
                                                                0.2f, 0.2f, 0.2f};

inline constexpr int kFlowerCount = 3;
/// Flowers 1, 2 and 3 (tap order).
inline constexpr std::array<Prop, kFlowerCount> kFlowers{{
    {"Phase2_NatureView_Flower_1.png", 456, 148, true, 0.5f, 6, true},
    {"Phase2_NatureView_Flower_2.png", 893, 401, false, 0.5f, 5, true},
    {"Phase2_NatureView_Flower_3.png", 288, 493, true, 0.7f, 5, false},
}};

inline constexpr int kBushCount = 2;
/// Bush 1 and bush 2 (tap order); bush 2 is the same picture mirrored.
inline constexpr std::array<Prop, kBushCount> kBushes{{
    {"Phase2_NatureView_Bush_1.png", 945, 87, false, 0.4f, 5, true},
    {"Phase2_NatureView_Bush_1.png", 676, 296, false, 0.4f, 5, true},
}};

inline constexpr Prop kIceSheet{"Ice_Full.png", 705, 458, false, 1, 11, false};
inline constexpr const char* kIceCrack = "Ice_Crack.png";
inline constexpr int kFloeCount = 2;
inline constexpr std::array<Prop, kFloeCount> kFloes{{
    {"Phase2_NatureView_Ice1.png", 796, 499, false, 1, 5, false},
    {"Phase2_NatureView_Ice2.png", 599, 117, false, 1, 5, false},
}};

inline constexpr Prop kMire{"Phase2_NatureView_Mire.png", 349, 342, false, 1, 5, false};
inline constexpr Prop kGrass{"Phase2_NatureView_Grass_on-Mire.png", 335, 350, false, 1, 6, false};

inline constexpr int kPlantCount = 6;
/// Plants A..F. Each stands at (X·fx − 310, Y·fy + 80) in screen units.
inline constexpr std::array<Prop, kPlantCount> kPlants{{
    {"Phase2_NatureView_Plant1.png", 614.4766f, 284.5742f, false, 0.1f, 6, true},
    {"Phase2_NatureView_Plant4.png", 600.1094f, 201.7656f, false, 0.1f, 6, true},
    {"Phase2_NatureView_Plant3.png", 710.207f, 283.9609f, false, 0.1f, 6, true},
    {"Phase2_NatureView_Plant4.png", 725.418f, 200.9688f, false, 0.1f, 6, true},
    {"Phase2_NatureView_Plant4.png", 550, 242, false, 0.1f, 6, true},
    {"Phase2_NatureView_Plant3.png", 786, 235, false, 0.1f, 6, true},
}};
inline constexpr float kPlantShiftX = -310, kPlantShiftY = 80;
/// The order the plants are added in (A, C, E, F, B, D): later ones draw over earlier ones.
inline constexpr std::array<int, kPlantCount> kPlantAddOrder{0, 2, 4, 5, 1, 3};
/// The hole under each plant: its box is the plant's hit area while the plant is tiny.
inline constexpr const char* kHole = "Hole_hidden.png";
inline constexpr int kHoleZ = 6;
inline constexpr const char* kFinalPlant = "Phase2_NatureView_Plant7.png";

inline constexpr Prop kPond{"Phase2_Natureview_WaterAni1.png", 502, 305, false, 1, 1, false};
inline constexpr const char* kPondFrame = "Phase2_Natureview_WaterAni%d.png";
inline constexpr int kPondFrames = 5;
inline constexpr float kPondFrameSeconds = 0.1f;

// ---- Decoration -----------------------------------------------------------------------------

inline constexpr Prop kSky{"sky_ipad.png", 512, 384, false, 1, 0, false};
/// The second full snow field, under the background; never removed.
inline constexpr Prop kSnowUnder{"Phase1_Natureview_SnowG_full.png", 524, 345, false, 1, 0, false};
inline constexpr Prop kSun{"sun.png", 489, 684, false, 1, 2, false};
inline constexpr float kSunTurnSeconds = 10;
inline constexpr Prop kBackground{"Phase2_Natureview_BgI-Pad.png", 512, 384, false, 1, 2, false};
inline constexpr Prop kTree7{"Phase2_NatureView_Tree7.png", 118, 322, true, 1, 4, true};
inline constexpr Prop kStone{"Phase2_NatureView_Stone-In-Water.png", 763, 377, false, 1, 5, false};

inline constexpr int kCloudCount = 4;
inline constexpr const char* kCloud = "PlantView_cloud.png";
inline constexpr int kCloudZ = 2;
/// Each cloud's drift, drawn once: wait 1 + r%10 s, from X 1300 at 650 + r%101 to X −150 at
/// 650 + r%101, in 25 + r%6 s.
inline constexpr float kCloudFromX = 1300, kCloudToX = -150, kCloudBaseY = 650;

// ---- Creatures ------------------------------------------------------------------------------

inline constexpr int kTrack = 1;

inline constexpr const char* kTurtleJson = "Turtle.json";
inline constexpr const char* kTurtleAtlas = "Turtle.atlas";
inline constexpr float kTurtleX = 692, kTurtleY = 406, kTurtleScale = 0.2f;  // of m
inline constexpr int kTurtleZ = 10;
/// Where the turtle lands once the ice has gone.
inline constexpr float kTurtleFreeX = 763, kTurtleFreeY = 375;

inline constexpr const char* kCatJson = "Cat Standing.json";
inline constexpr const char* kCatAtlas = "Cat Standing.atlas";
inline constexpr float kCatScale = 0.3f;  // of m
inline constexpr int kCatZ = 5;
/// The walking cat waits off screen to the left; it walks to (577, 323).
inline constexpr float kWalkerX = -1171.387085f, kWalkerY = 251.886872f;
inline constexpr float kWalkToX = 577, kWalkToY = 323, kWalkSeconds = 2;
/// The idle cat sits at (857·fx − 280, 308·fy + 15) from 2 s after spring.
inline constexpr float kIdleCatX = 857, kIdleCatY = 308;

inline constexpr const char* kBirdsJson = "birds.json";
inline constexpr const char* kBirdsAtlas = "birds.atlas";
inline constexpr int kBirdsZ = 15;

struct Butterfly {
    const char* json;
    const char* atlas;
    const char* loop;
};
inline constexpr std::array<Butterfly, 3> kButterflies{{
    {"butter_fly_1.json", "butter_fly_1.atlas", "Fly"},
    {"butter_fly_2.json", "butter_fly_2.atlas", "Fly"},
    {"butter_fly_3.json", "butter_fly_3.atlas", "fly"},
}};
inline constexpr float kButterflyScale = 0.4f;  // of m
inline constexpr int kButterflyZ = 5;

/// Where creatures wait for spring (screen units).
inline constexpr float kParkedX = 100000, kParkedY = 1000000;

// Butterfly points are written (X·fx − 280, Y·fy + 15).
inline constexpr float kFlutterShiftX = -280, kFlutterShiftY = 15;
struct Point {
    float x, y;
};
/// Where butterflies 1, 2 and 3 fly to when spring comes (in 3 s, from (171.39 + I5, 31)).
inline constexpr std::array<Point, 3> kButterflyLanding{{{900, 301}, {850, 341}, {800, 301}}};
inline constexpr Point kButterflyStart{171.387085f, 31};
/// Their hovering loops: butterfly 3 through five points, 1 s each; 1 and 2 between two, 1.5 s
/// each.
inline constexpr std::array<Point, 5> kButterfly3Loop{
    {{815, 331}, {851, 391}, {901, 371}, {901, 301}, {800, 301}}};
inline constexpr std::array<Point, 2> kButterfly1Loop{{{835, 321}, {850, 391}}};
inline constexpr std::array<Point, 2> kButterfly2Loop{{{915, 261}, {900, 301}}};

// The birds' round: from (171.39·fx + I5, 71.89·fy) to (1100·fx + 2·I5, 91·fy) in 3 s with their
// call, a 2 s rest, then mirrored back to (−171.39·fx, 371.89·fy) in 3 s.
inline constexpr Point kBirdsStart{171.387085f, 71.886872f};
inline constexpr Point kBirdsEast{1100, 91};
inline constexpr Point kBirdsWest{-171.387085f, 371.886872f};
inline constexpr float kBirdsLeg = 3, kBirdsRest = 2;

// ---- Expressions ----------------------------------------------------------------------------

inline constexpr std::array<const char*, 5> kTurtleExpressions{"Down", "Left", "Up", "Right",
                                                               "Happy"};
inline constexpr std::array<const char*, 5> kCatExpressions{
    "cat_idle_looking_down_side_normal_EB", "cat_idle_looking_left_side_normal_EB",
    "cat_idle_looking_right_side_normal_EB", "cat_idle_looking_up_side_normal_EB",
    "cat_idle_happy"};

// ---- Pond probe -----------------------------------------------------------------------------

inline constexpr const char* kProbe = "Black_Dot.png";
inline constexpr float kProbeParkedX = 20000, kProbeParkedY = 20000;  // design
inline constexpr int kProbeZ = 200;

// ---- Compliments ----------------------------------------------------------------------------

/// Appreciation draws r % 6: 0..2 a line, otherwise nothing.
inline constexpr int kComplimentDraws = 6;
inline constexpr std::array<const char*, 3> kCompliments{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                                         "YOU HAVE A GREAT SPEED .mp3"};

}  // namespace nature
