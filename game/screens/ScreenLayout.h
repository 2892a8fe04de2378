// The layouts of the splash, home and level screens as data: where each node goes, how it is
// scaled and at which z-order. The screens walk these tables; a changed position is a one-line
// change here.
//
// Positions are design points (1024 x 768, origin bottom-left). A spot's `i5` counts how many
// times the wide-screen offset `I5_Width` is added, unscaled, to the fitted X: the home
// screen's switches stand at 45·fx − 3·I5_Width.
#pragma once

#include <array>
#include <cstddef>

/// A design point with its wide-screen shift.
struct DesignSpot {
    float x = 0;
    float y = 0;
    int i5 = 0;  ///< multiples of I5_Width added to the fitted X
};

/// How a node is scaled, in terms of the fitting factors fx, fy and m = (fx + fy) / 2.
enum class ScaleRule {
    Fit,      ///< (fx, fy)
    WideFit,  ///< (1.26·fx, fy): a background stretched for the wide screen
    Mean,     ///< m
    Zero,     ///< 0 (grows in later)
};

/// One node of a layout: its file (image or particle system), place, scale and z-order.
struct Placement {
    const char* file = nullptr;
    DesignSpot at;
    ScaleRule scale = ScaleRule::Fit;
    int z = 0;
};

/// The X scale that stretches the home and level backgrounds, and the X scale of the whole
/// layer, on the wide screen (isIphone5, always set).
inline constexpr float kWideBackgroundScaleX = 1.26f;
inline constexpr float kWideLayerScaleX = 0.8f;

namespace splash_layout {

inline constexpr const char* kPicture = "Splash.png";
/// How long the picture shows before the home screen replaces it.
inline constexpr float kShowSeconds = 0.5f;

}  // namespace splash_layout

namespace home_layout {

inline constexpr Placement kBackground{"MainScreen_bg.png", {512, 384}, ScaleRule::WideFit, 0};
inline constexpr Placement kSky{"SkyParticle.plist", {512, 384}, ScaleRule::Mean, 0};
inline constexpr Placement kClouds{"Cloud_Move.plist", {1300, 500, 1}, ScaleRule::Fit, 0};
inline constexpr Placement kWeather{"MainScreen_weather.png", {537, 261}, ScaleRule::Fit, 1};
/// The title picture: this format with kTitleNumber.
inline constexpr const char* kTitleFormat = "Language%d_Title.png";
inline constexpr int kTitleNumber = 10;
inline constexpr Placement kTitle{nullptr, {518, 536}, ScaleRule::Zero, 0};
/// The snowfall waits far off screen until the title's order changes, then comes in.
inline constexpr Placement kSnowfall{"snowfall.plist", {51200, 600}, ScaleRule::Mean, 3};
inline constexpr DesignSpot kSnowfallShown{512, 600};

/// Twenty drops in four rows of five over the title, each at 412 + 50·(k mod 5).
inline constexpr int kDropCount = 20;
inline constexpr int kDropsPerRow = 5;
inline constexpr float kDropSpacing = 50;
inline constexpr Placement kFirstDrop{"MainScreen_drop.png", {412, 600}, ScaleRule::Zero, 2};

/// The home screen's buttons, each the only item of its own menu (item scale m).
struct Button {
    int tag;
    const char* on;   ///< shown while its switch is on (or always)
    const char* off;  ///< shown while its switch is off (null: no switch)
    DesignSpot at;
    int z;
};
inline constexpr int kMusicTag = 1;
inline constexpr int kShareTag = 2;
inline constexpr int kPlayTag = 4;
inline constexpr int kVoiceTag = 10;
inline constexpr Button kMusic{
    kMusicTag, "MainScreen_sound-on.png", "MainScreen_sound-off.png", {45, 613, -3}, 10000};
inline constexpr Button kVoice{
    kVoiceTag, "MainScreen_vocal-on.png", "MainScreen_vocal-off.png", {45, 700, -3}, 10000};
/// Far above the screen: never seen, never tapped.
inline constexpr Button kShare{
    kShareTag, "SETTING_share.png", nullptr, {45, 720 * 1000, -3}, 10000};
inline constexpr Button kPlay{kPlayTag, "MainScreen_play.png", nullptr, {512, 220}, 0};

/// What the switches show once tapped (the music switch takes the settings panel's pictures).
inline constexpr const char* kMusicOnTapped = "SETTING_sound-on.png";
inline constexpr const char* kMusicOffTapped = "SETTING_sound-off.png";
inline constexpr const char* kVoiceOnTapped = "MainScreen_vocal-on.png";
inline constexpr const char* kVoiceOffTapped = "MainScreen_vocal-off.png";

/// The privacy-policy link: a system-font label, anchored at its bottom-left corner.
inline constexpr const char* kPrivacyText = "Privacy Policy";
inline constexpr const char* kPrivacyFont = "Arial Rounded MT Bold";
inline constexpr float kPrivacyFontSize = 40;
inline constexpr int kPrivacyTag = 1;
inline constexpr DesignSpot kPrivacyAt{-90, 10};

}  // namespace home_layout

