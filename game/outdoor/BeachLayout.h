// The beach scene's layout and timings: what stands where, as tables the scene walks.
//
// Positions are design points, fitted by the scene (X·fx, Y·fy); `dx`, `dy` are screen offsets
// added after fitting. Scales are multiples of the fit scale (X k·fx, Y k·fy) unless the name
// says they are multiples of m. Local positions (children of another sprite) are not fitted.
#pragma once

#include <array>

namespace beach {

inline constexpr int kTrack = 1;  ///< every skeleton animation of the scene

/// A point of the layout: a design point and an offset on screen.
struct Spot {
    float x, y;
    float dx = 0, dy = 0;
};

/// A sprite of the layout.
struct Prop {
    const char* file;
    Spot at;
    float fit;  ///< k of "k fit"
    int z;
};

// ---- Sky and sea ----------------------------------------------------------------------------

inline constexpr Prop kBackground{"beatch_I-pad.png", {512, 384}, 1, 0};
inline constexpr Prop kSea{"Water_animation_1.png", {508, 380}, 1, 2};
inline constexpr float kSeaScaleY = 0.8f;  // of fy
inline constexpr const char* kSeaFrame = "Water_animation_%d.png";
inline constexpr int kSeaFrames = 8;
inline constexpr float kSeaFrameSeconds = 0.2f;

inline constexpr const char* kSkyParticles = "SkyParticle.plist";
inline constexpr Spot kSkyParticlesAt{496, 768};

inline constexpr Prop kRainbow{"beatch_Rainbow.png", {737, 670}, 1, 1};
inline constexpr const char* kSparkles = "eventPartical1.plist";
inline constexpr int kSparklesZ = 100;
inline constexpr Prop kMountain{"beatch_Mountain.png", {512, 384}, 1, 1};

inline constexpr int kCloudCount = 3;
/// White clouds 1, 2 and 3 at their homes.
inline constexpr std::array<Prop, kCloudCount> kClouds{{
    {"beatch_Cloud_1.png", {400, 647}, 1, 3},
    {"beatch_Cloud_2.png", {800, 684}, 1, 3},
    {"beatch_Cloud_3.png", {600, 695}, 1, 3},
}};
/// The first leg of each cloud's drift goes right (+1) or left (−1); the second goes back.
inline constexpr std::array<float, kCloudCount> kCloudFirstWay{1, -1, 1};
inline constexpr float kCloudLeg = 20;
inline constexpr float kCloudDriftBase = 100, kCloudDriftRange = 100;  // of fx
inline constexpr float kMergedScale = 1.3f;                            // of m

inline constexpr Prop kRainCloud{"beatch_Rainy_Cloud.png", {400, 695}, 1, 3};
inline constexpr int kLightningCount = 3;
inline constexpr const char* kLightning = "beatch_Lightning_%d.png";
inline constexpr std::array<Spot, kLightningCount> kLightningAt{{{150, -30}, {300, -30}, {500, 0}}};
inline constexpr const char* kRain = "Rain2.plist";
inline constexpr Spot kRainAt{193, 65};
inline constexpr int kRainZ = 10;
/// The rain cloud's legs, 1 s each, the last one off the right edge.
inline constexpr std::array<Spot, 4> kRainPath{{{531, 646}, {642, 534}, {818, 686}, {2000, 686}}};
inline constexpr float kRainLeg = 1;

inline constexpr const char* kHintHand = "Indication_Hand.png";
inline constexpr Spot kHintHandAt{765, 534};
inline constexpr int kHintHandZ = 20;
inline constexpr float kHintBelowCloud = 100;  // of fy

inline constexpr const char* kSunRays = "beatch_sun-rays.png";
inline constexpr const char* kSun = "beatch_Sun.png";
inline constexpr Spot kSunAt{291, 709};
inline constexpr int kSunZ = 2;
inline constexpr float kRockSeconds = 3, kRaysRock = 10, kSunRock = 5;
inline constexpr int kDimmed = 150;

// ---- The beach ------------------------------------------------------------------------------

inline constexpr Prop kTable{"beatch_Table.png", {488, 316}, 1, 10};
inline constexpr Prop kUmbrella{"beatch_Umbrella1.png", {370, 441}, 1, 10};
inline constexpr const char* kUmbrellaImage = "beatch_Umbrella%d.png";
inline constexpr int kUmbrellaImages = 4;
/// The umbrella's tap rectangle: origin and size, both fitted.
inline constexpr float kUmbrellaBoxX = 200, kUmbrellaBoxY = 460, kUmbrellaBoxW = 350,
                       kUmbrellaBoxH = 100;
inline constexpr Prop kChair{"Beach_Chair.png", {322, 305, 0, -30}, 1, 11};

inline constexpr Prop kMelon{"beatch_Water-Melon1.png", {465, 371}, 1, 11};
inline constexpr const char* kMelonFrame = "beatch_Water-Melon%d.png";
inline constexpr int kMelonFrames = 6;
inline constexpr float kMelonFrameSeconds = 0.14f;
inline constexpr Prop kJuice{"beatch_Glass_Juice1.png", {537, 400}, 1, 11};
inline constexpr const char* kJuiceEmpty = "beatch_Glass_Juice2.png";
inline constexpr const char* kCrumbs = "eating.plist";
inline constexpr Spot kCrumbsAt{370, 372};
inline constexpr int kCrumbsZ = 100;
inline constexpr int kCarriedZ = 50;
inline constexpr float kMelonAboveFinger = 30, kJuiceAboveFinger = 50;  // of fy
/// The cat's mouth: a square at (390·fx, 365 − 80·fy), 5·fx by 5·fy.
inline constexpr float kMouthX = 390, kMouthY = 365, kMouthDown = 80, kMouthSide = 5;
/// Where the melon is eaten, (390·fx − 35, 346·fy − 60), and how far it rises meanwhile.
inline constexpr Spot kMelonEatenAt{390, 346, -35, -60};
inline constexpr float kMelonRise = 20, kMelonRiseSeconds = 0.7f;
inline constexpr Spot kJuiceDrunkAt{440, 324, -40, -55};
inline constexpr float kFoodHomeSeconds = 0.5f;

inline constexpr Prop kTub{"beatch_Bath_Tube.png", {813, 393}, 1, 11};
/// The tub's shadow and waves (local, z −1), each alternating with its "_2" picture.
struct Flicker {
    const char* first;
    const char* second;
    Spot at;
};
inline constexpr std::array<Flicker, 2> kTubFlickers{{
    {"beatch_Shdow_in-Water_1.png", "beatch_Shdow_in-Water_2.png", {50, 3}},
    {"beatch_Waves_1.png", "beatch_Waves_2.png", {42, 18}},
}};
inline constexpr float kFlickerSeconds = 0.2f;

inline constexpr Prop kBubble1{"beatch_Thinking_Bubble1.png", {380, 361, 0, -50}, 1, 10};
inline constexpr Prop kBubble2{"beatch_Thinking_Bubble2.png", {309, 418, 0, -50}, 1, 120};
inline constexpr Prop kStone{"beatch_Stone.png", {-20, 371, 0, -70}, 1, 20};

// ---- The tree and the monkey ----------------------------------------------------------------

inline constexpr Prop kTrunk{"tree_Wood.png", {151, 333, 0, -70}, 1, 20};
inline constexpr const char* kCoconut = "beatch_coconut_1.png";
inline constexpr Spot kHangingCoconutAt{62, 411};
inline constexpr int kHangingCoconutZ = 10;
inline constexpr Spot kCoconutAt{139, 603};
inline constexpr int kCoconutZ = 10, kCoconutFallingZ = 50;
struct Leaf {
    const char* file;
    Spot at;
    float anchorX, anchorY;
    int z;
};
inline constexpr std::array<Leaf, 4> kLeaves{{
    {"tree_leaf01.png", {70, 455}, 0.3f, 0.9f, 20},
    {"tree_leaf02.png", {97, 446}, 0.8f, 0.1f, 19},
    {"tree_leaf03.png", {96, 448}, 0.9f, 0.5f, 18},
    {"tree_leaf04.png", {106, 439}, 0.1f, 0.9f, 18},
}};
inline constexpr float kLeafTurn = 0.3f, kLeafAngle = -10;

inline constexpr const char* kMonkeyJson = "monkey_update.json";
inline constexpr const char* kMonkeyAtlas = "monkey_update.atlas";
inline constexpr Spot kMonkeyAt{-200, 193};
inline constexpr Spot kMonkeyUnderTree{144, 193};
inline constexpr float kMonkeyScale = 0.5f;  // of m
inline constexpr int kMonkeyZ = 20;

// ---- Creatures ------------------------------------------------------------------------------

inline constexpr const char* kCrabJson = "crab.json";
inline constexpr const char* kCrabAtlas = "crab.atlas";
inline constexpr Spot kCrabAt{500, 116};
inline constexpr float kCrabScale = 0.1f;  // of m
inline constexpr int kCrabZ = 6;
/// Where a tap sends the crab, by its waypoint index.
inline constexpr std::array<Spot, 4> kCrabWaypoints{{{587, 120}, {808, 120}, {751, 84}, {507, 98}}};
inline constexpr float kCrabRun = 3;
/// The crab's patrol, 5 s a leg, for ever.
inline constexpr std::array<Spot, 3> kCrabPatrol{{{727, 100}, {539, 90}, {380, 98}}};
inline constexpr float kCrabPatrolLeg = 5;

inline constexpr const char* kCatJson = "Cat_Betch_satanding.json";
inline constexpr const char* kCatAtlas = "Cat_Betch_satanding.atlas";
inline constexpr float kCatScale = 0.7f;  // of m; the walking cat's X scale is ±0.7·fx
inline constexpr int kCatZ = 20;
inline constexpr Spot kSeatedCatAt{370, 273, 40, -130};
inline constexpr Spot kWalkingCatAt{333, 168};
inline constexpr Spot kFrontCatAt{645, 177};
inline constexpr Spot kSwimmingCatAt{804, 296};
inline constexpr std::array<const char*, 3> kSwimHiddenSlots{"Leg_01_L", "Leg_01_R",
                                                             "cloth_5/5_cloth_pent"};
inline constexpr const char* kCatRain = "swim_rain1.png";
inline constexpr float kCatRainScale = 2.5f;
/// The rain sprite over the seated, front and swimming cats (local).
inline constexpr Spot kSeatedRainAt{-85, 262}, kFrontRainAt{-60, 262}, kSwimRainAt{0, 262};
inline constexpr int kRainFlashes = 20;
inline constexpr float kRainFlash = 0.1f;

inline constexpr const char* kBirdJson = "side_bird.json";
inline constexpr const char* kBirdAtlas = "side_bird.atlas";
inline constexpr Spot kBirdAt{1500, 618};
inline constexpr float kBirdScale = 0.3f;  // of m, mirrored at start; its X scale is ±0.3·fx
inline constexpr int kBirdZ = 10;
inline constexpr float kBirdFlight = 5;
inline constexpr float kBirdEast = 1500, kBirdWest = -200;
inline constexpr int kBirdHeights = 401;  // a design height of 0..400

inline constexpr int kDropCount = 20;
inline constexpr const char* kDrop = "water-drop.png";
inline constexpr int kDropZ = 20, kDropOpacity = 150;
inline constexpr float kDropFirstX = 600, kDropStepX = 20;  // a row of five, four times
inline constexpr int kDropRow = 5;
inline constexpr Spot kDropsAt{0, 340, 0, 120};
inline constexpr float kDropFall = 150;  // of fy

// ---- The cat's walks ------------------------------------------------------------------------

inline constexpr float kWalkLeg = 1.5f;
/// Where the walk to the tub is put back to once it has started (screen).
inline constexpr float kSwimWalkRestartX = 500, kSwimWalkRestartY = 180;
/// The walk to the chair from the front: (333·fx + 170, 168·fy).
inline constexpr Spot kToChairAt{333, 168, 170, 0};
/// The walk to the chair after a swim, then after the rain from the front.
inline constexpr std::array<Spot, 2> kSwimToChair{{{645, 177}, {403, 138}}};
inline constexpr Spot kFrontToChairAt{403, 138, 70, 0};
/// Where the swimming cat climbs out (design), scaling to 0.7·m.
inline constexpr Spot kClimbOutAt{764, 317};
inline constexpr float kClimbOut = 0.5f;
/// The swim: three legs of 3 s, each with its scale (of m).
struct SwimLeg {
    Spot at;
    float scale;
};
inline constexpr std::array<SwimLeg, 3> kSwim{{
    {{982, 454, -60, -30}, 0.4f},
    {{655, 438, 0, -30}, 0.5f},
    {{764, 317, -30, 0}, 0.7f},
}};
inline constexpr float kSwimLeg = 3, kSwimOver = 9;

// ---- Tags -----------------------------------------------------------------------------------

inline constexpr int kTagFree = 0;
inline constexpr int kTagHeld = 10;     ///< food or cloud dragged; tub: cat seated; chair: front
inline constexpr int kTagEaten = 20;    ///< food unavailable; tub: swim over; chair: swimming
inline constexpr int kTagInFront = 30;  ///< tub: the cat stands in front
inline constexpr int kTagCanRain = 10;
inline constexpr int kTagCanShake = 10;

// ---- Idle life ------------------------------------------------------------------------------

inline constexpr int kQuietTicksForSad = 30;
inline constexpr float kCatSoundLock = 10;
inline constexpr std::array<const char*, 8> kSeatedIdle{"Sit_idle",  "Sit_Idle_EB", "Sit_Happy",
                                                        "Sit_Down",  "Sit_Down",    "Sit_Left_Side",
                                                        "Sit_Right", "Sit_Up"};
inline constexpr int kSeatedIdleWithSound = 3;
inline constexpr std::array<const char*, 8> kSwimIdle{"Swim_idle",     "Swim_idle_EB", "Swim_Happy",
                                                      "Swim_Happy_EB", "Swim_Down",    "Swim_Left",
                                                      "Swim_Right",    "Swim_Up"};
inline constexpr std::array<const char*, 8> kFrontIdle{"Idle", "Idle_EB", "Happy", "Happy_EB",
                                                       "Down", "Right",   "Left",  "Up"};

// ---- Sounds and timings ---------------------------------------------------------------------

inline constexpr const char* kWelcomeLine = "LET'S DO SOME ACTIVITY ON THE BEACH.mp3";
inline constexpr const char* kCloudsLine = "TAP ON THE CLOUDS AND SEE WHAT HAPPENS.mp3";
inline constexpr float kCloudsLineDelay = 5, kCloudsLineLength = 2.95f;
inline constexpr const char* kRainingLine = "AWW IT'S RAINING .mp3";
inline constexpr const char* kKittyLine = "THE KITTY IS ENJOYING .mp3";
inline constexpr const char* kRainbowSound = "rainbow .mp3";
inline constexpr float kRainbowSoundLength = 2.55f;
inline constexpr float kRainbowWait = 4, kRainbowFill = 1, kRainbowShown = 2;
inline constexpr float kRainLasts = 4;  ///< resetCloud comes then
}  // namespace beach
