// The farm scene's layout: what stands where, as tables the scene walks.
//
// Positions are design points, fitted by the scene (X·fx, Y·fy); a "screen" shift is added after
// fitting. Scales are multiples of the fit scale (k fit: X k·fx, Y k·fy) unless a name says m.
#pragma once

#include <array>

namespace farm {

struct Point {
    float x, y;
};

/// A sprite of the layout: its design point, a shift in screen units added after fitting, its
/// fit multiple and z.
struct Prop {
    const char* file;
    Point at;
    Point shift;
    float fit;
    int z;
};

inline constexpr int kTrack = 1;

// ---- Scenery ----------------------------------------------------------------------------------

inline constexpr const char* kBackground = "farmView_bg.png";
inline constexpr Prop kBorder{"farm_Wooden_border.png", {512, -160}, {0, 548}, 1, 2};
inline constexpr Prop kPond{"farm_Water_Ani_1.png", {625, 505}, {0, 0}, 1, 1};
inline constexpr const char* kPondFrame = "farm_Water_Ani_%d.png";
inline constexpr int kPondFrames = 4;
inline constexpr float kPondFrameSeconds = 0.3f;

inline constexpr Prop kMotherDuck{"Farmview_MomDuck.png", {655, 500}, {0, 0}, 1, 3};
inline constexpr const char* kDuckling = "Farmview_BabyDuck.png";
inline constexpr std::array<Point, 5> kDucklings{
    {{560, 510}, {600, 490}, {600, 510}, {560, 490}, {520, 500}}};
inline constexpr int kDucklingZ = 3;

inline constexpr Prop kBale{"farmView_Round.png", {600, 486}, {0, -60}, 1, 3};
inline constexpr Prop kCartWheel{"farmView_BoxCart-Wheel.png", {65, 501}, {200, -80}, 1, 3};
/// Bottom-centre anchor.
inline constexpr Prop kScarecrow{"farmView_Scare_Crow.png", {792, 448}, {20, -80}, 1, 3};

/// Three trees at the design origin, anchor (0.35, 0.05), swaying between −5° and 5°.
struct Tree {
    float fit;
    int z;
    float firstSwing;  ///< the angle it sways toward first
};
inline constexpr const char* kTree = "farmView_tree5.png";
inline constexpr std::array<Tree, 3> kTrees{{{1, 3, 5}, {1, 3, -5}, {0.7f, 1, 5}}};
inline constexpr float kTreeAnchorX = 0.35f, kTreeAnchorY = 0.05f;
inline constexpr float kTreeSwing = 5, kTreeSwingSeconds = 3;

// ---- The field --------------------------------------------------------------------------------

inline constexpr int kCropCount = 22;
/// Crop positions in crop-index order 1..22: row 1 (1-5), row 2 (6-11), row 3 (12-16), row 4
/// (17-22).
inline constexpr std::array<Point, kCropCount> kCrops{{
    {189, 329}, {363, 333}, {535, 336}, {715, 332}, {882, 332},              // row 1
    {97, 267},  {275, 270}, {451, 273}, {621, 275}, {777, 275}, {937, 279},  // row 2
    {189, 207}, {363, 207}, {535, 207}, {715, 207}, {882, 207},              // row 3
    {96, 133},  {275, 133}, {451, 133}, {621, 133}, {777, 133}, {937, 133},  // row 4
}};
/// Crops 1-11 (indices 0..10) are the upper half, 12-22 (11..21) the lower half.
inline constexpr int kUpperHalfEnd = 11;
inline constexpr const char* kCropMark = "farmView_Object_1.png";
inline constexpr int kCropMarkZ = 3;
inline constexpr const char* kCrop = "farmView_straw6.png";
inline constexpr int kCropZ = 4;
inline constexpr float kCropDrop = 13;  // the crop stands 13 below its mark (design)
inline constexpr float kCropSway = 2;   // degrees

/// A crop's tag is its state.
inline constexpr int kGrown = 10;
inline constexpr int kCut = 20;
inline constexpr int kGone = 0;

inline constexpr float kCutTip = 80;  // degrees, − driving left, + driving right
inline constexpr float kCutTipSeconds = 1;
inline constexpr std::array<const char*, 2> kCutFrames{"farmView_straw1.png",
                                                       "farmView_straw0.png"};
inline constexpr float kCutFrameSeconds = 0.2f;
inline constexpr std::array<const char*, 5> kGrowFrames{
    "farmView_straw3.png", "farmView_straw4.png", "farmView_straw5.png", "farmView_straw6.png",
    "farmView_straw7.png"};
inline constexpr float kGrowFrameSeconds = 1;

// ---- The tractor ------------------------------------------------------------------------------

inline constexpr const char* kTractorJson = "Character_3_S_Side.json";
inline constexpr const char* kTractorAtlas = "Character_3_S_Side.atlas";
inline constexpr Point kTractorStart{1590, 116};
inline constexpr int kTractorZ = 6;
/// The drive in from the right: by −300·fx in 5 s.
inline constexpr float kDriveIn = -300, kDriveInSeconds = 5;
/// The cutter marker, in the tractor's own coordinates (screen units).
inline constexpr const char* kMarker = "dumy.png";
inline constexpr Point kCutter{-310, 80};
/// The cutter's rectangle around the marker: (x − 50·fx, y − 50·fy, 80·fx, 80·fy).
inline constexpr float kCutterLeft = 50, kCutterBelow = 50, kCutterSize = 80;
/// The chaff burst of a cut, on the tractor.
inline constexpr const char* kChaff = "WeetNew.plist";
inline constexpr float kChaffScale = 0.4f;
inline constexpr Point kChaffAt{231, 170};
inline constexpr int kChaffZ = 30;

/// The lower rows end at x ≤ −400·fx; the upper rows run at y 300 − 60·fy (screen) and end at
/// x > 1590·fx.
inline constexpr float kLowerRowsEnd = -400;
inline constexpr float kUpperRowsY = 300, kUpperRowsDrop = 60;
inline constexpr float kUpperRowsEnd = 1590;
inline constexpr float kRowSwitchStep = 10, kRowSwitchSeconds = 5;
/// Stop distances from the finger (of fx) and the step of a frame (of fx).
inline constexpr float kLowerStop = 100, kUpperStop = 2, kDriveStep = 2;
/// A drag pulls the tractor only farther than this from it.
inline constexpr float kPullDistance = 5;

/// The tractor hint slides between these points, 1 s each way, from 5 s on.
inline constexpr const char* kTractorHint = "Common_Hand_Indication.png";
inline constexpr Point kTractorHintFrom{970, 198}, kTractorHintTo{850, 198};
inline constexpr float kTractorHintWait = 5, kTractorHintSlide = 1;
inline constexpr int kHintZ = 100;

// ---- Cloud and rain ---------------------------------------------------------------------------

inline constexpr const char* kCloud = "farmView_BoxCloud.png";
inline constexpr Point kCloudStart{1500, 667};
inline constexpr Point kCloudOverField{530, 675};
inline constexpr Point kCloudHome{1500, 677};
inline constexpr float kCloudMoveSeconds = 1;
inline constexpr int kCloudZ = 20;
/// The cloud's tag: 1 waiting for a touch, 10 raining under the finger, 0 on its way home.
inline constexpr int kCloudWaiting = 1, kCloudRaining = 10, kCloudLeaving = 0;
/// Below this height (of fy) a drag moves the cloud only sideways.
inline constexpr float kCloudLowest = 300;

inline constexpr const char* kRain = "Rain2.plist";
inline constexpr Point kRainStart{198, 48};
inline constexpr int kRainZ = 20;
/// The rain marker, in the cloud's coordinates.
inline constexpr Point kRainMarker{198, -200};
/// The rain's rectangle around the marker: (x − 35·fx, y − 40·fy, 70·fx, 80·fy).
inline constexpr float kRainLeft = 35, kRainBelow = 40, kRainWidth = 70, kRainHeight = 80;

inline constexpr const char* kCloudHint = "Indication_Hand.png";
inline constexpr Point kCloudHintAt{456, 593};
inline constexpr float kCloudHintWait = 1, kCloudHintFade = 1;

inline constexpr float kRegrowSoundWait = 1, kRegrowScaleSeconds = 1, kRegrowFade = 0.2f;

// ---- The bird ---------------------------------------------------------------------------------

inline constexpr const char* kBirdJson = "side_bird.json";
inline constexpr const char* kBirdAtlas = "side_bird.atlas";
inline constexpr const char* kBirdLoop = "idle_Fly_EB";
inline constexpr Point kBirdStart{1500, 618};
inline constexpr float kBirdScale = 0.3f;  // of m; X of fx on its flights
inline constexpr int kBirdZ = 10;
inline constexpr float kBirdEastX = 1500, kBirdWestX = -200, kBirdTurnX = 512;
inline constexpr float kBirdFlight = 5;
inline constexpr unsigned kBirdHeights = 401;  // r = random mod 401
inline constexpr float kBirdEvery = 10;

}  // namespace farm
