// The game's settings: the values a studio supplies for its own build.
//
// They live in one small property list in the asset folder, "florimo-settings.plist", read at
// launch through FileUtils. Nothing secret belongs in it: the analytics id and the web address
// are public, the class names are those of the Java host. Every key is optional and a missing
// one keeps its default:
//
//   key                  default                               what it is
//   AnalyticsTrackingId  "" (the host decides what an empty    the id given to the analytics
//                        id means: no tracking)                tracker at launch
//   PrivacyPolicyURL     "https://www.example.com/florimo/     the page the home screen's
//                        privacy-policy.html"                  privacy link opens (http or
//                                                              https only)
//   MainActivityClass    "org.florimo.game.AppActivity"        banner, more-apps button, home
//                                                              pop-up, getInstance, openUrl
//   AdActivityClass      "org.florimo.game.ZUVActivity"        full-screen and rectangle ads
//   AnalyticsClass       "org.florimo.game.GoogleAnalytics"    setTrackerWithTrackingId,
//                                                              sendScreen
//   NativeBridgeClass    "org.florimo.game.AndroidJNI"         declares the native callbacks
//
// Class names are full Java names, with dots or slashes. Example file:
//
//   <plist version="1.0"><dict>
//     <key>AnalyticsTrackingId</key><string>UA-12345678-1</string>
//     <key>MainActivityClass</key><string>com.studio.florimo.AppActivity</string>
//   </dict></plist>
//
// A missing file gives the defaults (one info line). A file that does not parse, a value that
// is not a string and an unknown key are each logged in one line naming the file and the key;
// the rest of the file still counts.
#pragma once

#include <string>

struct GameSettings {
    static constexpr const char* kFileName = "florimo-settings.plist";

    std::string analyticsTrackingId;
    std::string privacyPolicyUrl = "https://www.example.com/florimo/privacy-policy.html";
    std::string mainActivityClass = "org.florimo.game.AppActivity";
    std::string adActivityClass = "org.florimo.game.ZUVActivity";
    std::string analyticsClass = "org.florimo.game.GoogleAnalytics";
    std::string nativeBridgeClass = "org.florimo.game.AndroidJNI";

    /// Reads kFileName through FileUtils' search roots; defaults for whatever it lacks.
    static GameSettings load();

    bool operator==(const GameSettings&) const = default;
};

/// The settings of this run (the defaults until launch loads the file).
const GameSettings& gameSettings();
/// Replaces the settings of this run (launch, tests).
void setGameSettings(GameSettings settings);
