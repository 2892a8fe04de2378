/*
 * Answers whether a tile is open from one stored flag; tile 1 skips the store.
 */
#include "game/screens/LevelRules.h"

#include "engine/data/KeyValueStore.h"

namespace level_rules {

bool isTileOpen(const engine::KeyValueStore& store, int bunch, int tile) {
    const int view = tileFlagNumber(bunch, tile);
    return view == 0 || store.getBoolForKey(viewFlagKey(view));
}

}  // namespace level_rules
