#include "game/screens/LevelRules.h"

#include <cstdio>

#include "engine/data/KeyValueStore.h"
#include "game/app/StoredKeys.h"

namespace level_rules {

std::string viewFlagKey(int view) {
    char key[32];
    std::snprintf(key, sizeof key, stored_keys::kIsViewEnableFormat, view);
    return key;
}

bool isTileOpen(const engine::KeyValueStore& store, int bunch, int tile) {
    const int view = tileFlagNumber(bunch, tile);
    return view == 0 || store.getBoolForKey(viewFlagKey(view));
}

}  // namespace level_rules
