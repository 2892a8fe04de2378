// The level screen's rules that do not depend on what is on screen: which tiles are open,
// which scene a tile opens and through which transition, and the language chooser's table.
//
// Tiles open in order within a bunch. Tile 1 is always open; tile k + 1 opens once the level
// of tile k has marked its view visited ("IsView_Enable_%d"). Bunch 1 reads views 1 to 3,
// bunch 2 views 4 to 6, bunch 3 views 7 to 9.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/app/StoredKeys.h"

namespace engine {
class KeyValueStore;
}

namespace level_rules {

inline constexpr int kBunchCount = 3;
inline constexpr int kTilesPerBunch = 4;

/// Opacities that carry meaning: an open tile, a tile not open yet, the bunch on show.
inline constexpr uint8_t kOpenTileOpacity = 255;
inline constexpr uint8_t kClosedTileOpacity = 150;
inline constexpr uint8_t kShownBunchOpacity = 100;
inline constexpr uint8_t kOtherBunchOpacity = 255;

/// The view whose visited flag opens tile `tile` (2..4) of bunch `bunch`: 3·(bunch − 1) +
/// tile − 1. Tile 1 needs no flag (0).
constexpr int tileFlagNumber(int bunch, int tile) {
    return tile <= 1 ? 0 : 3 * (bunch - 1) + tile - 1;
}

/// The stored key of a view's visited flag ("IsView_Enable_4").
using stored_keys::viewFlagKey;

/// Whether the tile is open with the flags in `store`.
bool isTileOpen(const engine::KeyValueStore& store, int bunch, int tile);

/// The opacity the tile shows with the flags in `store`.
inline uint8_t tileOpacity(const engine::KeyValueStore& store, int bunch, int tile) {
    return isTileOpen(store, bunch, tile) ? kOpenTileOpacity : kClosedTileOpacity;
}

/// A bunch-2 tile's outdoor scene number (1 nature, 2 beach, 3 farm, 4 snow): the tiles show
/// farm, snow, nature and beach. Numbers outside 1..4 stay as they are.
constexpr int outdoorSceneForTile(int tile) {
    constexpr std::array<int, kTilesPerBunch> kSceneOfTile{3, 4, 1, 2};
    return tile >= 1 && tile <= kTilesPerBunch ? kSceneOfTile[tile - 1] : tile;
}

/// Where a tile leads: the scene class and the length of its round-fade.
struct LevelTarget {
    const char* className = nullptr;  ///< null: the tile leads nowhere
    float fadeSeconds = 0;
};

/// The scene that tile `tile` of bunch `bunch` opens. Bunch 2 leads to the outdoor entry and
/// bunch 3 to the house hub whatever the tile; a bunch-1 tile outside 1..4 or an unknown bunch
/// leads nowhere.
constexpr LevelTarget levelTarget(int bunch, int tile) {
    constexpr std::array<const char*, kTilesPerBunch> kLessons{
        "Phase1_View1", "Phase1_View4", "Phase1_Seasons", "Water_Cycle_View"};
    switch (bunch) {
        case 1:
            if (tile >= 1 && tile <= kTilesPerBunch) return {kLessons[tile - 1], 1.5f};
            return {};
        case 2:
            return {"Phase2_mainJigShow", 1.0f};
        case 3:
            return {"Phase3_Common_Bg", 1.5f};
        default:
            return {};
    }
}

/// The language ids of the chooser's eleven buttons, by button tag. The last is the default
/// language (13).
inline constexpr std::array<int, 11> kLanguageIds{54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};

}  // namespace level_rules
