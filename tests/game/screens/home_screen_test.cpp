/*
 * Plays through the home screen from the splash to its ways out: the title, the sound switches,
 * the play and share buttons, the privacy link, the keys, the parental gate and the notice about a
 * store that cannot be written. Tests launch the game into the screen, advance time by seconds or
 * frames, tap nodes where they show, and read the results from host calls, played sounds and the
 * log. Input is off at first, so a test that taps must wait for it. Table-driven tests restart the
 * game for each row, which makes the layer fetched before the restart stale, so it is launched and
 * fetched again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/Globals.h"
#include "game/app/StoredKeys.h"
#include "game/overlays/BlackStrip.h"
#include "game/overlays/ParentalGate.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/SplashScreen.h"
#include "game/startup/ScreenWiring.h"
#include "game/toolkit/LevelScreenFactory.h"
#include "game/toolkit/TransitionRoundFade.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using engine::KeyCode;
using screens_test::ScreenTest;

// The extra 0.05 s puts the tests clearly past that moment rather than on its very frame.
constexpr double kInputOn = 2.55;  // the home screen listens from 2.5 s

class HomeScreenTest : public ScreenTest {
  protected:
    /// The home screen, without the parental gate before its ways out unless `gate`.
    HelloWorld* start(bool gate = false) {
        // Written before the launch. With `gate` set the key is left alone, and in a fresh run the
        // gate then appears.
        if (!gate) game.store().setBoolForKey(stored_keys::kParentalGate, false);
        home = launchInto<HelloWorld>();
        return home;
    }
    // Belongs to the current run; start() replaces it after a restart.
    HelloWorld* home = nullptr;
};

TEST_F(HomeScreenTest, TheGameStartsOnTheSplashThatHandsOverAfterHalfASecond) {
    // Unlike the other tests, this one sets no first scene, so the game's own start is what is
    // seen.
    installScreens();
    game.launch();
    EXPECT_EQ(heading(), "SplashScreen");
    EXPECT_EQ(hostCalls("host AppActivity.hideMore"), 1u);
    EXPECT_EQ(hostCalls("host GoogleAnalytics.sendScreen"), 0u) << "the splash reports nothing";
    // One frame short of half a second at 60 frames a second: 29 frames here, and the 30th below
    // brings the change.
    game.advance(0.5 - 1.0 / 60);
    EXPECT_EQ(heading(), "SplashScreen");
    game.advance(1.0 / 60);
    EXPECT_EQ(heading(), "HelloWorld");
    EXPECT_EQ(transition(), nullptr) << "no transition";

    // The exit confirmation goes back to the level screen.
    auto scene = makeLevelScreen();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelScreen*>(scene->getChildren()[0].get()), nullptr);
}

TEST_F(HomeScreenTest, StartUp) {
    start();
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(game.audio().music().file, "main screen.mp3");
    EXPECT_EQ(hostCalls("host GoogleAnalytics.sendScreen \"Florimo :: HelloWorld\""), 1u);
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 1u);
    EXPECT_EQ(hostCalls("host AppActivity.mainScreenTrue"), 1u);
    EXPECT_EQ(home->getTitle()->getScaleX(), 0) << "the title waits";
    // All input is held back while the screen comes in.
    EXPECT_FALSE(engine::Director::instance().getEventDispatcher().isEnabled());

    game.advance(0.5);
    EXPECT_EQ(home->getTitle()->getScaleX(), 1) << "and jumps in at 0.5 s";
    EXPECT_EQ(effectPlays("florimo.mp3"), 1u);

    game.advance(2.0);
    EXPECT_TRUE(engine::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_TRUE(home->isTouchOn());
    // The snowfall comes in a second after the title's order changes; the drops start growing.
    game.advance(1.1);
    EXPECT_EQ(home->getSnowfall()->getPosition(), engine::Vec2(512, 600));
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(home->getDrop(k)->getNumberOfRunningActions(), 1u) << "drop " << k;
}

TEST_F(HomeScreenTest, TheTitleFlipsOnceForTapsWithinThreeSeconds) {
    struct Case {
        double secondTapAfter;
        size_t flips;
    };
    // The second tap flips the title again once three seconds have passed: 2.9 s is too early and
    // 3.1 s is late enough.
    const Case cases[] = {{0.5, 1}, {2.9, 1}, {3.1, 2}};
    for (const auto& c : cases) {
        game.restart();
        start();
        game.advance(kInputOn);
        // The title has already played the same sound when it jumped in, which would add one to
        // the count.
        game.audio().clearCalls();
        tapOn(home->getTitle());
        EXPECT_EQ(home->titleBusy, 1);
        game.advance(c.secondTapAfter);
        tapOn(home->getTitle());
        EXPECT_EQ(effectPlays("florimo.mp3"), c.flips) << "second tap after " << c.secondTapAfter;
        // Leaves time for the flip to end, so that the title must be back at full size whether it
        // flipped once or twice.
        game.advance(2.5);
        EXPECT_EQ(home->getTitle()->getScaleX(), 1);
        EXPECT_EQ(home->getTitle()->getScaleY(), 1);
    }
}

TEST_F(HomeScreenTest, TheTitleShakesOverThreeFramesFourSecondsAfterATap) {
    start();
    game.advance(kInputOn);
    const float homeX = home->getTitle()->getPositionX();
    tapOn(home->getTitle());
    // Stops half a second before the shake is due, so that its start can be found frame by frame.
    game.advance(3.5);
    std::vector<float> offsets;  // the title's X against its place, frame by frame
    for (int frame = 0; frame < 60; ++frame) {
        game.frames(1);
        offsets.push_back(home->getTitle()->getPositionX() - homeX);
    }
    const auto first = std::find_if(offsets.begin(), offsets.end(), [](float d) { return d != 0; });
    ASSERT_TRUE(first != offsets.end()) << "the shake shows";
    const auto at = static_cast<size_t>(first - offsets.begin());
    // Makes sure that the two frames after the first move were recorded too, before they are read.
    ASSERT_LE(at + 2, offsets.size() - 1);
    // Index 0 is the first frame after 3.5 s, so index 30 comes 30 frames, or half a second,
    // later.
    EXPECT_EQ(at, 30u) << "4 s after the tap";
    EXPECT_EQ(offsets[at], 80);
    EXPECT_EQ(offsets[at + 1], -80);
    EXPECT_EQ(offsets[at + 2], 0) << "and back where it began";
    // Of 60 frames, the one at 80 and the one at -80 are off; the other 58 must be exactly zero,
    // so a second shake or a slow drift would fail.
    EXPECT_EQ(std::count(offsets.begin(), offsets.end(), 0.0f), 58) << "two frames off its place";
}

TEST_F(HomeScreenTest, PrivacyLinkAndTitleAreCheckedOnTheSameTouch) {
    struct Case {
        const char* where;
        bool opensPage;
        bool flips;
    };
    const Case cases[] = {{"link", true, false}, {"title", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        game.restart();
        start();
        game.advance(kInputOn);
        const std::string where = c.where;
        engine::Label* link = home->getPrivacyLabel();
        if (where == "both") {
            // The title moved over the link: one touch reaches both.
            const engine::Size size = link->getContentSize();
            // An action still running could carry the title away from the place it is given next.
            home->getTitle()->stopAllActions();
            // Half the link's size is added to its position so that the title lies over the link's
            // centre, which is the point tapOn touches.
            home->getTitle()->setPosition(link->getPosition() +
                                          engine::Vec2(size.width / 2, size.height / 2));
        }
        // The cast gives both arms of the conditional a common pointer type.
        tapOn(where == "title" ? static_cast<engine::Node*>(home->getTitle()) : link);
        // Matches the beginning of the call and leaves the page's address open.
        EXPECT_EQ(hostCalls("host browser.open \"https://"), c.opensPage ? 1u : 0u) << c.where;
        EXPECT_EQ(home->titleBusy, c.flips ? 1 : 0) << c.where;
    }
}

TEST_F(HomeScreenTest, BackFromTheLevelScreenItListensOnlyFromItsOwnGate) {
    // The transition ends (and would switch input on) before the home screen's 2.5 s are over.
    struct Case {
        const char* way;
        double fade;
    };
    // The fade lengths differ by way out, and both are shorter than 2.5 s, so each leaves a gap
    // between the end of the transition and the home screen's own gate.
    const Case cases[] = {{"home button", 1.5}, {"back key", 1.0}};
    auto inputOn = [] { return engine::Director::instance().getEventDispatcher().isEnabled(); };
    for (const Case& c : cases) {
        game.restart();
        LevelScreen* levels = launchInto<LevelScreen>();
        // By now the level screen answers its home button and the Back key.
        game.advance(2.05);
        if (std::string(c.way) == "home button") {
            tapOn(levels->getHomeButton());
        } else {
            testing_support::keyRelease(KeyCode::Back);
        }
        // Goes 0.1 s past the fade: 1.6 s after the home button, 1.1 s after the Back key.
        game.advance(c.fade + 0.1);
        ASSERT_EQ(transition(), nullptr) << c.way;
        home = game.runningLayer<HelloWorld>();
        ASSERT_NE(home, nullptr) << c.way;
        EXPECT_FALSE(inputOn()) << c.way << ": the transition is over, the gate holds";
        // Calls made on the way here must not count as an answer to the keys below.
        game.host().clear();
        // Fills up to 2.4 s since leaving: 0.8 s more after the home button, 1.3 s more after the
        // Back key.
        game.advance(2.4 - c.fade - 0.1);
        testing_support::keyRelease(KeyCode::Other);
        EXPECT_EQ(hostCalls("host AppActivity.getInstance"), 0u)
            << c.way << ": a key at 2.4 s is not heard";
        EXPECT_FALSE(inputOn()) << c.way;
        // Now 2.55 s since leaving, just past the gate.
        game.advance(0.15);
        EXPECT_TRUE(inputOn()) << c.way;
        testing_support::keyRelease(KeyCode::Other);
        EXPECT_EQ(hostCalls("host AppActivity.getInstance"), 2u) << c.way << ": from 2.5 s it is";
    }
}

TEST_F(HomeScreenTest, MusicSwitchedOffStaysOffOnTheLevelScreenAndAfterTheBackground) {
    struct Case {
        int switchTaps;
        const char* shown;
        float volume;
    };
    // The picture shown at the start differs from the one shown after switching off and on again,
    // though the music is on in both cases.
    const Case cases[] = {
        {0, "MainScreen_sound-on.png", 1},
        {1, "SETTING_sound-off.png", 0},
        {2, "SETTING_sound-on.png", 1},
    };
    for (const auto& c : cases) {
        game.restart();
        start();
        game.advance(kInputOn);
        for (int i = 0; i < c.switchTaps; ++i)
            tapOn(home->getMusicButton());
        // The global setting is 1 or 0 and must agree with the volume.
        EXPECT_EQ(music, c.volume > 0 ? 1 : 0);
        EXPECT_EQ(shownImage(home->getMusicButton()), c.shown);
        EXPECT_EQ(engine::AudioEngine::instance().getMusicVolume(), c.volume);

        tapOn(home->getPlayButton());
        // Enough for the whole way: the transition is running 1.02 s after the tap and lasts 1.5
        // s, which makes at most 2.52 s.
        game.advance(2.6);
        ASSERT_EQ(heading(), "LevelScreen");
        EXPECT_EQ(transition(), nullptr);
        EXPECT_EQ(game.audio().music().file, "level screen.mp3");
        EXPECT_EQ(engine::AudioEngine::instance().getMusicVolume(), c.volume) << c.switchTaps;

        // A trip to the background and back must not turn the volume up again for someone who
        // switched the music off.
        game.app().applicationDidEnterBackground();
        game.app().applicationWillEnterForeground();
        EXPECT_EQ(engine::AudioEngine::instance().getMusicVolume(), c.volume) << c.switchTaps;
    }
}

TEST_F(HomeScreenTest, VoiceSwitchSilencesTheEffects) {
    start();
    game.advance(kInputOn);
    tapOn(home->getVoiceButton());
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(engine::AudioEngine::instance().getEffectsVolume(), 0);
    EXPECT_EQ(shownImage(home->getVoiceButton()), "MainScreen_vocal-off.png");
    // The tap that switches the effects off is itself silent, while the one that switches them on
    // is heard, so the total becomes 1 below.
    EXPECT_EQ(effectPlays("Other button.mp3"), 0u);
    tapOn(home->getVoiceButton());
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(engine::AudioEngine::instance().getEffectsVolume(), 1);
    EXPECT_EQ(shownImage(home->getVoiceButton()), "MainScreen_vocal-on.png");
    EXPECT_EQ(effectPlays("Other button.mp3"), 1u);
}

TEST_F(HomeScreenTest, PlayButtonOpensTheLevelScreen) {
    start();
    game.advance(kInputOn);
    tapOn(home->getPlayButton());
    // Input goes off with the tap itself, before any frame has passed, so a second tap cannot
    // start another way out.
    EXPECT_FALSE(engine::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(effectPlays("Other button.mp3"), 1u);
    game.advance(0.1);
    EXPECT_TRUE(game.log().has("Event Particle Start"));
    tapOn(home->getMusicButton());  // nothing reaches anyone now
    // Still on: the tap on the music switch was not heard.
    EXPECT_EQ(music, 1);
    // Together 1.02 s since the tap, when the transition has begun but not ended.
    game.advance(0.92);
    auto* fade = dynamic_cast<TransitionRoundFade*>(transition());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    // While the transition runs, the name given is that of the scene it leads to.
    EXPECT_EQ(heading(), "LevelScreen");
}

TEST_F(HomeScreenTest, AnyKeyCallsTheHost) {
    struct Case {
        KeyCode key;
        double at;
        size_t calls;
    };
    // Keys are held back with every other input for 2.5 s; by then the layer's own keypad is on
    // as well, so each release is heard twice.
    const Case cases[] = {
        {KeyCode::Back, 1.0, 0}, {KeyCode::Back, kInputOn, 2}, {KeyCode::Other, kInputOn, 2}};
    for (const auto& c : cases) {
        game.restart();
        start();
        game.advance(c.at);
        testing_support::keyRelease(c.key);
        EXPECT_EQ(hostCalls("host AppActivity.getInstance"), c.calls) << c.at;
        // Even the Back key leaves the home screen where it is.
        EXPECT_EQ(heading(), "HelloWorld");
    }
}

TEST_F(HomeScreenTest, ShareSavesTheScreenWithoutItsButtons) {
    start();
    game.advance(kInputOn);
    // The launch has already made a showMore call, which would spoil the counts below.
    game.host().clear();
    // Called directly instead of by a tap. No frame passes before the checks, so the picture must
    // be saved and the share sheet opened within this call.
    home->button_Clicked(home->getShareButton());
    EXPECT_FALSE(home->getShareButton()->isEnabled());
    EXPECT_EQ(hostCalls("host demoClass.Open_Share_Sheet"), 1u);
    EXPECT_EQ(effectPlays("Other button.mp3"), 1u);
    const std::string saved = engine::FileUtils::instance().getWritablePath() + "Image_Save.png";
    EXPECT_TRUE(std::filesystem::exists(saved));
    // What was hidden for the picture must be visible again when the call returns.
    for (engine::Node* node : {static_cast<engine::Node*>(home->getMusicMenu()),
                               static_cast<engine::Node*>(home->getPlayMenu()),
                               static_cast<engine::Node*>(home->getBlackStrip()->getStrip())})
        EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 0u);
    // The share button and the host's showMore call both come back within a second.
    game.advance(1.0);
    EXPECT_TRUE(home->getShareButton()->isEnabled());
    EXPECT_EQ(hostCalls("host AppActivity.showMore"), 1u);
}

TEST_F(HomeScreenTest, ThePrivacyPageAndTheShareSheetWaitForTheParentalGate) {
    struct Case {
        const char* way;
        const char* call;
        bool right;
    };
    // Each way out is tried with a right and a wrong answer, and the host call named here must
    // come after the right one alone.
    const Case cases[] = {{"privacy link", "host browser.open \"https://", true},
                          {"privacy link", "host browser.open \"https://", false},
                          {"share button", "host demoClass.Open_Share_Sheet", true},
                          {"share button", "host demoClass.Open_Share_Sheet", false}};
    for (const Case& c : cases) {
        game.restart();
        start(true);
        game.advance(kInputOn);
        const std::string way = c.way;
        if (way == "privacy link")
            tapOn(home->getPrivacyLabel());
        else
            home->button_Clicked(home->getShareButton());
        // Used here to fetch the gate already open over the screen; it gives null once the gate
        // has closed, as checked further down.
        ParentalGate* gate = ParentalGate::openOver(home);
        ASSERT_NE(gate, nullptr) << c.way;
        EXPECT_EQ(hostCalls(c.call), 0u) << c.way;
        game.advance(3.0);
        EXPECT_EQ(hostCalls(c.call), 0u) << c.way << ": the gate waits";
        EXPECT_EQ(heading(), "HelloWorld");
        // Looks for the first choice that is right or wrong as the row demands. With 7 asked and
        // choices 3, 7, 9, for instance, a "right" row taps the second and a "wrong" row the
        // first.
        for (int k = 0; k < ParentalGate::kChoiceCount; ++k) {
            const bool right = gate->getChoices()[static_cast<size_t>(k)] == gate->getAsked();
            if (right == c.right) {
                tapOn(gate->getChoiceButton(k));
                // One answer is enough: the gate closes on it, so its buttons must not be tapped
                // any more.
                break;
            }
        }
        game.advance(0.1);
        EXPECT_EQ(ParentalGate::openOver(home), nullptr) << c.way;
        // A wrong answer closes the gate as well, but without making the call.
        EXPECT_EQ(hostCalls(c.call), c.right ? 1u : 0u) << c.way << (c.right ? " right" : " wrong");
        // The way out leaves a picture without the gate on it.
        if (way == "share button" && c.right) {
            const std::string saved =
                engine::FileUtils::instance().getWritablePath() + "Image_Save.png";
            EXPECT_TRUE(std::filesystem::exists(saved));
        }
    }
}

TEST_F(HomeScreenTest, AStoreThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    struct Case {
        const char* folder;
        bool fails;
    };
    const Case cases[] = {{"writable", false}, {"unwritable", true}};
    for (const Case& c : cases) {
        game.restart();
        const bool unwritable = c.fails;
        // Root writes into any folder, whatever its mode: a file in the way of the folder
        // fails for everyone.
        const bool asRoot = ::geteuid() == 0;
        // The two rows get folders of different names, so the unwritable one does not meet what
        // the other left behind.
        const std::filesystem::path base = game.folder() / (std::string(c.folder) + "-data");
        std::filesystem::path folder = base;
        // As root, a plain file is put at the base path and the store is asked to open a folder
        // beneath it, which cannot be created there.
        if (unwritable && asRoot) {
            std::ofstream(base) << "x";
            folder = base / "store";
        } else {
            // For other users the folder exists but loses its write permission: it can be read and
            // entered, not written to.
            std::filesystem::create_directories(base);
            if (unwritable)
                std::filesystem::permissions(
                    base, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }
        // Has to come before start(), so that the launch already meets the store in this state.
        engine::KeyValueStore::openInFolder(folder.string());
        start();

        engine::Node* notice = home->getChildByTag(kSaveFailureNoticeTag);
        // The notice is present exactly when the store fails, so it is null in the writable row
        // and the checks on it are skipped.
        EXPECT_EQ(notice != nullptr, c.fails) << c.folder;
        EXPECT_EQ(logLinesWith(kSaveFailureLogLine), c.fails ? 1u : 0u) << c.folder;
        if (notice) {
            auto* label = dynamic_cast<engine::Label*>(notice);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(),
                      "Progress cannot be saved: the game's data folder cannot be written");
            EXPECT_LT(label->getPositionY(), 100) << "near the bottom";
        }
        // The notice fades away, and the child plays on: the play button still leads to the
        // level screen.
        game.advance(kSaveFailureNoticeSeconds + kSaveFailureNoticeFade / 2);
        // Half of the fade has passed, so the label still exists but must have begun to lose its
        // opacity.
        if (notice) {
            EXPECT_LT(notice->getOpacity(), 255) << "fading";
        }
        // The other half and a little more, after which the notice has been removed; the `notice`
        // pointer must not be used from here on.
        game.advance(kSaveFailureNoticeFade / 2 + 0.1);
        EXPECT_EQ(home->getChildByTag(kSaveFailureNoticeTag), nullptr) << c.folder;
        home->button_Clicked(home->getPlayButton());
        // The transition has begun by then, and the heading already names the level screen.
        game.advance(2.0);
        EXPECT_EQ(heading(), "LevelScreen");
        // A second visit of the home screen in this run says nothing more.
        engine::Director::instance().replaceScene(HelloWorld::scene());
        // Lets the new home screen take the stage before its layer is fetched.
        game.advance(0.1);
        auto* again = game.runningLayer<HelloWorld>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getChildByTag(kSaveFailureNoticeTag), nullptr) << c.folder;
        // Still the count from the first visit: the failure is logged once in a run, not once for
        // each visit.
        EXPECT_EQ(logLinesWith(kSaveFailureLogLine), c.fails ? 1u : 0u) << c.folder;
        // Gives the owner full access again, since what a folder holds cannot be deleted without
        // write permission on it.
        if (unwritable && !asRoot)
            std::filesystem::permissions(base, std::filesystem::perms::owner_all);
    }
}

}  // namespace
