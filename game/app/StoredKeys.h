// The keys the game keeps in the engine's key-value store. A missing key reads false, 0 or
// the empty string, unless its line says otherwise.
#pragma once

#include <string>

namespace stored_keys {

// Language chosen in the language chooser.
inline constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";  // bool
inline constexpr const char* kMyMultiLanguageID = "MyMultiLanguageID";    // int

// Skeleton-data cache bookkeeping.
inline constexpr const char* kSpineResetData = "SpineResetData";         // int: next numbered key
inline constexpr const char* kSpineIndex = "SpineIndex";                 // int: next cache slot
inline constexpr const char* kSpineDataFlagFormat = "SpineDataFlag_%s";  // bool per JSON file
inline constexpr const char* kSpineDataIndexNumberFormat = "SpineDataIndexNumber_%s";  // int
inline constexpr const char* kNumberedKeyFormat = "%d";  // string: the file cached n-th
inline constexpr int kFirstNumberedKey = 1000;
inline constexpr const char* kIsAppOpenFirsTimeSpine = "IsAppOpenFirsTime_Spine";  // bool

// Read by the host's ad code.
inline constexpr const char* kAdScaleRatio = "AdScaleRatio";          // float
inline constexpr const char* kScaleRatio = "Scale_Ratio";             // float
inline constexpr const char* kAdGravityBottom = "Ad_Gravity_Bottom";  // bool

// The parental gate before every way out of the game (the privacy page, share): on unless
// this is stored false. A missing key keeps it on.
inline constexpr const char* kParentalGate = "ParentalGate";  // bool, true when missing

// A visited view, 1..9, opens the next level tile.
inline constexpr const char* kIsViewEnableFormat = "IsView_Enable_%d";  // bool
/// The visited flag's key of view `view` ("IsView_Enable_4"): the one place it is built.
std::string viewFlagKey(int view);

}  // namespace stored_keys
