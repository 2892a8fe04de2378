// The water cycle's tables: where everything stands in the park, the clouds and their bunches,
// the drops, the eleven spoken lines and four thoughts, the painter's moods and the sounds.
//
// Positions are design points (fitted with the window's factors when placed) unless a field
// says "points". Bunch clouds are numbered 0..17 in the play (cloud k is white cloud 8 + k
// with its dark twin); bunch b (1..3) is clouds 6(b − 1) .. 6(b − 1) + 5.
#pragma once

#include <array>
#include <cstdint>

namespace water {

struct Point {
    float x, y;
};

// ---- Images ------------------------------------------------------------------------------
inline constexpr const char* kSkyDay = "water_Cycle_sky1.png";
inline constexpr const char* kSkyStorm = "water_Cycle_sky2.png";
inline constexpr const char* kBuilding = "Building.png";
inline constexpr const char* kBackground = "water_Cycle_background_ipad.png";
inline constexpr const char* kStormShade = "Complete_PopupBg.png";
inline constexpr const char* kPuddleFormat = "water_Cycle_floor_water%d.png";  // 1..4
inline constexpr const char* kSunRays = "water_Cycle_sun-rays.png";
inline constexpr const char* kSun = "water_Cycle_sun.png";
inline constexpr const char* kFlowerFormat = "water_Cycle_floor_flower%d.png";  // 1..3
inline constexpr const char* kFountain = "water_Cycle_fontain.png";
inline constexpr const char* kUmbrellaTarget = "water_Cycle_colors_duck.png";
inline constexpr const char* kBoatFormat = "Boat_Body%d.png";  // 1..8
inline constexpr const char* kBench = "water_Cycle_banch.png";
inline constexpr const char* kChair = "water_Cycle_ChairSit.png";
inline constexpr const char* kRiver = "water_Cycle_river_day.png";
inline constexpr const char* kRippleFormat = "water_Cycle_River_Anim%d.png";
inline constexpr const char* kLight = "water_Cycle_light.png";
inline constexpr const char* kWhiteCloud = "water_Cycle_Cloud_White.png";
inline constexpr const char* kDarkCloud = "water_Cycle_Cloud_Dark.png";
inline constexpr const char* kLightningFormat = "water_cycle_cloud%d.png";
inline constexpr const char* kDrop = "water-drop.png";
inline constexpr std::array<const char*, 2> kDucks{"water_Cycle_duck.png", "Duck_Water_Anim1.png"};
inline constexpr const char* kFrog = "water_Cycle_frog.png";
inline constexpr const char* kBridge = "water_Cycle_bridge.png";
inline constexpr const char* kBird = "water_Cycle_bird.png";
inline constexpr const char* kGrassFormat = "graas_%d.png";  // 1..4
inline constexpr const char* kFountainFormat = "fountain_animate_%d.png";
inline constexpr const char* kThinkingBubble = "ph1_character_thinking 2.png";
inline constexpr const char* kDialogBox = "dialogBox1.png";
inline constexpr const char* kUmbrellaFormat = "water_Cycle_umbrella%d.png";  // 1..6
inline constexpr const char* kCaptionFont = "arial.ttf";
inline constexpr const char* kPainterJson = "water_Cycle_Char.json";
inline constexpr const char* kPainterAtlas = "water_Cycle_Char.atlas";
inline constexpr const char* kEvaporation = "evopration_particale.plist";
inline constexpr const char* kRain = "Rain_Particale.plist";

inline constexpr std::array<const char*, 7> kSparkles{
    "characterSparkle_blue_wide.plist", "characterSparkle_cyan_wide.plist",
    "characterSparkle_cyan.plist",      "characterSparkle_red_wide.plist",
    "characterSparkle_red.plist",       "characterSparkle_yellow_wide.plist",
    "characterSparkle_yellow.plist",
};

// ---- Sounds ------------------------------------------------------------------------------
inline constexpr const char* kMusic = "music.mp3";
inline constexpr const char* kLineAudioFormat = "ph1_watervocal_%d.mp3";
inline constexpr const char* kLineTextFormat = "ph1_water_%d";
inline constexpr const char* kThoughtAudioFormat = "ph1_water_tab_%d.mp3";
inline constexpr const char* kThoughtTextFormat = "ph1_water_tab_%d";
inline constexpr const char* kSunTapSound = "sun tap.mp3";
inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kCloudTapSound = "cloud tap.mp3";
inline constexpr const char* kBunchSound = "tap pond & cloud drag up.mp3";
inline constexpr const char* kUmbrellaOpenSound = "umbrella open.mp3";
inline constexpr const char* kUmbrellaInHandSound = "umbrella in hand.mp3";
inline constexpr const char* kThunderSound = "thunder Lightning.mp3";
inline constexpr const char* kRainSound = "rain.mp3";
inline constexpr const char* kWipeSound = "water cleaning.mp3";
inline constexpr float kWipeSoundSeconds = 0.5f;
inline constexpr const char* kFrogSound = "Frog.mp3";

// ---- The park ------------------------------------------------------------------------------
inline constexpr Point kSkyAt{512, 429};
inline constexpr Point kBuildingAt{512, 429};
inline constexpr Point kBackgroundAt{512, 384};
inline constexpr Point kCentre{512, 384};
inline constexpr int kStormShadeZ = 100;
inline constexpr std::array<Point, 6> kPuddles{
    {{174, 300}, {861, 397}, {467, 300}, {745, 129}, {758, 226}, {881, 127}}};
inline constexpr int kPuddleImages = 4;
inline constexpr Point kSunAt{654, 667};
/// On the grass in front of the river and around the painter, below the horizon.
inline constexpr std::array<Point, 17> kGroundFlowers{{
    {60, 90},
    {130, 60},
    {215, 95},
    {300, 55},
    {380, 100},
    {455, 60},
    {530, 120},
    {600, 70},
    {660, 150},
    {700, 40},
    {820, 60},
    {880, 190},
    {960, 80},
    {1000, 230},
    {420, 200},
    {560, 250},
    {250, 330},
}};
inline constexpr int kFlowerImages = 3;
inline constexpr Point kFountainAt{317, 346};
inline constexpr Point kUmbrellaTargetAt{615, 356};
inline constexpr Point kBoatAt{600, 215};
inline constexpr Point kBenchAt{1010, 354};
inline constexpr Point kChairAt{920, 383};
inline constexpr Point kRiverAt{144, 242};
inline constexpr Point kRipplesAt{251, 236};
inline constexpr int kRippleFrames = 4;
inline constexpr float kRippleFrameSeconds = 0.25f;
inline constexpr float kRipplePulseScale = 1.05f;  ///< × the fitting factors
inline constexpr float kRipplePulseSeconds = 2;
inline constexpr Point kLightAt{512, 600};
inline constexpr std::array<Point, 3> kFrogs{{{142, 309}, {466, 310}, {146, 150}}};
inline constexpr Point kBridgeAt{45, 322};
inline constexpr Point kBirdAt{225, 415};
inline constexpr std::array<Point, 8> kGrass{
    {{35, 40}, {190, 130}, {340, 185}, {505, 35}, {640, 300}, {790, 330}, {935, 300}, {990, 30}}};
inline constexpr int kGrassImages = 4;
inline constexpr Point kFountainWaterAt{337, 531};
inline constexpr int kFountainFrames = 71;
inline constexpr float kFountainFrameSeconds = 0.1f;

// ---- Ducks and the bird --------------------------------------------------------------------
struct DuckPath {
    Point start;
    float reach;  ///< design units the duck swims to the right of its start and as far left
    float leg;    ///< seconds of the short legs; the long leg back takes twice as long
};
inline constexpr std::array<DuckPath, 2> kDuckPaths{{{{110, 215}, 60, 3}, {{190, 160}, 70, 5}}};
inline constexpr std::array<float, 4> kBirdRock{8, -8, 5, 0};  ///< degrees, 0.4 s each
inline constexpr float kBirdRockStep = 0.4f;
inline constexpr float kBirdPause = 5;

// ---- Narration boxes --------------------------------------------------------------------------
inline constexpr Point kThinkingLayerAnchor{0.4f, 0.53f};
inline constexpr Point kThinkingBubbleAt{650, 554};
inline constexpr float kThinkingBubbleScale = 0.6f;  ///< × the fitting factors
inline constexpr float kThinkingLabelX = 650;
inline constexpr float kThinkingLabelY = 520;        ///< × the vertical factor, then
inline constexpr float kThinkingLabelYPoints = -80;  ///< these points
inline constexpr float kThinkingLabelSize = 15;
inline constexpr float kThinkingBoxLess = 220;  ///< the label box is the bubble less this wide
inline constexpr int kThinkingLayerZ = 50;
inline constexpr int kThinkingBubbleZ = 1000;
inline constexpr int kThinkingLabelZ = 1001;
inline constexpr const char* kThinkingFirstText = "ph1_water_tab_4";

inline constexpr Point kBoxLow{350, 205};
inline constexpr Point kLabelLow{350, 185};
inline constexpr Point kBoxHigh{350, 505};
inline constexpr Point kLabelHigh{350, 485};
inline constexpr float kCaptionSize = 30;
inline constexpr float kCaptionBoxLess = 50;  ///< the label box is the dialog box less this wide
inline constexpr int kNarrationLayerZ = 1000;
inline constexpr int kCaptionZ = 101;
inline constexpr const char* kCaptionFirstText = "ph1_water_1";

inline constexpr int kParticleLayerZ = 1000;
inline constexpr int kSettingPanalZ = 100000;

// ---- The umbrella and the painter ---------------------------------------------------------
inline constexpr Point kUmbrellaHome{980, 247};
inline constexpr int kUmbrellaZ = 8;
inline constexpr int kHeldUmbrellaZ = 100;
inline constexpr int kUmbrellaFrames = 6;
inline constexpr float kUmbrellaFrameSeconds = 0.1f;
inline constexpr Point kUmbrellaInHand{441, 428};
inline constexpr float kUmbrellaPulse = 1.1f;  ///< × mean fit
inline constexpr float kUmbrellaPulseSeconds = 1;

inline constexpr Point kPainterAt{762, 283};
inline constexpr float kPainterScale = 0.6f;  ///< × the fitting factors
inline constexpr Point kSparklesAt{750, 405};
inline constexpr int kTrack = 1;

// ---- Clouds --------------------------------------------------------------------------------
inline constexpr int kCloudPairs = 50;
inline constexpr int kSmallClouds = 8;
inline constexpr int kBunchClouds = 18;
inline constexpr int kFirstBunchCloud = kSmallClouds;  ///< white cloud index of cloud 0
inline constexpr int kCloudsPerBunch = 6;
inline constexpr int kCloudZ = 3;
inline constexpr uint8_t kCloudOpacity = 240;
inline constexpr Point kParked{100000, 100000};
/// The shift of the low clouds from their points, in screen points.
inline constexpr Point kLowCloudShift{-150, 60};
inline constexpr std::array<Point, kSmallClouds> kSmallCloudPoints{
    {{297, 112}, {387, 100}, {476, 107}, {572, 97}, {333, 85}, {440, 87}, {528, 80}, {629, 80}}};
/// Where the six clouds of every bunch wait over the river before a swipe sends them up.
inline constexpr std::array<Point, kCloudsPerBunch> kBunchStartPoints{
    {{300, 100}, {380, 92}, {460, 104}, {540, 95}, {340, 84}, {500, 86}}};
/// Targets of bunch b's clouds (b = 1..3), in order: (X, Y) is X × horizontal factor − the
/// wide-screen offset across and Y × vertical factor up.
inline constexpr std::array<std::array<Point, kCloudsPerBunch>, 3> kBunchTargets{{
    {{{236.38f, 666.46f},
      {411.16f, 674.46f},
      {591.77f, 670.52f},
      {772.54f, 654.55f},
      {884.41f, 568.70f},
      {149.48f, 585.64f}}},
    {{{337.23f, 586.61f},
      {539.89f, 599.58f},
      {724.71f, 584.67f},
      {328.02f, 634.52f},
      {196.50f, 498.82f},
      {700.17f, 558.76f}}},
    {{{530.97f, 543.73f},
      {692.77f, 661.52f},
      {646.73f, 695.45f},
      {907.27f, 651.52f},
      {177.24f, 699.43f},
      {334.31f, 599.64f}}},
}};
inline constexpr float kBunchFlight = 1.5f;
inline constexpr float kFirstCloudFlight = 1;  ///< the first cloud of bunch 1
inline constexpr uint8_t kSmallCloudOpacity = 50;
inline constexpr float kSmallCloudScale = 0.5f;  ///< × mean fit

/// Storm fades of cloud k (0..17), whole seconds: the dark twin in, the white cloud out.
constexpr float darkFadeSeconds(int k) {
    return static_cast<float>((k + 9) / 3);
}
constexpr float whiteFadeSeconds(int k) {
    return static_cast<float>((k + 9) / 2);
}
inline constexpr std::array<int, 6> kLightningFrames{2, 3, 4, 4, 3, 2};
inline constexpr float kLightningFrameSeconds = 0.1f;
inline constexpr float kLightningEvery = 0.5f;

// ---- Opacity markers -------------------------------------------------------------------------
/// A formed bunch has its first white cloud at this opacity.
inline constexpr uint8_t kBunchFormed = 250;
/// Cloud 0 once the storm has been scheduled.
inline constexpr uint8_t kStormScheduled = 251;
/// The umbrella: untouched, picked up but closed, open.
inline constexpr uint8_t kUmbrellaUntouched = 255;
inline constexpr uint8_t kUmbrellaPicked = 254;
inline constexpr uint8_t kUmbrellaOpen = 253;
/// The light, once the storm has begun.
inline constexpr uint8_t kLightStorm = 254;
/// Each wipe event moves the storm's opacities by this much.
inline constexpr int kWipeStep = 3;
/// The reference dark cloud below this opacity means the sky is clear.
inline constexpr uint8_t kClearSky = 2;

/// An 8-bit opacity moved by `delta`, held at 0 and 255 rather than wrapping round.
constexpr uint8_t stepOpacity(uint8_t opacity, int delta) {
    const int moved = static_cast<int>(opacity) + delta;
    return static_cast<uint8_t>(moved < 0 ? 0 : moved > 255 ? 255 : moved);
}

// ---- Drops -------------------------------------------------------------------------------------
inline constexpr int kDropCount = 86;
inline constexpr int kSkyDrops = 46;
inline constexpr float kDropScaleX = 1.5f;  ///< × the horizontal factor
inline constexpr float kDropGrow = 0.5f;
inline constexpr int kCleanedEnough = 5;

/// 46 drops scattered over the sky (Y 450..739) and 40 over the ground (Y 60..359), spread by
/// steps prime to the ranges so no two share a point.
constexpr std::array<Point, kDropCount> makeDrops() {
    std::array<Point, kDropCount> drops{};
    for (int i = 0; i < kDropCount; ++i) {
        if (i < kSkyDrops) {
            drops[static_cast<size_t>(i)] = {static_cast<float>(30 + (i * 211) % 960),
                                             static_cast<float>(450 + (i * 137) % 290)};
        } else {
            const int j = i - kSkyDrops;
            drops[static_cast<size_t>(i)] = {static_cast<float>(30 + (j * 173) % 960),
                                             static_cast<float>(60 + (j * 89) % 300)};
        }
    }
    return drops;
}
inline constexpr std::array<Point, kDropCount> kDrops = makeDrops();

/// Whole seconds drop i waits before it appears (0..5).
constexpr float dropDelay(int i) {
    return static_cast<float>((i + 1) / 15);
}

// ---- Frogs ---------------------------------------------------------------------------------
inline constexpr float kFrogBreath = 0.5f;
inline constexpr float kFrogBreathLow = 0.9f;  ///< × the fitting factors
inline constexpr float kFrogDuck = 0.3f;
inline constexpr float kFrogDuckHold = 1;
inline constexpr float kFrogRestart = 1.5f;

// ---- The step machine ----------------------------------------------------------------------
/// Values of `step`, the lesson's progress (the numbers are the lesson's own).
enum class Step : int {
    kIntro = 0,         ///< lines 1 and 2
    kTapSun = 1,        ///< a tap on the sun
    kSunShines = 2,     ///< lines 3 to 5
    kSwipe = 3,         ///< three upward swipes that begin on the river
    kStorm = 4,         ///< the storm, lines 6 and 7
    kTapUmbrella = 5,   ///< a tap on the umbrella
    kDragUmbrella = 6,  ///< the umbrella dragged onto its target
    kRain = 7,          ///< the rain, lines 8 and 9
    kWipe = 8,          ///< at least 5 drops wiped away
    kWiped = 9,         ///< twentyOneStep
    kClouds = 10,       ///< line 10
    kTapClouds = 11,    ///< the 18 clouds tapped away
};

/// What the finger can hold.
enum class Held { None, Umbrella };

inline constexpr float kSwipeRise = 25;  ///< node-space points
inline constexpr float kSunEnableAfter = 1;
inline constexpr float kSunPulse = 0.1f;  ///< × mean fit
inline constexpr float kSunPulseStep = 0.3f;
inline constexpr float kSunPulseRest = 3;
inline constexpr float kSunPress = 0.9f;  ///< × mean fit
inline constexpr float kSunPressStep = 0.2f;
inline constexpr float kLine3AfterSun = 3;
inline constexpr float kRaysGrow = 0.5f;
inline constexpr float kRaysTurn = 10;
inline constexpr Point kEvaporationAt{284, 302};
inline constexpr int kEvaporationZ = 200;
inline constexpr float kStormAfterBunches = 2;
inline constexpr float kStormShadeFade = 5;
inline constexpr float kStormCloseReminder = 2.5f;
inline constexpr float kStormLine = 5;
inline constexpr float kUmbrellaHomeSeconds = 0.5f;
inline constexpr float kUmbrellaToHand = 1;
inline constexpr float kTouchBackAfterLetGo = 0.6f;
inline constexpr float kUmbrellaTurn = 0.6f;
inline constexpr float kPuddlesGrow = 7;
inline constexpr Point kRainAt{512, 660};
inline constexpr int kRainZ = 2;
inline constexpr float kDropsAfterRain = 2;
inline constexpr float kAfterLine = 0.5f;
inline constexpr float kCloudsAfterWipe = 1;
inline constexpr float kUmbrellaJump = 1;
inline constexpr float kUmbrellaJumpHeight = 100;  ///< × the vertical factor
inline constexpr float kLastLineAfterClouds = 2;
inline constexpr float kPuddlesDry = 1;

// ---- Narration -------------------------------------------------------------------------------
inline constexpr int kLines = 11;
inline constexpr float kFirstLine = 1;  ///< seconds after entry

/// What the start of a line does besides speaking (Vocal_Text).
enum class LineStart { None, SunPulse, TouchOn, SwipeStep, UmbrellaPulse, CloudStep, HidePanel };
/// What its end does (Hide_Label).
enum class LineEnd { NextLine, Wait, TouchOffNextLine, TouchOn, RainStops, WipeStarts, LessonEnd };

struct Line {
    float seconds;  ///< how long it stays up before Hide_Label
    bool high;      ///< the box at the top of the screen
    LineStart start;
    LineEnd end;
    float endDelay;  ///< of the follow-up that runs later
    bool reminder;   ///< an idle child hears it again
};

/// Lines 1..11 at index n − 1.
inline constexpr std::array<Line, kLines> kLineTable{{
    {7.0f, false, LineStart::None, LineEnd::NextLine, 0.5f, false},
    {3.5f, false, LineStart::SunPulse, LineEnd::Wait, 0, true},
    {9.5f, true, LineStart::TouchOn, LineEnd::NextLine, 0.5f, false},
    {7.1f, true, LineStart::None, LineEnd::NextLine, 0.5f, false},
    {5.5f, true, LineStart::SwipeStep, LineEnd::Wait, 0, true},
    {3.35f, false, LineStart::None, LineEnd::TouchOffNextLine, 2, false},
    {4.93f, false, LineStart::UmbrellaPulse, LineEnd::TouchOn, 0, true},
    {10.26f, false, LineStart::None, LineEnd::RainStops, 0.5f, false},
    {2.9f, false, LineStart::None, LineEnd::WipeStarts, 0.5f, true},
    {4.06f, false, LineStart::CloudStep, LineEnd::Wait, 0, true},
    {9.85f, false, LineStart::HidePanel, LineEnd::LessonEnd, 0, false},
}};

/// Line n (1..11); null outside.
constexpr const Line* lineAt(int n) {
    return n >= 1 && n <= kLines ? &kLineTable[static_cast<size_t>(n - 1)] : nullptr;
}

/// Seconds of thought k (1..4) at index k − 1.
inline constexpr std::array<float, 4> kThoughtSeconds{7.42f, 4.22f, 7.2f, 4.8f};

inline constexpr float kBoxClose = 0.2f;
inline constexpr float kBoxClosedY = 0.1f;  ///< × the vertical factor
inline constexpr float kThoughtOpen = 0.2f;
inline constexpr float kThoughtClose = 0.1f;
inline constexpr int kReminderTicks = 15;  ///< the reminder comes on the fifteenth idle tick

// ---- Moods ---------------------------------------------------------------------------------
inline constexpr float kMoodEvery = 3.5f;
inline constexpr float kMoodBack = 2.5f;
inline constexpr int kSadAfterSeconds = 30;  ///< sad on the thirtieth second without a touch
inline constexpr float kSparklesEvery = 10;
inline constexpr float kBoatPaintDelay = 1;
inline constexpr int kBoatLastStage = 8;

inline constexpr const char* kRest = "idle_normal";
inline constexpr const char* kBlink = "idle_normal_EB";
inline constexpr const char* kSadRest = "idle_sad";
inline constexpr const char* kSpeak = "Speak";
inline constexpr const char* kPainting = "idle_Painting";
inline constexpr const char* kUmbrellaOpenPose = "idle_umbrela_open_EB";
inline constexpr const char* kUmbrellaRainPose = "idle_umbrela_open_rain_EB";
/// Sad looks by draw (random modulo 5).
inline constexpr std::array<const char*, 5> kSadLooks{
    "idle_sad_EB", "idle_sad_looking_down_side_EB", "idle_sad_looking_left_side_EB",
    "idle_sad_looking_right_side_EB", "idle_sad_looking_up_side_EB"};
/// Cheerful moods by c = (random & 7) + 1 at index c − 1; 6, 7 and 8 paint the boat.
inline constexpr std::array<const char*, 8> kMoods{"idle_normal_EB",
                                                   "idle_happy_looking_down_side_EB",
                                                   "idle_happy_looking_left_side_EB",
                                                   "idle_happy_looking_right_side_EB",
                                                   "idle_happy_looking_up_side_EB",
                                                   "idle_Painting",
                                                   "idle_Painting",
                                                   "idle_Painting"};
inline constexpr int kFirstPaintingMood = 6;

}  // namespace water
