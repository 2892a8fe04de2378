/*
 * Expands the FLORIMO_GLOBALS list into definitions and again into assignments, so start and reset
 * values cannot drift apart.
 */
#include "game/app/Globals.h"

#include "game/app/DebugSwitches.h"

#define FLORIMO_DEFINE_GLOBAL(type, name, initial) type name = initial;
FLORIMO_GLOBALS(FLORIMO_DEFINE_GLOBAL)
#undef FLORIMO_DEFINE_GLOBAL

void resetGlobals() {
#define FLORIMO_RESET_GLOBAL(type, name, initial) name = initial;
    FLORIMO_GLOBALS(FLORIMO_RESET_GLOBAL)
#undef FLORIMO_RESET_GLOBAL
    resetDebugSwitches();
}
