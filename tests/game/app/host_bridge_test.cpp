/*
 * Checks both directions between the game and its host. Calls going out through demoClass and
 * GoogleAnalytics are compared, as text lines, with what the harness's recording host received;
 * calls coming in through AndroidJNI are checked by the globals, the Director's pause state and
 * the log they leave. The later tests build a DesktopHostBridge directly and give it an opener,
 * either a shell script that writes down its arguments or a callback, to see which addresses get
 * through and in what form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/app/DemoClass.h"
#include "game/app/DesktopHostBridge.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/HostCallbacks.h"
#include "support/GameHarness.h"

namespace {

using Lines = std::vector<std::string>;

// The test framework builds a new fixture for each test, so host calls recorded by one test are
// not seen by the next.
class HostBridgeTest : public ::testing::Test {
  protected:
    testing_support::GameHarness game;
};

TEST_F(HostBridgeTest, EachOperationCallsItsJavaMethod) {
    // Operations that take an argument are wrapped in a lambda, so that each row can be called the
    // same way.
    const struct {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {demoClass::ShowFullScreenAd, "host ZUVActivity.showInterstitialAd"},
        {demoClass::Hide_Small_Ad, "host ZUVActivity.hideRectAd"},
        {demoClass::Show_Banner, "host AppActivity.adshow"},
        {demoClass::Hide_Banner, "host AppActivity.adhide"},
        {demoClass::ZUVPromotion_ShowMoreButton, "host AppActivity.showMore"},
        {demoClass::ZUVPromotion_HideMoreButton, "host AppActivity.hideMore"},
        {[] { demoClass::ZUVPromotion_ShowHomeScreenPopup(true); },
         "host AppActivity.mainScreenTrue"},
        {[] { demoClass::ZUVPromotion_ShowHomeScreenPopup(false); },
         "host AppActivity.mainScreenFalse"},
        {demoClass::getInstance, "host AppActivity.getInstance"},
        {[] { demoClass::My_LanguageCodeIs(54); }, "host demoClass.My_LanguageCodeIs 54"},
        {demoClass::Open_Share_Sheet, "host demoClass.Open_Share_Sheet"},
        {[] { GoogleAnalytics::setTrackerWithTrackingId("UA-1-2"); },
         "host GoogleAnalytics.setTrackerWithTrackingId \"UA-1-2\""},
        {[] { GoogleAnalytics::sendScreen("Florimo :: HelloWorld"); },
         "host GoogleAnalytics.sendScreen \"Florimo :: HelloWorld\""},
    };
    for (const auto& c : cases) {
        // Without the clear, the lines of earlier rows would still be in the list. The whole list
        // is compared, so a row also fails if its operation makes a second call.
        game.host().clear();
        c.call();
        EXPECT_EQ(game.host().lines(), Lines{c.line});
    }
}

TEST_F(HostBridgeTest, PrivacyLinkOpensTheAddressOfTheSettings) {
    GameSettings settings;
    settings.privacyPolicyUrl = "https://studio.example/privacy";
    // The address has to be in the settings before the call, which takes no argument of its own.
    setGameSettings(settings);
    demoClass::Open_Privacy_Policy();
    EXPECT_EQ(game.host().lines(), Lines{"host browser.open \"https://studio.example/privacy\""});
}

// sendScreen logs "called" whether or not the method is found, and a missing method adds a second
// line. setTrackerWithTrackingId logs nothing under this tag when all goes well.
TEST_F(HostBridgeTest, AnalyticsLogLines) {
    const struct {
        const char* missing;
        std::function<void()> call;
        Lines expected;
    } cases[] = {
        {nullptr, [] { GoogleAnalytics::sendScreen("Florimo :: LevelScreen"); }, {"called"}},
        {"GoogleAnalytics.sendScreen",
         [] { GoogleAnalytics::sendScreen("Florimo :: LevelScreen"); },
         {"called", "Failed to find static method of sendScreen"}},
        {nullptr, [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); }, {}},
        {"GoogleAnalytics.setTrackerWithTrackingId",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); },
         {"Failed to find static method of setTrackerWithTrackingId"}},
    };
    for (const auto& c : cases) {
        // Nothing here takes a missing mark back, so the row where a method is found stands before
        // the row where it is missing.
        if (c.missing) game.host().setMissing(c.missing);
        engine::LogCapture log;
        c.call();
        Lines analytics;
        for (const auto& r : log.records()) {
            // Lines under other tags are passed over; only the analytics lines are compared, in
            // order.
            if (r.tag != "GoogleAnalyticsJni") continue;
            EXPECT_EQ(r.level, engine::LogLevel::Debug);
            analytics.push_back(r.text);
        }
        EXPECT_EQ(analytics, c.expected) << (c.missing ? c.missing : "all found");
    }
}

TEST_F(HostBridgeTest, CallbacksFromTheHost) {
    AndroidJNI::PauseView();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    AndroidJNI::ResumeView();
    EXPECT_FALSE(engine::Director::instance().isPaused());

    AndroidJNI::isMoreAppShowFromService(true);
    AndroidJNI::isshowFullAdAtLevelScreenFromService(true);
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    // One flag is cleared while the other stays set, which shows that each callback writes its own
    // flag.
    AndroidJNI::isMoreAppShowFromService(false);
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);

    // The four that do nothing change nothing.
    AndroidJNI::InternetFalseCallback();
    AndroidJNI::InternetTrueCallback();
    AndroidJNI::SignOutSuccessfully();
    AndroidJNI::SignInSuccessfully();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    // The recorded calls are not cleared in this test, so this also covers the pause, resume and
    // flag callbacks above: none of them calls back into the host.
    EXPECT_TRUE(game.host().calls().empty());
}

// The path is kept byte for byte, but logged with its newline escaped as \x0a, so it cannot pass
// for a further log line. Percent signs come out as they went in, since the path is not used as a
// format. An empty path is still logged.
TEST_F(HostBridgeTest, MorePathIsKeptAndLoggedAsData) {
    const struct {
        std::string path;
        std::string logged;
    } cases[] = {
        {"/data/more/button.png", "MoreAppBTNImgPath : /data/more/button.png"},
        {"%s%n%d %x", "MoreAppBTNImgPath : %s%n%d %x"},
        {"a\nimg Path 1", "MoreAppBTNImgPath : a\\x0aimg Path 1"},
        {"", "MoreAppBTNImgPath : "},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        AndroidJNI::getMorePath(c.path);
        EXPECT_EQ(MoreAppPath, c.path);
        EXPECT_EQ(log.lines(), (Lines{c.logged, "img Path 1"}));
    }
}

// The whole text must be an integer, with spaces allowed around it; anything else, or a number too
// large, counts as 0. ScalePixels gets the number plus one: "7" gives 8, "-3" gives -2 and "7.5"
// gives 1. The log shows the number before the addition.
TEST_F(HostBridgeTest, ScaleFromTheHost) {
    const struct {
        const char* text;
        int number;
    } cases[] = {{"7", 7},   {" 12 ", 12}, {"-3", -3},  {"abc", 0},         {"", 0},
                 {"7.5", 0}, {"12abc", 0}, {"0x10", 0}, {"99999999999", 0}, {"%d%n", 0}};
    for (const auto& c : cases) {
        // Puts ScalePixels back to 100, so a value left by the row before cannot satisfy the
        // check.
        resetGlobals();
        engine::LogCapture log;
        AndroidJNI::ScaleMyView(c.text);
        EXPECT_FLOAT_EQ(ScalePixels, static_cast<float>(c.number) + 1) << c.text;
        EXPECT_TRUE(IsScaleWithAnimation) << c.text;
        EXPECT_EQ(log.lines(), Lines{std::to_string(c.number) + " View Scale"}) << c.text;
    }
}

// ---- The desktop bridge ------------------------------------------------------------------

TEST(DesktopHostBridge, WritesEachCallToTheLogAndTheObserver) {
    DesktopHostBridge bridge;
    Lines seen;
    bridge.setObserver([&](const HostCall& call) { seen.push_back(traceLine(call)); });
    engine::LogCapture log;
    EXPECT_TRUE(bridge.call({.target = HostTarget::MainActivity, .method = "adshow"}));
    EXPECT_TRUE(bridge.call({.target = HostTarget::Analytics,
                             .method = "sendScreen",
                             .text = "Florimo :: \"Quoted\"\n"}));
    // Quotes and the newline inside the text are escaped, so one call stays one line.
    const Lines expected = {"host AppActivity.adshow",
                            "host GoogleAnalytics.sendScreen \"Florimo :: \\\"Quoted\\\"\\n\""};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log.lines(), expected);
}

// An opener that writes each argument it was given on its own line.
class DesktopOpenerTest : public ::testing::Test {
  protected:
    // The stream is a temporary, closed at the end of its statement, so the script is complete
    // before it is run. It then needs the execute permission, which a newly written file lacks.
    // Each run overwrites the record, so it holds the arguments of the latest run only.
    void SetUp() override {
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << record << "'\n";
        ::chmod(opener.c_str(), 0755);
    }
    // Gives an empty list if the opener has not run, as the file then does not exist.
    Lines recorded() {
        std::ifstream in(record);
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Declared first because the two paths below are built from it.
    testing_support::TempFolder folder;
    std::string opener = folder / "opener.sh";
    std::string record = folder / "args.txt";
};

TEST_F(DesktopOpenerTest, TheAddressIsOneArgumentNeverACommandLine) {
    // The second address is full of characters a shell would act on, and the third has its scheme
    // in capitals, which is accepted too.
    const std::string addresses[] = {
        "https://www.example.com/florimo/privacy-policy.html",
        "https://x.example/p?a=1&b=$(touch " + (folder / "pwned") + ");`id` 'q' \"r\" | ; *",
        "HTTP://EXAMPLE.COM/",
    };
    for (const std::string& address : addresses) {
        DesktopHostBridge bridge(opener);
        EXPECT_TRUE(
            bridge.call({.target = HostTarget::Browser, .method = "open", .text = address}));
        // The opener is a process of its own; reading the record before it ends could find it
        // absent or half written.
        bridge.waitForOpeners();
        EXPECT_EQ(recorded(), Lines{address});
    }
    // This file would appear if a shell had expanded the $(touch ...) part of the second address.
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST_F(DesktopOpenerTest, OnlyWebAddressesAreOpened) {
    // A web scheme alone is not enough: the https address with a line break in it is refused as
    // well.
    const char* refused[] = {"--help",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "",
                             "https://example.com/\nsecond line",
                             "ftp://example.com/"};
    for (const char* address : refused) {
        DesktopHostBridge bridge(opener);
        engine::LogCapture log;
        EXPECT_FALSE(
            bridge.call({.target = HostTarget::Browser, .method = "open", .text = address}));
        // Had an opener been started after all, it would be finished here, so the missing record
        // below really means that none ran.
        bridge.waitForOpeners();
        EXPECT_TRUE(log.contains("only http and https addresses")) << address;
        EXPECT_FALSE(std::filesystem::exists(record)) << address;
    }
}

TEST(DesktopHostBridge, APageOpenerGetsOnlyTheWebAddresses) {
    std::vector<std::string> opened;
    // The explicit PageOpener type picks the constructor that takes a callback instead of a
    // program's path.
    DesktopHostBridge bridge(DesktopHostBridge::PageOpener([&](const std::string& address) {
        opened.push_back(address);
        return address != "https://blocked.example/";
    }));
    engine::LogCapture log;
    auto open = [&](const char* address) {
        return bridge.call({.target = HostTarget::Browser, .method = "open", .text = address});
    };
    EXPECT_TRUE(open("https://example.com/privacy"));
    EXPECT_FALSE(open("javascript:alert(1)"));
    // This address passes the scheme check and reaches the callback, whose false becomes the
    // result of the call.
    EXPECT_FALSE(open("https://blocked.example/"));
    // The javascript address is absent: it was turned away before the callback.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy",
                                                "https://blocked.example/"}));
    EXPECT_TRUE(log.contains("only http and https addresses"));
}

TEST_F(DesktopOpenerTest, AMissingOpenerIsLogged) {
    DesktopHostBridge bridge(folder / "no-such-opener");
    engine::LogCapture log;
    // A failed start is already known when call returns, so there is no opener to wait for.
    EXPECT_FALSE(bridge.call(
        {.target = HostTarget::Browser, .method = "open", .text = "https://example.com/"}));
    EXPECT_TRUE(log.contains("cannot start"));
}

}  // namespace
