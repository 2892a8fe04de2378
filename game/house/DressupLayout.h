// Dress-up: the character, the panel, the eight items with their rules, the sounds and the
// timings, as tables.
//
// Icon homes are design points (fitted by the scene). Garments stand at group positions: a
// group position (X, Y) is (470 + X·fx, 61 + Y·fy) in the body group, the 470 and 61 being screen
// points. Times are seconds.
#pragma once

#include <array>

#include "engine/base/Math.h"

namespace dressup {

inline constexpr int kItemCount = 8;

inline constexpr int kHintZ = 100, kOverlayZ = 1000;

inline constexpr const char* kBackground = "DressupView_BG.png";
inline constexpr engine::Vec2 kBackgroundAt{512, 384};

/// Where the body group's positions start, in screen points.
inline constexpr engine::Vec2 kGroupOrigin{470, 61};
/// The body group breathes: to 1.005 in 1 s and back in 1 s, for ever.
inline constexpr float kBreathScale = 1.005f, kBreathSeconds = 1;

inline constexpr const char* kBodyImage = "DressupView_Char_Body.png";
inline constexpr engine::Vec2 kBodyAt{260, 260};
inline constexpr const char* kShirtImage = "DressupView_Char_Body_shirt.png";
inline constexpr engine::Vec2 kShirtAt{272, 345};
inline constexpr int kShirtZ = 12;
inline constexpr const char* kPantImage = "DressupView_Char_Body_pant.png";
inline constexpr engine::Vec2 kPantAt{268, 212};
inline constexpr int kPantZ = 2;

/// The head: the skeleton "Bubble_face" at (748, 278), scale (0.7, 0.8), its body hidden.
inline constexpr const char* kFaceJson = "Bubble_face.json";
inline constexpr const char* kFaceAtlas = "Bubble_face.atlas";
inline constexpr engine::Vec2 kFaceAt{748, 278};
inline constexpr float kFaceScaleX = 0.7f, kFaceScaleY = 0.8f;
inline constexpr int kFaceTrack = 1;
/// Every slot whose name holds one of these is hidden, in this order: the head sits on the
/// body group instead.
inline constexpr std::array<const char*, 20> kHiddenSlotParts{
    "123",     "B.png",     "Body_B",  "Body",          "L_Hand",      "L_Hand2", "leg_l_n",
    "leg_r_n", "Legs_B",    "Legs",    "R_Hand - Copy", "R_Hand_palm", "R_Hand",  "R_Hand2",
    "shadow",  "Shoes_L_B", "Shoes_L", "Shoes_R_B",     "Shoes_R",     "Showel"};

inline constexpr const char* kPanelImage = "DressupView_Panell.png";
inline constexpr engine::Vec2 kPanelAt{239, 487};
inline constexpr float kPanelShrinkSeconds = 0.3f;

inline constexpr const char* kIconFormat = "DressupView_Panel_Drees%d.png";
/// Garments of one part, and the two parts of items 2 and 3, by item number.
inline constexpr const char* kGarmentFormat = "DressupView_Char_Drees%d.png";
inline constexpr const char* kFirstPartFormat = "DressupView_Char_Drees%d_1.png";
inline constexpr const char* kSecondPartFormat = "DressupView_Char_Drees%d_2.png";

/// Item 1's garment rides the face's bone "hair": offset (−5, −90), scale (0.5, −0.6).
inline constexpr const char* kHairImage = "DressupView_Char_Drees1.png";
inline constexpr const char* kHairBone = "hair";
inline constexpr engine::Vec2 kHairOffset{-5, -90};
inline constexpr float kHairScaleX = 0.5f, kHairScaleY = -0.6f;

/// What else wearing an item does.
enum class Extra { None, Item3Worn, HidePant, Item6Worn };

struct Item {
    engine::Vec2 iconHome;
    bool twoParts;
    engine::Vec2 garment;  ///< group position (the first part for two parts)
    engine::Vec2 secondPart;
    int needs;  ///< the item that must be worn first, 0 for none
    Extra extra;
    int wornZ;  ///< the garment's z-order once worn, -1 to keep it
};
/// Items 1..8 (item 1's garment is the hair sprite on the face).
inline constexpr std::array<Item, kItemCount> kItems{{
    {{192, 588}, false, {}, {}, 0, Extra::None, -1},
    {{314, 249}, true, {388, 282}, {141, 292}, 0, Extra::None, -1},
    {{316, 344}, true, {339, 144}, {238, 140}, 0, Extra::Item3Worn, -1},
    {{132, 275}, false, {268, 207}, {}, 0, Extra::HidePant, 11},
    {{334, 474}, false, {289, 127}, {}, 3, Extra::None, -1},
    {{154, 403}, false, {271, 341}, {}, 0, Extra::Item6Worn, 12},
    {{336, 595}, false, {268, 343}, {}, 6, Extra::None, 12},
    {{102, 517}, false, {289, 374}, {}, 0, Extra::None, 13},
}};
/// Item 8's garment joins the group at this z-order (it keeps it when worn).
inline constexpr int kItem8Z = 13;
/// A picked icon rises above the panel; back home it sits at z 1.
inline constexpr int kPickedZ = 12, kHomeZ = 1;
inline constexpr float kHomeSeconds = 0.2f;
/// A worn item's icon is parked here (times the fitting factors).
inline constexpr engine::Vec2 kParked{20000, 20000};
/// A garment put on pops by 0.1 of the fitting factors, 0.3 s each way.
inline constexpr float kWearPop = 0.1f, kWearPopSeconds = 0.3f;
/// A release at or left of this X (times fx), over the panel, hears a try-again line.
inline constexpr float kPanelSideX = 550;

/// The hint's glide from the panel to the character: after 1 s, in 2 s, for ever.
inline constexpr engine::Vec2 kHintFrom{165, 403}, kHintTo{707, 389};
inline constexpr float kHintDelay = 1.0f, kHintSeconds = 2;

/// The icon wiggle: every 5 s an icon pops by 0.1, 0.4 s each way.
inline constexpr float kWiggleEvery = 5, kWigglePop = 0.1f, kWiggleSeconds = 0.4f;
/// With this many items worn, a tick that finds no icon points the next tick at the first one.
inline constexpr int kWiggleLastItems = 7;

inline constexpr const char* kIntroLine = "TIME TO DRESS UP.mp3";
inline constexpr float kIntroDelay = 0.5f, kIntroSeconds = 2.61f;
inline constexpr const char* kPickSound = "tap button.mp3";
/// Spoken feedback by a draw % 3.
inline constexpr std::array<const char*, 3> kPraise{"LOVELY .mp3", "THAT'S AMAZING .mp3",
                                                    "WOW GREAT CHOICE .mp3"};
inline constexpr std::array<const char*, 3> kTryAgain{
    "A AW IT DOESN'T FIT HERE .mp3", "AWW THAT'S WRONG .mp3", "KINDLY TRY AGAIN .mp3"};

// ---- The face ---------------------------------------------------------------------------------

inline constexpr const char* kRestingNormal = "Bubble_idle_normal";
inline constexpr const char* kRestingSad = "Bubble_idle_sad";
/// Idle expressions by a draw % 3, happy and sad.
inline constexpr std::array<const char*, 3> kHappyExpressions{
    "Bubble_idle_normal_EB", "Bubble_idle_happy_looking_down_side_EB",
    "Bubble_idle_happy_looking_left_side_EB"};
inline constexpr std::array<const char*, 3> kSadExpressions{
    "Bubble_idle_Sad_EB", "Bubble_idle_happy_looking_down_side_EB",
    "Bubble_idle_happy_looking_left_side_EB"};
inline constexpr float kExpressionEvery = 3.5f, kBackToRest = 2.5f;
inline constexpr float kQuietTick = 1;
inline constexpr int kSadAfterSeconds = 30;

inline constexpr float kCompleteBurstDelay = 1.0f;

}  // namespace dressup
