// The picture-piece puzzle's tables: the three cuts (their files, outline places, icon slots
// and batches), the fixed layout, and the rules that need no scene (the shuffle, the snap
// test, the order of the cuts, which placement ends a batch).
//
// Notation: an outline stands at (X·fx, Y·fy + 60); an icon slot at (x·fx + dx, y·fy + dy),
// with dx and dy in screen units.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace panel {

struct Design {
    float x, y;
};
/// An icon slot: (x·fx + dx, y·fy + dy) and the z its icon gets (0: keep the icon's own z).
struct Slot {
    float x, dx, y, dy;
    int z;
};

inline constexpr float kOutlineRaise = 60;  // screen units over every outline and the board

inline constexpr Design kOutlines4[] = {{278, 443}, {301, 290}, {491, 465}, {514, 311}};
inline constexpr Design kOutlines6[] = {{237, 442}, {260, 290}, {392, 464},
                                        {392, 313}, {548, 442}, {525, 289}};
inline constexpr Design kOutlines9[] = {{241, 471}, {265, 377}, {240, 260}, {398, 494}, {397, 376},
                                        {396, 259}, {555, 470}, {530, 376}, {553, 283}};

inline constexpr Slot kSlots4[] = {{885, -20, 540, 0, 0}, {885, -20, 305, 0, 0}};
inline constexpr Slot kSlots6[] = {
    {885, -40, 590, 60, 5}, {885, -20, 410, 0, 4}, {885, -60, 246, -40, 3}};
inline constexpr Slot kSlots9[] = {
    {885, -30, 506, 50, 5}, {885, -30, 377, 0, 4}, {885, -30, 246, -40, 3}};

/// One cut of the picture.
struct Cut {
    int pieces;           ///< N: 4, 6 or 9
    int button;           ///< the number (and tag) of its cut button
    const char* outline;  ///< "%d" piece, "%d" picture
    const char* colour;
    const char* icon;
    float outlineFit;                  ///< the outlines' scale, of the fit
    std::span<const Design> outlines;  ///< piece k's outline place, k = 1..N
    std::span<const Slot> slots;       ///< a batch fills these, in order
};

inline constexpr Cut kCuts[] = {
    {4, 1, "Panel Activtiy_black4Part_%dOf%d.png", "Panel Activtiy_Color4Part_%dOf%d.png",
     "Panel Activtiy_Icon4Part_%dOf%d.png", 1.0f, kOutlines4, kSlots4},
    {6, 2, "Panel Activtiy_black6Part_%dOf%d.png", "Panel Activtiy_Color6Part_%dOf%d.png",
     "Panel Activtiy_Icon6Part_%dOf%d.png", 1.0f, kOutlines6, kSlots6},
    {9, 3, "Panel Activtiy_black9Part_%dOf%d.png", "Panel Activtiy_color9Part_%dOf%d.png",
     "Panel Activtiy_Icon9Part_%dOf%d.png", 0.99f, kOutlines9, kSlots9},
};
inline constexpr int kCutCount = 3;

/// The nature picture's 9 cut: outlines 1 to 3 are a little wider (X scale of fx).
inline constexpr int kNaturePicture = 1;
inline constexpr int kWideOutlines = 3;
inline constexpr float kWideOutlineScaleX = 1.01f;

/// The cut with N pieces (0, 1, 2 for 4, 6, 9); 0 for any other N.
constexpr int cutIndex(int pieces) {
    return pieces == 6 ? 1 : pieces == 9 ? 2 : 0;
}
/// The cut that follows N in the fixed round 4 -> 6 -> 9 -> 4.
constexpr int nextCut(int pieces) {
    return pieces == 4 ? 6 : pieces == 6 ? 9 : 4;
}
/// Whether the placement that brings the count to `placed` uses up a batch that is not the
/// cut's last: then the next batch follows.
constexpr bool endsBatch(int pieces, int placed) {
    const int batch = pieces == 4 ? 2 : 3;
    return placed > 0 && placed < pieces && placed % batch == 0;
}

/// The snap test: 40 x 40 squares centred on the two points overlap, edges touching counting.
inline constexpr float kSnapSquare = 40;
inline bool snaps(engine::Vec2 outline, engine::Vec2 piece) {
    return std::fabs(outline.x - piece.x) <= kSnapSquare &&
           std::fabs(outline.y - piece.y) <= kSnapSquare;
}

/// A shuffled order of the pieces 1..N: Fisher-Yates from the last position down to the
/// second, each position j swapped with position (random mod (j + 1)).
inline std::vector<int> shuffledOrder(int pieces) {
    std::vector<int> order(static_cast<size_t>(pieces));
    for (int i = 0; i < pieces; ++i)
        order[static_cast<size_t>(i)] = i;
    for (int j = pieces - 1; j >= 1; --j) {
        const auto r = engine::Random::randomModulo(static_cast<uint32_t>(j + 1));
        std::swap(order[static_cast<size_t>(j)], order[r]);
    }
    for (int& piece : order)
        ++piece;
    return order;
}

// The fixed layout (fit scale).
inline constexpr const char* kBackground = "Bg of Panel Activity.png";
inline constexpr const char* kButtonBar = "panel.png";
inline constexpr Design kButtonBarAt{402, 95};  // + 60 screen on Y
inline constexpr const char* kBoard = "Panel Activity_popUp1.png";
inline constexpr Design kBoardAt{387, 379};  // + 60 screen on Y
inline constexpr const char* kCutButton = "Buttons of Panel ActivityButton_%d.png";
inline constexpr const char* kCutButtonLit = "Buttons of Panel ActivityButton_highlite_%d.png";
/// The cut buttons' places, both axes of fy.
inline constexpr Design kCutButtonsAt[] = {{240, 160}, {400, 160}, {550, 160}};

inline constexpr int kPieceZ = 5, kIconZ = 3, kCutButtonZ = 3, kCarriedZ = 50;
inline constexpr float kCarryBelow = 150;  // the piece rides this far under the finger

// Timings.
inline constexpr float kWelcomeWait = 1, kWelcomeLength = 2.53f, kFirstLineAfter = 3.53f;
inline constexpr const char* kWelcome = "TIME TO PLACE SOME JIGSAW PUZZLE .mp3";
inline constexpr float kButtonWaitStep = 0.2f, kButtonShow = 0.1f, kButtonBounce = 0.1f;
inline constexpr float kJellyStep = 0.1f;
inline constexpr float kSnapGlide = 0.2f, kOutlineLeaves = 0.2f, kSnapBurstDelay = 0.2f;
inline constexpr float kNextBatchAfter = 0.5f;
inline constexpr float kMissGlide = 0.5f, kMissTouchOff = 0.5f;
inline constexpr float kCutBurstDelay = 0.5f, kNextCutAfter = 2, kPopAfter = 2;

inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kPutSound = "picture card put.mp3";

}  // namespace panel
