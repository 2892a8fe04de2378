// Bird feeding: the layout, the birds, the sounds and the timings, as tables.
//
// Design points (fitted by the scene); the bird house's children stand in the house's own
// space. Times are seconds.
#pragma once

#include <array>

#include "engine/base/Math.h"

namespace birdview {

inline constexpr int kBirdCount = 3;

// ---- Scenery (rows 1 to 10 and 15) ----------------------------------------------------------

enum class Scenery { Sprite, Particles, SwayingTree, SwayingFlower };

struct SceneryRow {
    Scenery kind;
    const char* asset;
    engine::Vec2 at;
    float i5Times = 0;  ///< I5_Width times this is added to the fitted X
};

/// Rows 1 to 10, in drawing order, at z 0.
inline constexpr std::array<SceneryRow, 13> kScenery{{
    {Scenery::Sprite, "Phase3_BirdView_BG.png", {512, 384}},
    {Scenery::Particles, "SkyParticle.plist", {512, 784}},
    {Scenery::Sprite, "Phase3_BirdView_tree2.png", {919, 533}, 3},
    {Scenery::Sprite, "wood.png", {511, 398}},
    {Scenery::SwayingTree, "Phase3_BirdView_tree.png", {521, 265}},
    {Scenery::Sprite, "phase3_BirdView_smallTree1.png", {37, 362}},
    {Scenery::Sprite, "phase3_BirdView_smallTree2.png", {997, 360}},
    {Scenery::Sprite, "phase3_BirdView_grass.png", {85, 310}},
    {Scenery::Sprite, "Phase3_BirdView_cart.png", {884, 357}},
    {Scenery::SwayingFlower, "Phase3_BirdView_flower_1.png", {446, 190}},
    {Scenery::SwayingFlower, "Phase3_BirdView_flower_2.png", {733, 311}},
    {Scenery::SwayingFlower, "Phase3_BirdView_flower_3.png", {795, 170}},
    {Scenery::SwayingFlower, "Phase3_BirdView_flower_4.png", {976, 251}},
}};
/// Indexes into kScenery.
inline constexpr size_t kBackgroundIndex = 0, kWoodIndex = 3, kBigTreeIndex = 4;

inline constexpr const char* kLeafBurstPlist = "Tree_Touch.plist";
inline constexpr engine::Vec2 kLeafBurstAt{400, 700};
/// The leaf burst's picture, formatted with 2 (odd draw) or 1 (even draw).
inline constexpr const char* kLeafTextureFormat = "BirdView_leaf%d.png";

inline constexpr const char* kTableImage = "Phase3_BirdView_Table.png";
inline constexpr engine::Vec2 kTableAt{217, 209};

// ---- The bird house, the box and the ring ------------------------------------------------------

inline constexpr const char* kHouseImage = "Phase3_BirdView_Home.png";
inline constexpr engine::Vec2 kHouseAt{723, 563};
/// The food in the house: 1 full .. 4 empty.
inline constexpr std::array<const char*, 4> kFoodFrames{
    "Phase3_BirdView_Food_Anim1.png", "Phase3_BirdView_Food_Anim2.png",
    "Phase3_BirdView_Food_Anim3.png", "Phase3_BirdView_Food_Anim4.png"};
inline constexpr engine::Vec2 kFoodInHouse{41, 41};
inline constexpr std::array<const char*, 2> kSeedFrames{"Phase3_BirdView_Seed_Anim1.png",
                                                        "Phase3_BirdView_Seed_Anim2.png"};
inline constexpr engine::Vec2 kSeedsInHouse{30, 45};
inline constexpr float kSeedFrameSeconds = 0.1f;

inline constexpr const char* kBoxImage = "Phase3_BirdView_Seed_Box.png";
inline constexpr engine::Vec2 kBoxHome{229, 292};
inline constexpr int kBoxZ = 1000;
/// The box pulses by 0.1 of the fitting factors, 1 s each way.
inline constexpr float kBoxPulseGrowth = 0.1f, kBoxPulseSeconds = 1.0f;
/// The box rides this far above the finger (times fy).
inline constexpr float kBoxAboveFinger = 80;

inline constexpr const char* kRingImage = "Round_Indication1.png";
/// The ring stands this far left of and below the house (times the fitting factors).
inline constexpr engine::Vec2 kRingFromHouse{-50, -107};
inline constexpr float kRingScale = 0.8f, kRingPulseGrowth = 0.1f, kRingPulseSeconds = 0.8f;

/// The big tree's tap area, from the tree's foot (times the fitting factors), and the touch
/// square's side.
inline constexpr engine::Rect kTreeTapArea{-400, 200, 800, 400};
inline constexpr float kTouchSquare = 10;

// ---- Swaying ------------------------------------------------------------------------------------

/// The big tree and the house turn to these angles; each flower turns by its three angles, in
/// base + u seconds (u drawn once per rotation).
inline constexpr std::array<float, 3> kTreeAngles{-0.5f, 0.5f, 0};
inline constexpr std::array<float, 3> kHouseAngles{2, -2, 0};
inline constexpr std::array<float, 3> kSwaySeconds{1, 2, 1};
inline constexpr std::array<float, 3> kFlowerTurns{-5, 10, -5};

// ---- Birds -------------------------------------------------------------------------------------

struct Bird {
    engine::Vec2 start;
    engine::Vec2 perch;
    engine::Vec2 atFood;  ///< where it eats
    float eatingTurn;     ///< degrees over kEatingSeconds
    float leaveX;         ///< where it flies off to
};
inline constexpr std::array<Bird, kBirdCount> kBirds{{
    {{1500, 544}, {770, 618}, {660, 390}, -20, -500},
    {{241, 900}, {500, 625}, {690, 390}, 20, 1500},
    {{-392, 535}, {306, 583}, {690, 390}, 20, 1500},
}};
inline constexpr const char* kBirdJsonFormat = "birds_%d.json";
inline constexpr const char* kBirdAtlasFormat = "birds_%d.atlas";
inline constexpr const char* kBirdSoundFormat = "Bird %d.mp3";
inline constexpr int kBirdZ = 5;
inline constexpr float kBirdScale = 0.35f;
inline constexpr int kBirdTrack = 1;
/// The birds leave at a height of 300 + (a draw modulo 401).
inline constexpr float kLeaveLowest = 300;
inline constexpr unsigned kLeaveHeights = 401;

// Animations of the bird skeletons.
inline constexpr const char* kFlying = "idle_Fly";
inline constexpr const char* kPerched = "idle";
inline constexpr const char* kLooking = "idle_EB";
inline constexpr const char* kEating = "idle_Eating";
inline constexpr const char* kTakingOff = "idle_fly_start";
inline constexpr const char* kFlyingAway = "idle_Fly_EB";

// ---- Sounds
// ---------------------------------------------------------------------------------------

inline constexpr const char* kGreeting = "TIME TO FEED THE BIRDS.mp3";
inline constexpr float kGreetingSeconds = 2.01f;
inline constexpr const char* kInvitation = "PUT SOME GRAINS .mp3";
inline constexpr float kInvitationSeconds = 1.33f;
inline constexpr float kBeforeGreeting = 0.5f, kBetweenLines = 0.5f;
inline constexpr const char* kFlySound = "bird fly.mp3";
inline constexpr const char* kPeckSound = "bird eat tap.mp3";
inline constexpr const char* kTreeSound = "tree tap.mp3";
inline constexpr const char* kBoxSound = "tap button.mp3";
inline constexpr const char* kPourSound = "dana put in tray.mp3";
inline constexpr float kPourSoundSeconds = 0.5f;
inline constexpr float kPeckSeconds = 0.5f, kBetweenPecks = 0.5f;
inline constexpr float kLeaveSoundSeconds = 2;

// ---- Timings
// ----------------------------------------------------------------------------------------

inline constexpr float kFlyInSeconds = 2;
inline constexpr float kFirstIdle = 2.5f, kPeckEvery = 3, kBackToIdle = 1;
inline constexpr float kTouchOnAfter = 3;
inline constexpr float kLeafBurstLock = 1.5f;
// After a drop: the box flies over, tips and comes back; the grain pours and fills the house.
inline constexpr engine::Vec2 kBoxOverHouse{620, 500};
inline constexpr float kBoxToHouse = 0.3f, kBoxTip = 45, kBoxTipSeconds = 0.5f, kBoxPouring = 2.0f,
                       kAtOnce = 0.0001f;
inline constexpr float kPourStart = 0.8f, kPourSeconds = 2.0f;
inline constexpr float kFillFrameSeconds = 1.0f, kEmptyStart = 0.5f, kEmptyFrameSeconds = 0.5f;
inline constexpr float kCallBird = 3.8f, kFlyToFood = 2, kStartEating = 2.5f;
inline constexpr float kEatingSeconds = 3, kLeaveAfterEating = 3, kFlyAwaySeconds = 4;
inline constexpr float kBoxReadyAfterLeaving = 2, kCompleteBurstDelay = 2;
/// The bursts at the house stand this far right of and below it (times the fitting factors).
inline constexpr engine::Vec2 kBurstFromHouse{50, -50};

/// The view this activity marks visited.
inline constexpr int kVisitedView = 7;

// ---- Wide screen
// --------------------------------------------------------------------------------------

inline constexpr float kWideLayerScaleX = 0.8f, kWideGroundScaleX = 1.26f, kWidePanelScaleY = 0.8f;
/// The settings panel moves right by 2.5·I5_Width; its menu control grows by 0.2 and rises
/// by 1.5·I5_Width.
inline constexpr float kPanelShiftI5 = 2.5f, kMenuGrowth = 0.2f, kMenuLiftI5 = 1.5f;

}  // namespace birdview
