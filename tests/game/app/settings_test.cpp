/*
 * Checks how the settings file becomes a GameSettings value: known keys fill their fields, and
 * whatever is missing, of the wrong type or unreadable leaves the defaults standing. A case puts a
 * plist into the harness's asset folder, then loads it directly or through a launch. The direct
 * loads are compared as whole structs, so a value that lands in the wrong field is noticed as
 * well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/app/GameSettings.h"
#include "support/GameHarness.h"

namespace {

// Adds the XML header and the root element around the body. The malformed case does without it,
// since it needs a file that breaks off.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

class SettingsTest : public ::testing::Test {
  protected:
    testing_support::GameHarness game;
};

TEST_F(SettingsTest, EveryKeyReadsIntoItsSetting) {
    game.addAsset(GameSettings::kFileName,
                  plist("<dict>"
                        "<key>AnalyticsTrackingId</key><string>UA-12345678-1</string>"
                        "<key>PrivacyPolicyURL</key><string>https://studio.example/p</string>"
                        "<key>MainActivityClass</key><string>com.studio.Main</string>"
                        "<key>AdActivityClass</key><string>com/studio/Ads</string>"
                        "<key>AnalyticsClass</key><string>com.studio.Stats</string>"
                        "<key>NativeBridgeClass</key><string>com.studio.Bridge</string>"
                        "</dict>"));
    // The six values all differ, so two swapped keys would show. Text is kept as written: the
    // slashes in the ad class stay slashes and the dots elsewhere stay dots.
    GameSettings expected{.analyticsTrackingId = "UA-12345678-1",
                          .privacyPolicyUrl = "https://studio.example/p",
                          .mainActivityClass = "com.studio.Main",
                          .adActivityClass = "com/studio/Ads",
                          .analyticsClass = "com.studio.Stats",
                          .nativeBridgeClass = "com.studio.Bridge"};
    EXPECT_EQ(GameSettings::load(), expected);
}

TEST_F(SettingsTest, WhatIsMissingOrWrongKeepsItsDefault) {
    GameSettings onlyId;
    onlyId.analyticsTrackingId = "UA-9";
    const struct {
        const char* what;
        std::string file;  // empty: no file
        GameSettings expected;
        // Null means that the load must log nothing at all.
        const char* logged;
    } cases[] = {
        {"no file", "", GameSettings{}, "not found: the built-in defaults apply"},
        {"one key", plist("<dict><key>AnalyticsTrackingId</key><string>UA-9</string></dict>"),
         onlyId, nullptr},
        {"not a string",
         plist("<dict><key>AnalyticsTrackingId</key><string>UA-9</string>"
               "<key>MainActivityClass</key><integer>3</integer></dict>"),
         onlyId, "\"MainActivityClass\" is not a string"},
        {"unknown key",
         plist("<dict><key>AnalyticsTrackingId</key><string>UA-9</string>"
               "<key>TrackingID</key><string>x</string></dict>"),
         onlyId, "unknown key \"TrackingID\""},
        {"not a dictionary", plist("<array/>"), GameSettings{}, "the root is not a dictionary"},
        {"malformed", "<plist><dict><key>AnalyticsTrackingId</key>", GameSettings{},
         "florimo-settings.plist"},
    };
    for (const auto& c : cases) {
        // The file of the pass before must not leak into this one. On the first pass there is
        // none, and remove() then just returns false.
        std::filesystem::remove(game.assetFolder() + "/" + GameSettings::kFileName);
        if (!c.file.empty()) game.addAsset(GameSettings::kFileName, c.file);
        // A new capture for each case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_EQ(GameSettings::load(), c.expected) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.what;
        }
    }
}

TEST_F(SettingsTest, LaunchReadsTheFileAndHandsItToTheHost) {
    game.addAsset(GameSettings::kFileName,
                  plist("<dict><key>AnalyticsTrackingId</key><string>UA-777</string>"
                        "<key>NativeBridgeClass</key><string>com.studio.Bridge</string></dict>"));
    game.launch();
    // The launch keeps what it loaded, and gameSettings() gives the rest of the game access to it.
    EXPECT_EQ(gameSettings().analyticsTrackingId, "UA-777");
    EXPECT_EQ(game.host().startedWith().nativeBridgeClass, "com.studio.Bridge");
    // The tracking call is the last thing a launch tells the host, which is why back() finds it.
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.setTrackerWithTrackingId \"UA-777\"");
}

}  // namespace
