// The game's process-wide variables: the way scenes talk to each other.
//
// All are plain variables, read and written on the main thread only. The list below is the
// one place they are declared, with their types and the values they hold at start; tests
// call resetGlobals() to put every one back to that start value. (The skeleton-data cache's
// table lives with the cache.)
#pragma once

#include <string>

// X(type, name, initial value)
#define FLORIMO_GLOBALS(X)                                                            \
    X(int, music, 1)                /* home-screen music switch: 0 mutes the music */ \
    X(int, Music, 1)                /* settings-panel sound toggle */                 \
    X(int, effects, 1)              /* home-screen voice switch */                    \
    X(int, Bunch_Selected, 1)       /* the bunch on the level screen, 1..3 */         \
    X(int, Bunch_Level_Selected, 1) /* the tapped tile (remapped for bunch 2) */      \
    X(int, Phase3_ViewNo, 0)        /* house hub's chosen activity */                 \
    X(int, I5_Width, 0)             /* wide-screen offset: 44 from launch */          \
    X(bool, isIphone5, false)       /* true from launch */                            \
    X(int, LanguageID, 13)                                                            \
    X(bool, isLanguageByDevice, false)                                                \
    X(bool, isMultiLanguagePopupOpen, false)                                          \
    X(bool, isMainScreen, false)                                                      \
    X(bool, part3exit, false)                                                         \
    X(bool, isbannerhide, false)                                                      \
    X(unsigned int, rainSoundBeach, 0u)                                               \
    X(unsigned int, swimSoundBeach, 0u)                                               \
    X(unsigned int, lightingSoundBeach, 0u)                                           \
    X(bool, isRainStartBeach, false)                                                  \
    X(bool, isSwimStartBeach, false)                                                  \
    X(unsigned int, rainSoundFarm, 0u)                                                \
    X(unsigned int, tractorSoundFarm, 0u)                                             \
    X(bool, isRainStartFarm, false)                                                   \
    X(bool, isTractorStartFarm, false)                                                \
    X(float, ScalePixels, 100.0f)                                                     \
    X(bool, IsScaleWithAnimation, false)                                              \
    X(std::string, MoreAppPath, std::string())                                        \
    X(bool, isMoreAppShowFromService, false)                                          \
    X(bool, isshowFullAdAtLevelScreenFromService, false)                              \
    X(bool, saveFailureNoticeShown, false) /* the home screen told the store fails */ \
    X(bool, parentalGateByDefault, true)   /* when "ParentalGate" is not stored */

#define FLORIMO_DECLARE_GLOBAL(type, name, initial) extern type name;
FLORIMO_GLOBALS(FLORIMO_DECLARE_GLOBAL)
#undef FLORIMO_DECLARE_GLOBAL

/// Puts every global back to its start value (tests, and a fresh launch in one process).
void resetGlobals();
