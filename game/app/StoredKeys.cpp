/*
 * Builds the visited flag's key by printing the view number into its format.
 */
#include "game/app/StoredKeys.h"

#include "game/app/TextHelpers.h"

namespace stored_keys {

std::string viewFlagKey(int view) {
    return getFormatedString(kIsViewEnableFormat, view);
}

}  // namespace stored_keys
