// The dot-matching puzzle's tables: the fixed layout and, for each of the four pictures, the
// five items' icon homes, picture places and dotted outlines.
//
// Notation: a place (X, Y) + (dx, dy) stands at (X·fx + dx, Y·fy + dy), dx and dy in screen
// units.
#pragma once

#include <array>

namespace dotted {

struct Place {
    float x, y, dx = 0, dy = 0;
};
struct Item {
    Place home;     ///< where the icon waits and goes back to
    Place picture;  ///< where the item shows in the picture once placed
    Place outline;  ///< its dotted outline
};

inline constexpr int kItemCount = 5;
inline constexpr int kPictureCount = 4;

inline constexpr Item kItems[kPictureCount][kItemCount] = {
    // 1 nature
    {{{786, 441}, {342, 510}, {342, 510}},
     {{906, 569}, {538, 373}, {538, 373}},
     {{801, 287}, {430, 380}, {430, 380}},
     {{944, 364}, {564, 565}, {564, 565}},
     {{930, 200}, {400, 540}, {400, 540}}},
    // 2 beach
    {{{786, 441}, {552, 353, 40, 70}, {552, 363, 40, 70}},
     {{906, 569}, {353, 233, 40, 60}, {353, 233, 40, 60}},
     {{832, 191}, {513, 559, 0, -30}, {513, 559, 0, -30}},
     {{915, 345}, {268, 475, 40, 0}, {272, 436, 40, 50}},
     {{766, 576}, {340, 367, 20, 50}, {340, 367, 20, 50}}},
    // 3 farm
    {{{786, 441, 0, 80}, {310, 436}, {138, 443, 170, 0}},
     {{906, 569, 0, 60}, {440, 459}, {635, 433, -200, 20}},
     {{801, 390, 0, 30}, {390, 410, 0, -30}, {179, 329, 110, 80}},
     {{944, 364, 0, 60}, {505, 492, 0, 20}, {247, 493, 260, 20}},
     {{800, 168, -10, 0}, {445, 367, -15, 0}, {428, 298, 0, 60}}},
    // 4 snow
    {{{860, 511}, {400, 460}, {400, 460}},
     {{771, 653}, {330, 460}, {330, 460}},
     {{750, 287}, {330, 480}, {330, 480}},
     {{890, 364}, {527, 373}, {527, 373}},
     {{930, 168}, {319, 338}, {319, 338}}},
};

// Files: "%d" the item, "%d" the picture.
inline constexpr const char* kIcon = "Dotted Item_Icon(Outside Panel)%d of %d.png";
inline constexpr const char* kPictureItem = "Dotted Item_in Bg (Panel)%d of %d.png";
inline constexpr const char* kOutline = "Dotted Lines %d Of %d.png";
/// The snow picture has no items of its own: its icons show in the picture.
inline constexpr int kIconsInPicture = 4;

inline constexpr const char* kBackground = "Bg of Panel Activity.png";
inline constexpr const char* kPicture = "dottedActivitiBg%d.png";
inline constexpr Place kPictureAt{390, 380, 0, 60};
inline constexpr const char* kFrame = "Panel Activity_popUp.png";
inline constexpr Place kFrameAt{387, 379, 0, 60};

inline constexpr int kIconZ = 5, kPictureItemZ = 3, kOutlineZ = 4, kCarriedZ = 100;
inline constexpr float kOutlineFit = 0.9f;
inline constexpr float kCarryBelow = 150;  // the icon rides this far under the finger (of fy)
/// The match square around an outline's centre (screen units).
inline constexpr float kMatchSquare = 10;

// Timings.
inline constexpr const char* kWelcome = "MATCH THE IMAGES WITH THE DOTS IN THE PICTURES.mp3";
inline constexpr float kWelcomeWait = 1, kWelcomeLength = 3.39f, kFirstLineAfter = 4.4f;
inline constexpr float kIconWaitStep = 0.1f, kIconGrow = 0.1f, kJellyStep = 0.1f;
inline constexpr float kItemJellyStep = 0.2f;
inline constexpr float kHomeGlide = 0.3f, kMissTouchOff = 0.3f;
inline constexpr float kFinalBurstDelay = 1.0f, kPopAfter = 3;

inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kPutSound = "character & object put.mp3";

}  // namespace dotted
