// The house hub's layout, greetings and activities, as tables.
//
// The hub shows the outside of the house in one of four looks, one per house activity. Views
// 1, 2 and 3 share the summer house (view 3 with an autumn sky, ground and second tree); view 4
// is the winter house with snow. A view number outside 1..4 looks like view 1, hears no
// greeting and opens nothing.
#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Math.h"

namespace house {

inline constexpr int kViewCount = 4;

/// What a layout row puts on screen.
enum class RowKind { Sprite, Particles };
/// How a row sways for ever (about its bottom-centre anchor).
enum class Sway { None, Tree, Flower };

/// One row of the hub's layout. Sprites are scaled (fx, fy) unless `uniformScale` (mean
/// factor); particle systems are scaled (fx, fy) as well. `plusI5` adds I5_Width, unscaled, to
/// the fitted X.
struct HouseRow {
    RowKind kind;
    std::array<const char*, kViewCount> asset;  ///< by view 1..4; null: not in that view
    engine::Vec2 at;
    engine::Vec2 atView4;  ///< view 4's place (the winter fence and the snow stand elsewhere)
    bool plusI5 = false;
    bool uniformScale = false;
    Sway sway = Sway::None;
};

namespace detail {
constexpr std::array<const char*, kViewCount> all(const char* a) {
    return {a, a, a, a};
}
constexpr std::array<const char*, kViewCount> summerWinter(const char* summer, const char* winter) {
    return {summer, summer, summer, winter};
}
constexpr HouseRow sprite(std::array<const char*, kViewCount> asset, engine::Vec2 at,
                          bool plusI5 = false, Sway sway = Sway::None) {
    return {RowKind::Sprite, asset, at, at, plusI5, false, sway};
}
}  // namespace detail

/// Rows 1 to 26, in drawing order (all at z 0). Row 27, the activity button, is added last
/// from kViews.
inline constexpr std::array<HouseRow, 26> kRows{{
    detail::sprite({"Phase3_p1bg.png", "Phase3_p1bg.png", "Phase3_p3bg.png", "Phase3_p4bg.png"},
                   {512, 384}),
    detail::sprite(
        {"Phase3_p1skybg.png", "Phase3_p1skybg.png", "Phase3_p3skybg.png", "Phase3_p1skybg.png"},
        {512, 647}),
    detail::sprite(detail::all("ph3_bg_Building.png"), {511, 580}),
    detail::sprite({"ph3_homebg.png", "ph3_homebg.png", "ph3_homebg.png", nullptr}, {301, 569}),
    {RowKind::Sprite,
     detail::summerWinter("ph3_wood.png", "ph3_wood4.png"),
     {622, 554},
     {485, 554}},
    detail::sprite(detail::summerWinter("ph3_floor.png", "ph3_floor4.png"), {929, 107}),
    {RowKind::Particles, detail::all("Cloud_Move.plist"), {1000, 700}, {1000, 700}, true},
    detail::sprite(detail::summerWinter("Phase3_p1skytree_01.png", "Phase3_p4skytree_01.png"),
                   {306, 479}, false, Sway::Tree),
    detail::sprite({"Phase3_p1skytree_02.png", "Phase3_p1skytree_02.png", "Phase3_p3skytree_02.png",
                    "Phase3_p4skytree_02.png"},
                   {658, 519}, false, Sway::Tree),
    detail::sprite(detail::summerWinter("Phase3_p1tabal_03.png", "Phase3_p4tabel_03.png"),
                   {765, 489}, true),
    detail::sprite(detail::summerWinter("Phase3_p1Home.png", "Phase3_p4home.png"), {921, 518}),
    detail::sprite(detail::all("Phase3_p1watar.png"), {-83, 175}),
    detail::sprite(detail::all("Phase3_watarAni_01.png"), {-90, 171}),
    detail::sprite(detail::summerWinter("Phase3_P1GateP5.png", "Phase3_P4GateP5.png"), {462, 344}),
    {RowKind::Sprite,
     detail::summerWinter("Phase3_p1tabal_02.png", "Phase3_p4tabel_02.png"),
     {140, 187},
     {140, 187},
     false,
     true},
    detail::sprite(detail::summerWinter("Phase3_P1GateP3.png", "Phase3_P4GateP3.png"), {894, 420}),
    detail::sprite(detail::summerWinter("Phase3_P1GateP4.png", "Phase3_P4GateP4.png"), {756, 460}),
    {RowKind::Particles,
     detail::summerWinter("Particle_LEaf_2.plist", "snowfall.plist"),
     {300, 600},
     {300, 800},
     true},
    detail::sprite(detail::summerWinter("Phase3_p1Carts.png", "Phase3_p4Carts.png"), {634, 505}),
    detail::sprite(detail::summerWinter("Phase3_p1tabal_01.png", "Phase3_p4tabel_01.png"),
                   {194, 438}),
    detail::sprite(detail::all("Phase3_p1flower_01.png"), {531, 391}, false, Sway::Flower),
    detail::sprite(detail::all("Phase3_p1flower_02.png"), {66, 342}, false, Sway::Flower),
    detail::sprite(detail::all("Phase3_p1flower_03.png"), {685, 428}, false, Sway::Flower),
    detail::sprite(detail::all("Phase3_p1flower_04.png"), {372, 408}, false, Sway::Flower),
    detail::sprite(detail::all("Phase3_p1flower_06.png"), {542, 465}, false, Sway::Flower),
    detail::sprite(detail::all("Phase3_p1flower_05.png"), {340, 315}, false, Sway::Flower),
}};

/// Rows by their number in the layout (1-based), for the scene and its tests.
inline constexpr size_t kBackgroundRow = 1, kSkyRow = 2, kHomeBgRow = 4, kWoodRow = 5,
                        kCloudsRow = 7, kTreeARow = 8, kTreeBRow = 9, kWaterFramesRow = 13,
                        kFallingRow = 18;

/// The water's frames (row 13), 0.2 s each, for ever; the first comes back at the end.
inline constexpr std::array<const char*, 6> kWaterFrames{
    "Phase3_watarAni_01.png", "Phase3_watarAni_02.png", "Phase3_watarAni_03.png",
    "Phase3_watarAni_04.png", "Phase3_watarAni_05.png", "Phase3_watarAni_01.png"};
inline constexpr float kWaterFrameSeconds = 0.2f;

/// How a swaying node turns: to `first` degrees, then to `second`, each in base + u seconds,
/// u drawn once per rotation when the sway starts.
struct SwayMotion {
    float first, second, baseSeconds;
};
inline constexpr SwayMotion kTreeSway{-2, 2, 1.5f};
inline constexpr SwayMotion kFlowerSway{4, -4, 1.0f};

/// One house view: where its button stands (design, +I5), its greeting and the activity it
/// opens.
struct HouseView {
    engine::Vec2 button;
    const char* greeting;
    float greetingSeconds;
    const char* activity;
};
inline constexpr std::array<HouseView, kViewCount> kViews{{
    {{389, 550}, "HEY LET'S ENJOY THE DAY .mp3", 1.93f, "Phase3_BirdView"},
    {{672, 475}, "IT'S FUN TIME .mp3", 1.56f, "Phase3_Bubble_View"},
    {{394, 503}, "LET'S HAVE FUN.mp3", 1.59f, "Phase3_LeafJigsaw_View"},
    {{551, 499}, "TIME TO ENJOY.mp3", 1.75f, "Phase3_DressupView"},
}};

/// The button's image, formatted with the view number.
inline constexpr const char* kButtonImageFormat = "Phase3_button_0%d.png";

inline constexpr float kGreetingDelay = 2.0f;
/// The button pulses to s + 0.2·m in 0.8 s and back in 0.8 s.
inline constexpr float kButtonPulseGrowth = 0.2f, kButtonPulseSeconds = 0.8f;
/// The blinking hand stands this far (screen points) from the button's menu.
inline constexpr engine::Vec2 kHintOffset{40, -50};
/// After the tap: the burst and the silence, then the round-fade into the activity.
inline constexpr float kLeaveDelay = 1.5f, kLeaveFadeSeconds = 1.5f;
inline constexpr const char* kButtonSound = "Other button.mp3";

/// The row's asset in `view` (views outside 1..4 take view 1's), or null.
constexpr const char* rowAsset(const HouseRow& row, int view) {
    return row.asset[static_cast<size_t>(view >= 1 && view <= kViewCount ? view - 1 : 0)];
}
constexpr engine::Vec2 rowPlace(const HouseRow& row, int view) {
    return view == kViewCount ? row.atView4 : row.at;
}
/// The view's entry, or null outside 1..4.
constexpr const HouseView* houseView(int view) {
    return view >= 1 && view <= kViewCount ? &kViews[static_cast<size_t>(view - 1)] : nullptr;
}

}  // namespace house
