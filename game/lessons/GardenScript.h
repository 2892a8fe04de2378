// The garden lesson's constants and rules that need no scene: its spoken lines, when the
// idle reminder is armed, the character's expressions, the head frames of the sunflower and
// the fixed points of the layout. Phase1_View1 walks these tables.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "game/flow/Drag.h"
#include "game/lessons/Narration.h"

namespace garden {

/// `chosenPlant` values.
enum Plant : int { kNoPlant = 0, kLily = 1, kSunflower = 2, kOrange = 3 };

/// `stage` values the rules name.
enum Stage : int {
    kStageDig = 0,
    kStageChoose = 1,
    kStageSoil = 2,
    kStageWater = 3,
    kStageGrowing = 4,
    kStageYoungPlant = 5,
    kStageFlowers = 6,
    kStageHarvest = 7,
    kStageOranges = 8,
};

inline constexpr int kLineCount = 13;

/// What the finger can hold, and the lesson's number for each (`dragItem`): the card of plant
/// p is p (1..3), the soil pile 4, the can 5, the sun 50, lily flower k 100 + k, orange k
/// 200 + k (k from 1).
enum class Held { None, Card, Soil, Can, Sun, Flower, Orange };
inline constexpr flow::DragCode<Held> kDragCodes[] = {
    {Held::Card, 1}, {Held::Soil, 4},     {Held::Can, 5},
    {Held::Sun, 50}, {Held::Flower, 101}, {Held::Orange, 201},
};

// ---- Narration -----------------------------------------------------------------------------

/// The narration constants: "music.mp3" between lines, the line back after ten idle
/// seconds, four thought lines.
inline constexpr std::array<lessons::ThoughtLine, 4> kThoughts{{
    {6.7f, 26},
    {12.0f, 25},
    {3.5f, 26},
    {5.24f, 26},
}};
inline constexpr lessons::NarrationScript kNarration{
    .restMusic = "music.mp3",
    .reminderTicks = 10,
    .reminderInterval = 1.0f,
    .thoughtAudioFormat = "ph1_Plants_tab_%d.mp3",
    .thoughtCaptionFormat = "P1_PT%d",
    .thoughts = kThoughts,
};

/// Audio and caption-key formats of a family of lines (with the line number).
struct LineFamily {
    const char* audioFormat;
    const char* captionFormat;
};
/// Lines 1..4, whatever the plant.
inline constexpr int kCommonLines = 4;
inline constexpr LineFamily kCommonFamily{"Ph1_Common%d.mp3", "P1_T%d"};
/// Lines 5 on, by plant (lily, sunflower, orange).
inline constexpr std::array<LineFamily, 3> kPlantFamilies{{
    {"Ph1_Lily%d.mp3", "P1_L%d"},
    {"Ph1_SunFlower%d.mp3", "P1_S%d"},
    {"Ph1_Orange%d.mp3", "P1_T%d"},
}};

/// Seconds from the start of line n (row n - 1) to its caption closing, by plant (lily,
/// sunflower, orange); 0 keeps the caption up until the next line.
inline constexpr std::array<std::array<float, 3>, kLineCount> kLineDurations{{
    {10.19f, 10.19f, 10.19f},
    {12.15f, 12.15f, 12.15f},
    {7.61f, 7.61f, 7.61f},
    {3.9f, 3.9f, 3.9f},
    {23.0f, 7.8f, 10.4f},
    {3.5f, 6.0f, 6.4f},
    {13.4f, 17.1f, 4.95f},
    {5.8f, 17.02f, 25.2f},
    {11.9f, 5.9f, 5.45f},
    {3.0f, 6.8f, 10.0f},
    {0.0f, 11.9f, 11.4f},
    {0.0f, 0.0f, 9.1f},
    {0.0f, 0.0f, 11.36f},
}};

/// The orange's eighth line is long: its caption, and every later one, uses size 25.
inline constexpr int kOrangeSmallCaptionLine = 8;
inline constexpr int kSmallCaptionFontSize = 25;

/// Line `lineNumber` for the plant chosen; empty for lines past the common ones before a
/// plant is chosen, and for numbers outside 1..13.
lessons::SpokenLine gardenLine(int lineNumber, int chosenPlant);
/// The same, written into `line` (whose strings are used again).
void gardenLine(int lineNumber, int chosenPlant, lessons::SpokenLine& line);

/// When closing a line arms the idle reminder: a line, the plant it applies to (kNoPlant for
/// any), and a condition on `stage`.
enum class StageTest { Any, Equals, Differs };
struct ArmingCase {
    int line;
    int plant;
    StageTest test;
    int stage;
};
inline constexpr std::array<ArmingCase, 11> kArmingCases{{
    {1, kNoPlant, StageTest::Equals, kStageDig},
    {2, kNoPlant, StageTest::Any, 0},
    {3, kNoPlant, StageTest::Any, 0},
    {4, kNoPlant, StageTest::Any, 0},
    {6, kOrange, StageTest::Any, 0},
    {6, kLily, StageTest::Any, 0},
    {6, kSunflower, StageTest::Differs, kStageFlowers},
    {8, kLily, StageTest::Any, 0},
    {9, kOrange, StageTest::Equals, kStageFlowers},
    {10, kLily, StageTest::Differs, kStageHarvest},
    {12, kOrange, StageTest::Any, 0},
}};

bool armsReminder(int lineNumber, int chosenPlant, int stage);

// ---- Character --------------------------------------------------------------------------

inline constexpr const char* kSpeakingPose = "idle_speech_showel_with_EB";
inline constexpr const char* kThinkingGrown = "idle_Speech_EB";
inline constexpr const char* kThoughtEndGrown = "idle_Happy_Looking_Down_Showel_Eb";
inline constexpr const char* kRestWithShovel = "idle_normal_Showel";
inline constexpr const char* kRestAfterTouch = "idle_normal_with_showel";
inline constexpr const char* kRest = "idle_normal";
inline constexpr const char* kBlink = "idle_normal_EB";
inline constexpr const char* kHappy = "idle_happy";
inline constexpr const char* kDigging = "idle_diging_EB";
inline constexpr const char* kSadStart = "idle_Sad_EB";
inline constexpr const char* kSadLoop = "idle_Sad";
inline constexpr const char* kSadRest = "idle_sad";

/// Cheerful expressions by draw (random modulo 6; 5 shows none), once the plant has grown
/// (`stage` > 5) and before.
struct Expression {
    const char* grown;
    const char* young;
};
inline constexpr std::array<Expression, 5> kCheerfulExpressions{{
    {"idle_Happy_Looking_Down_Eb", "idle_Happy_Looking_Down_Eb"},
    {"idle_Happy_Looking_Left_EB", "idle_Happy_Looking_Left_EB"},
    {"idle_Happy_Looking_Right_EB", "idle_happy_Looking_Right_EB"},
    {"idle_Happy_Looking_up_EB", "idle_happy_Looking_up_EB"},
    {"idle_happy", "idle_happy_EB"},
}};
inline constexpr uint32_t kCheerfulDraws = 6;
/// The expression for a cheerful draw at `stage`, or null when the draw shows none.
const char* cheerfulExpression(uint32_t draw, int stage);

/// Sad looks by draw (random modulo 4).
inline constexpr std::array<const char*, 4> kSadLooks{
    "idle_Sad_Looking_Down_Eb",
    "idle_Sad_Looking_Left_EB",
    "idle_Sad_Looking_Right_EB",
    "idle_Sad_Looking_up_EB",
};
/// Seconds without a touch before the character turns sad.
inline constexpr int kSadAfterTicks = 35;

// ---- Sunflower head ----------------------------------------------------------------------

/// The head frame for a touch X while the sun is dragged: an X range, each end in or out.
struct HeadBand {
    float low;
    bool lowIn;
    float high;
    bool highIn;
    const char* frame;
    bool speaksLine10;  ///< the first entry into this band plays line 10
};
inline constexpr std::array<HeadBand, 5> kHeadBands{{
    {512, true, 512, true, "Phase1_View1tree_leafAni1.png", false},
    {256, true, 512, false, "Phase1_View1tree_leafAni2.png", true},
    {0, false, 256, false, "Phase1_View1tree_leafAni3.png", false},
    {512, false, 768, true, "Phase1_View1tree_leafAni4.png", false},
    {768, false, 1024, true, "Phase1_View1tree_leafAni5.png", false},
}};
/// The band `touchX` (design units) falls in, or null outside 0..1024.
const HeadBand* headBandFor(float touchX);

// ---- Layout ------------------------------------------------------------------------------

inline constexpr int kTrack = 1;  ///< every animation of the character
inline constexpr const char* kHidden = "Hole_hidden.png";
inline constexpr engine::Vec2 kOffscreen{1000000, 1000000};

// Sounds of the play.
inline constexpr const char* kTapSound = "P1_Ltap button.mp3";
inline constexpr const char* kFlowerGrow = "P1_Lflower grow.mp3";
inline constexpr const char* kGive = "P1_Lflower give.mp3";
inline constexpr const char* kPourSound = "P1_Lwater pour.mp3";
inline constexpr const char* kSoilOut = "P1_Lsoil put out side.mp3";
/// A hint marker shows this long after it is asked for.
inline constexpr float kHintDelay = 0.1f;
/// The side of the box around a basket spot that takes a delivered flower or orange.
inline constexpr float kBasketBoxSide = 150;

// Where things go, design space.
inline constexpr engine::Vec2 kCopyDrop{312.19f, 323.32f};
inline constexpr engine::Vec2 kCopyRest{100.5f, 294.36f};
inline constexpr engine::Vec2 kSoilRest{215, 250};
inline constexpr engine::Vec2 kSoilIntoPit{506.0f, 181.5f};
inline constexpr engine::Vec2 kCanRest{109.58f, 274.42f};
inline constexpr engine::Vec2 kCanPour{421, 265};
inline constexpr engine::Vec2 kWaterPour{481, 250};
inline constexpr engine::Vec2 kSoilHintSpot{496, 246};
inline constexpr engine::Vec2 kCardTarget{536, 264};
inline constexpr engine::Vec2 kWaterTarget{421, 265};
inline constexpr engine::Vec2 kCrownArea{521, 646};

// How the held things ride the finger, design units from the touch.
inline constexpr engine::Vec2 kCardLift{0, 80};
inline constexpr engine::Vec2 kSoilLead{80, 0};
inline constexpr engine::Vec2 kCanOffset{90, 5};
inline constexpr engine::Vec2 kWaterOffset{145, -15};
inline constexpr engine::Vec2 kFlowerLift{10, 40};
inline constexpr engine::Vec2 kOrangeLift{0, 50};

/// Orange leaves: a 6 x 4 grid over the crown (330..645, 490..755).
constexpr engine::Vec2 orangeLeafPoint(size_t i) {
    return {330.0f + static_cast<float>(i % 6) * 63.0f,
            490.0f + static_cast<float>(i / 6) * (265.0f / 3.0f)};
}

/// The index of plant `plant` (kLily..kOrange) in tables by plant.
constexpr int plantIndex(int plant) {
    return plant - kLily;
}

/// A card's scale, times the mean fitting factor; its pulse goes to 1.1 times that and back.
inline constexpr float kCardScale = 0.5f;
inline constexpr float kCardPulse = 1.1f;
/// The tag of a card's pulse, so that a card never runs two.
inline constexpr int kCardPulseTag = 7101;

/// Card slots, whole screen points, for lily, orange and sunflower.
inline constexpr std::array<float, 3> kCardSlotX{110, 220, 330};
inline constexpr float kCardSlotY = 390;

inline constexpr std::array<engine::Vec2, 6> kLilyLeaves{
    {{502, 330}, {602, 416}, {499, 491}, {433, 401}, {558, 389}, {596, 319}}};
/// Each leaf's wait and growth time (seconds), in leaf order 1..6.
struct Growth {
    float wait;
    float grow;
};
inline constexpr std::array<Growth, 6> kLilyLeafGrowth{
    {{10, 1.5f}, {16, 1}, {14, 1}, {16, 1}, {14, 1}, {12, 1.5f}}};
inline constexpr std::array<engine::Vec2, 6> kLilyBuds{
    {{655, 537}, {499, 610}, {417, 506}, {462, 386}, {607, 398}, {534, 519}}};
inline constexpr std::array<engine::Vec2, 5> kOrangeBlossoms{
    {{398.3f, 658.6f}, {518.1f, 722.6f}, {593.9f, 640.7f}, {537.1f, 542.8f}, {457.2f, 562.6f}}};
/// Basket spots as fractions of the basket's content size.
inline constexpr std::array<engine::Vec2, 6> kBasketSpots{{
    {0.8f / 3, 1.9f / 3},
    {1.3f / 3, 2.1f / 3},
    {0.5f, 0.5f},
    {1.8f / 3, 2.1f / 3},
    {2.3f / 3, 2.1f / 3},
    {2.1f / 3, 1.75f / 3},
}};
/// Sunflower leaves: image and height along the stem.
struct StemLeaf {
    const char* image;
    float heightFraction;
};
inline constexpr std::array<StemLeaf, 3> kSunflowerLeaves{{
    {"Phase1_View1S_tree_leaf1.png", 1 / 3.5f},
    {"Phase1_View1S_tree_leaf1.png", 1 / 1.5f},
    {"Phase1_View1S_tree_leaf2.png", 1 / 2.0f},
}};
inline constexpr std::array<float, 4> kArrowColumns{404, 468, 532, 596};
/// Base height of the arrow rows by plant (lily, sunflower, orange).
inline constexpr std::array<float, 3> kArrowBaseY{601, 551, 681};

inline constexpr std::array<const char*, 7> kSparkles{
    "characterSparkle_blue_wide.plist", "characterSparkle_cyan_wide.plist",
    "characterSparkle_cyan.plist",      "characterSparkle_red_wide.plist",
    "characterSparkle_red.plist",       "characterSparkle_yellow_wide.plist",
    "characterSparkle_yellow.plist",
};

}  // namespace garden