namespace level_layout {

inline constexpr Placement kBackground{"MainScreen_bg.png", {512, 384}, ScaleRule::Fit, 0};
inline constexpr Placement kSky{"SkyParticle.plist", {512, 384}, ScaleRule::Mean, 0};
inline constexpr Placement kClouds{"Cloud_Move.plist", {1300, 500, 1}, ScaleRule::Fit, 0};
inline constexpr Placement kBunchPanel{
    "LevelScreen_bunch-penal.png", {512, 576}, ScaleRule::Fit, 2};

/// Bunch buttons 1..3 (image format with the bunch number; item scale (fx, fy)). They start
/// below the panel and are raised above it one by one as the screen starts.
inline constexpr const char* kBunchImageFormat = "LevelScreen_Bunch%d.png";
inline constexpr std::array<DesignSpot, 3> kBunchMenus{{{294, 546, -1}, {510, 546}, {715, 546, 1}}};
inline constexpr int kBunchZ = 1;
inline constexpr int kRaisedBunchZ = 3;

/// Level tiles 1..4 of the bunch on show (image format with the bunch and the tile number;
/// item scale (fx, fy)), each in a tap menu at its home position.
inline constexpr const char* kTileImageFormat = "LevelScreen_Bunch%d_View%d.png";
inline constexpr std::array<DesignSpot, 4> kTileHomes{
    {{115, 300}, {380, 300}, {640, 300}, {900, 300}}};
inline constexpr int kTileZ = 0;
/// How far above its home a tile waits before it lands, and the bounce it lands with.
inline constexpr float kTileRaise = 700;
inline constexpr float kTileBounce = 30;

inline constexpr int kHomeTag = 2000;
inline constexpr int kLanguageTag = 1000;
inline constexpr Placement kHomeButton{"SETTING_back.png", {60, 690, -3}, ScaleRule::Mean, 10000};
/// Far above the screen: the language chooser has no visible opener.
inline constexpr Placement kLanguageButton{
    "SETTING_back.png", {160, 710000, -1}, ScaleRule::Mean, 10000};

}  // namespace level_layout

namespace language_layout {

inline constexpr int kBackdropTag = 1000;
inline constexpr int kCloseTag = 1001;
inline constexpr Placement kBackdrop{"PopUp_Bg.png", {512, 384}, ScaleRule::Fit, 0};
inline constexpr float kBackdropScaleX = 2.0f;
inline constexpr float kBackdropScaleY = 1.0f;
inline constexpr int kBackdropOpacity = 230;
inline constexpr Placement kBox{"PopUp_Box.png", {512, 384}, ScaleRule::Fit, 0};
inline constexpr float kBoxRotation = 90;
inline constexpr Placement kClose{"PopUp_Close.png", {880, 691}, ScaleRule::Mean, 0};

/// Eleven language buttons (tags 0..10, scale 0.6·m), all with the picture of language 9,
/// filling the grid row by row from the top left.
inline constexpr const char* kButtonImageFormat = "Language_%d.png";
inline constexpr int kButtonImageNumber = 9;
inline constexpr float kButtonScale = 0.6f;
inline constexpr std::array<float, 4> kColumns{269, 440, 605, 765};
inline constexpr std::array<float, 3> kRows{594, 393, 201};
constexpr DesignSpot buttonSpot(int tag) {
    return {kColumns[static_cast<std::size_t>(tag) % kColumns.size()],
            kRows[static_cast<std::size_t>(tag) / kColumns.size()]};
}

}  // namespace language_layout
