/*
 * Drives whole launches of the game through a harness and checks what they leave behind: the
 * ordered store writes, the lines sent to the host, the language, the scene, the window size and
 * the audio state. A test puts its starting state in place, launches, then looks; a restart ends
 * the run, and the next launch starts from what reached the disk. StoreTrace notes writes and
 * flushes from the moment it is built, so it is made just before the step under test. Globals such
 * as LanguageID, music and effects are shared with the game code and are read or set directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/ScreenFit.h"
#include "game/app/SkeletonDataCache.h"
#include "support/GameHarness.h"
#include "tests/game/app/StoreTrace.h"

namespace {

using Lines = std::vector<std::string>;

// What every launch writes after the cache reset, each write flushed at once.
const Lines kStartupWrites = {"SpineIndex=1",
                              "flush",
                              "IsAppOpenFirsTime_Spine=false",
                              "flush",
                              "SpineResetData=1000",
                              "flush",
                              "AdScaleRatio=1",
                              "flush",
                              "Scale_Ratio=1",
                              "flush",
                              "Ad_Gravity_Bottom=false",
                              "flush"};

// The first list is taken by value and extended, so kStartupWrites, passed as the second, stays as
// it was for the other tests.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LaunchTest : public ::testing::Test {
  protected:
    testing_support::GameHarness game;
};

TEST_F(LaunchTest, FirstRunOnAnEmptyStore) {
    game.launch();
    game.restart();  // the writes above must be on disk
    auto& store = game.store();
    // SpineIndex is the next free slot, counted from 1, and SpineResetData the next numbered key,
    // counted from 1000. The file in slot n is therefore named under key 999 + n.
    EXPECT_EQ(store.getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(store.hasKey("IsAppOpenFirsTime_Spine"));
    EXPECT_FLOAT_EQ(store.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("Scale_Ratio"), 1.0f);
    // A missing bool key reads as false too, so hasKey is what shows that launch wrote this one.
    EXPECT_TRUE(store.hasKey("Ad_Gravity_Bottom"));
    EXPECT_FALSE(store.getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(LaunchTest, SequenceOnAFirstRun) {
    testing_support::StoreTrace trace(game.store());
    // Called directly, not through game.launch(), so that its return value can be checked.
    EXPECT_TRUE(game.app().applicationDidFinishLaunching());
    // Nothing stored yet: the reset loop has nothing to clear.
    EXPECT_EQ(trace.lines, kStartupWrites);
    // The order matters to other tests: they find the language line with front() and the tracking
    // line with back().
    EXPECT_EQ(game.host().lines(), (Lines{"host demoClass.My_LanguageCodeIs 13",
                                          "host GoogleAnalytics.setTrackerWithTrackingId \"\""}));
    EXPECT_EQ(game.host().starts(), 1);
    EXPECT_EQ(LanguageID, 13);
    ASSERT_NE(engine::GLView::current(), nullptr);
    EXPECT_EQ(engine::GLView::current()->getName(), "AndroidSampleProject");

    auto& director = game.director();
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    // The director gets one frame to take up the scene before it is looked at.
    game.frames(1);
    ASSERT_NE(director.getRunningScene(), nullptr);  // the bare first scene
}

TEST_F(LaunchTest, AViewTheFrontEndGaveIsKept) {
    // The view must be in place before the launch; one made by the launch itself would be named
    // AndroidSampleProject, as in the test above.
    engine::GLView::setCurrent(engine::GLView::create("Florimo"));
    game.launch();
    EXPECT_EQ(engine::GLView::current()->getName(), "Florimo");
}

TEST_F(LaunchTest, TheFirstSceneComesFromTheFactory) {
    engine::Scene* made = nullptr;
    // The lambda refers to the local `made`, so it may run only while this test does. The raw
    // pointer is used for nothing but comparing addresses.
    GameApp::setFirstSceneFactory([&] {
        auto scene = engine::Scene::create();
        made = scene.get();
        return scene;
    });
    game.launch();
    game.frames(1);
    EXPECT_EQ(game.director().getRunningScene(), made);

    // A factory that makes nothing still leaves a scene running.
    game.restart();
    // An empty Ptr is the factory's way to fail. The log line below shows that the launch noticed
    // this and fell back to a scene of its own.
    GameApp::setFirstSceneFactory([] { return engine::Ptr<engine::Scene>(); });
    engine::LogCapture log;
    game.launch();
    game.frames(1);
    EXPECT_NE(game.director().getRunningScene(), nullptr);
    EXPECT_TRUE(log.contains("made no scene"));
}

TEST_F(LaunchTest, StoredLanguageChoice) {
    // The stored id counts only while the flag is true. {true, 0} gives 0, so 0 is a real choice
    // and not a sign of "unset"; {false, 54} ignores the 54 and gives 13.
    const struct {
        bool chosen;
        int id;
        int expected;
    } cases[] = {{true, 54, 54}, {true, 0, 0}, {false, 54, 13}};
    for (const auto& c : cases) {
        game.store().setBoolForKey("IsLocalAppLanguage", c.chosen);
        game.store().setIntegerForKey("MyMultiLanguageID", c.id);
        game.launch();
        EXPECT_EQ(LanguageID, c.expected) << c.chosen << " " << c.id;
        EXPECT_EQ(game.host().lines().front(),
                  "host demoClass.My_LanguageCodeIs " + std::to_string(c.expected));
        game.restart();
    }
}

TEST_F(LaunchTest, SecondRunAfterThreeCachedFiles) {
    const Lines files = {"Girl.json", "Tree.json", "Bird.json"};
    game.launch();
    // This reference is for the current run only; after the restart the book is fetched again
    // below.
    auto& book = SkeletonDataCache::instance().book();
    for (const std::string& f : files)
        book.record(f);
    game.restart();

    auto& store = game.store();
    for (int i = 0; i < 3; ++i) {
        // Girl.json is under 1000, Tree.json under 1001 and Bird.json under 1002, which leaves the
        // count at 1003, one past the last name.
        EXPECT_EQ(store.getStringForKey(std::to_string(1000 + i)), files[i]);
        EXPECT_TRUE(store.getBoolForKey("SpineDataFlag_" + files[i]));
    }
    EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1003);
    {
        // The block ends the trace before the book writes to the store again.
        testing_support::StoreTrace trace(store);
        game.launch();
        // Keys 1000..1003 are read: the empty "1003" clears the flag of an empty name.
        EXPECT_EQ(trace.lines,
                  concat({"SpineDataFlag_Girl.json=false", "flush", "SpineDataFlag_Tree.json=false",
                          "flush", "SpineDataFlag_Bird.json=false", "flush", "SpineDataFlag_=false",
                          "flush"},
                         kStartupWrites));
    }
    for (const std::string& f : files)
        EXPECT_FALSE(store.getBoolForKey("SpineDataFlag_" + f)) << f;

    // The first file loaded in this run takes slot 1 again.
    auto& again = SkeletonDataCache::instance().book();
    // 0 means "not cached". Tree.json had slot 2 in the run before, but launch cleared its flag,
    // so the old number no longer counts.
    EXPECT_EQ(again.cachedSlot("Tree.json"), 0);
    EXPECT_EQ(again.record("Tree.json"), 1);
    // The numbered keys are reused from 1000 as well: this one held Girl.json until now.
    EXPECT_EQ(store.getStringForKey("1000"), "Tree.json");
    EXPECT_EQ(store.getIntegerForKey("SpineDataIndexNumber_Tree.json"), 1);
}

TEST_F(LaunchTest, EditedResetCountDoesNotStallLaunch) {
    // Launch clears flags by walking the numbered keys from 1000 up to this count, so taking it at
    // its word would mean almost two billion reads. The walk has to be cut short, yet still reach
    // key 1000 and clear its flag, and the count must go back to 1000.
    game.store().setIntegerForKey("SpineResetData", 2'000'000'000);
    game.store().setStringForKey("1000", "Girl.json");
    game.store().setBoolForKey("SpineDataFlag_Girl.json", true);
    engine::LogCapture log;
    game.launch();
    EXPECT_FALSE(game.store().getBoolForKey("SpineDataFlag_Girl.json"));
    EXPECT_EQ(game.store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(log.contains("more than one run can write"));
}

TEST_F(LaunchTest, WindowIsTheDesignSpaceOnEveryDevice) {
    // Landscape frames of several shapes and one portrait frame. The window stays 1024x768 for
    // each, so code that lays things out in window units need not know the device.
    const engine::Size frames[] = {{1024, 768}, {1920, 1080}, {2048, 1536}, {800, 480}, {480, 800}};
    for (const engine::Size& frame : frames) {
        game.director().setFrameSize(frame.width, frame.height);
        game.launch();
        EXPECT_EQ(game.director().getWinSize(), engine::Size(1024, 768)) << frame.width;
        EXPECT_EQ(I5_Width, 44);
        EXPECT_TRUE(isIphone5);
        const FitFactors fit = currentFitFactors();
        // Exact comparison is fine here: 1024 / 1024 and 768 / 768 have no rounding.
        EXPECT_EQ(fit.fx, 1.0f);
        EXPECT_EQ(fit.fy, 1.0f);
        game.restart();
    }
}

TEST(ScreenFit, FactorsFollowTheWindowShape) {
    // The longer side is divided by 1024 and the shorter by 768, whichever way the window is
    // turned: 1024x600 gives 1 and 600 / 768, and 600x1024 the same two swapped. In a square
    // neither side is the shorter, and both are divided by 1024: 512 gives 0.5 twice.
    const struct {
        engine::Size window;
        float fx, fy;
    } cases[] = {
        {{1024, 768}, 1, 1},      {{2048, 1536}, 2, 2},
        {{768, 1024}, 1, 1},      {{1024, 600}, 1, 600.0f / 768},
        {{512, 512}, 0.5f, 0.5f}, {{600, 1024}, 600.0f / 768, 1},
    };
    for (const auto& c : cases) {
        const FitFactors f = fitFactors(c.window);
        EXPECT_FLOAT_EQ(f.fx, c.fx) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(f.fy, c.fy) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(f.mean(), (c.fx + c.fy) / 2);
    }
}

TEST_F(LaunchTest, AsksForTheDrawingSurface) {
    // The attributes are still at their defaults here, which shows that the values below come from
    // initGLContextAttrs and not from the launch-free construction of the app.
    EXPECT_EQ(game.app().glContextAttrs(), GLContextAttrs{});
    game.app().initGLContextAttrs();
    EXPECT_EQ(game.app().glContextAttrs(), (GLContextAttrs{.redBits = 8,
                                                           .greenBits = 8,
                                                           .blueBits = 8,
                                                           .alphaBits = 8,
                                                           .depthBits = 24,
                                                           .stencilBits = 8,
                                                           .multisamplingCount = 0}));
}

TEST_F(LaunchTest, BackgroundAndForeground) {
    const struct { int music, effects; } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        game.launch();
        // The globals and the volumes are set to agree. For {0, 1}, the background takes both
        // volumes to 0 and the return must give 0 and 1, so a muted channel stays muted.
        music = c.music;
        effects = c.effects;
        auto& audio = engine::AudioEngine::instance();
        audio.setMusicVolume(c.music);  // as the home screen's switches leave them
        audio.setEffectsVolume(c.effects);
        // Looped, so that the effect is still there to be paused and resumed.
        const unsigned rain = audio.playEffect("rain.mp3", true);
        game.store().setBoolForKey("IsView_Enable_1", true);  // written without a flush
        int ticks = 0;
        // The address of the counter serves as the target, which lets this one callback be removed
        // later without touching others.
        game.director().getScheduler().schedule([&](float) { ++ticks; }, &ticks, "tick", 0,
                                                engine::kRepeatForever, 0, false);

        game.app().applicationDidEnterBackground();
        EXPECT_TRUE(game.director().isPaused());
        EXPECT_TRUE(audio.isEffectPaused(rain));
        EXPECT_EQ(audio.getMusicVolume(), 0.0f);
        EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
        EXPECT_FALSE(game.store().isDirty());  // the unflushed change is on disk
        const int ticksBefore = ticks;
        // Frames still arrive while the director is paused, but the scheduler must not tick.
        game.frames(30);
        EXPECT_EQ(ticks, ticksBefore);

        game.app().applicationWillEnterForeground();
        EXPECT_FALSE(game.director().isPaused());
        EXPECT_FALSE(audio.isEffectPaused(rain));
        EXPECT_EQ(audio.getMusicVolume(), c.music == 1 ? 1.0f : 0.0f) << c.music;
        EXPECT_EQ(audio.getEffectsVolume(), c.effects == 1 ? 1.0f : 0.0f) << c.effects;
        game.frames(1);
        EXPECT_GT(ticks, ticksBefore);
        // The callback refers to `ticks`, which ends with this pass of the loop, so it has to be
        // removed first.
        game.director().getScheduler().unscheduleAllForTarget(&ticks);
        game.restart();
    }
}

}  // namespace
