// Saying a line: now, later on a timer of its own, unless, once; and the end of a level.
#include "game/flow/Lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "game/flow/Completion.h"
#include "game/flow/IdleMood.h"
#include "game/flow/TouchGate.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/SceneHelpers.h"
#include "support/SceneFixture.h"

namespace {

using namespace testing_support;

class Flow : public ::testing::Test {
  protected:
    // Members are built in the order they are declared: the scene comes from the fixture before
    // it, and said exists before lines, whose callback writes to it. Moving lines further up would
    // break this.
    Flow() : scene(game.runTestScene()), lines(*scene, [this](int n) { said.push_back(n); }) {}
    SceneFixture game;
    TestScene* scene;
    std::vector<int> said;
    flow::Lines lines;
};

TEST_F(Flow, ALineNowOrLaterEachOnItsOwnTimer) {
    // Without a delay the callback runs inside say itself, so no time has to pass.
    lines.say(6);
    EXPECT_EQ(said, std::vector<int>{6});
    lines.say(8, flow::after(0.2f));
    lines.say(9, flow::after(0.5f));
    EXPECT_TRUE(lines.pending(8));
    EXPECT_TRUE(scene->isScheduled("Vocal_Text_9"));
    lines.cancel(8);  // 9 still comes
    game.advance(1);
    EXPECT_EQ(said, (std::vector<int>{6, 9}));
}

TEST_F(Flow, ALaterLineIsSkippedWhenItsConditionHoldsByThen) {
    bool ended = false;
    // The condition is asked when the timer runs out, not when the line is requested: it is false
    // at 0 s, turns true at 0.2 s and silences both lines at 0.5 s.
    lines.say(8, flow::after(0.5f), [&] { return ended; });
    lines.say(7, flow::after(0.5f), [&] { return ended; });
    game.advance(0.2);
    ended = true;
    game.advance(0.5);
    EXPECT_TRUE(said.empty());
    // A skipped line leaves no timer behind.
    EXPECT_FALSE(lines.pending(8));
}

TEST_F(Flow, ALineSaidOnceIsNotSaidAgain) {
    // The result tells whether the line was spoken by this call.
    EXPECT_TRUE(lines.sayOnce(10));
    EXPECT_FALSE(lines.sayOnce(10));
    lines.say(10);  // a plain say is always heard
    EXPECT_EQ(said, (std::vector<int>{10, 10}));
}

TEST_F(Flow, TheEndOfALevelHappensOnce) {
    flow::Completion completion{*scene};
    EXPECT_FALSE(completion.finished());
    // The visited flag and the pulse on the menu are there at once; only the burst waits for its
    // delay, so it is silent at 0.4 s and heard by 0.6 s.
    EXPECT_TRUE(completion.finish({.view = 4, .burstDelay = 0.5f, .flush = true}));
    EXPECT_TRUE(completion.finished());
    EXPECT_TRUE(game.store().getBoolForKey("IsView_Enable_4"));
    EXPECT_NE(scene->getSettingPanal()->getMenuControl()->getActionByTag(kPulseTag), nullptr);
    game.advance(0.4);
    EXPECT_FALSE(game.audio().wasEffectPlayed("Level Complete particle.mp3"));
    game.advance(0.2);
    EXPECT_EQ(game.audio().effectPlays("Level Complete particle.mp3").size(), 1u);

    // A second finish is turned down whole: even with another view and no delay it sets no flag
    // and plays no burst.
    EXPECT_FALSE(completion.finish({.view = 5, .burstDelay = 0}));
    game.advance(0.5);
    EXPECT_FALSE(game.store().getBoolForKey("IsView_Enable_5"));
    EXPECT_EQ(game.audio().effectPlays("Level Complete particle.mp3").size(), 1u);
}

TEST_F(Flow, TheVisitedFlagIsFlushedOnlyWhenAsked) {
    // What the file holds at once, before the store's own coalesced write.
    auto onDisk = [&](const char* key) {
        // Opening a second store on the file shows what has really been written, where the running
        // store would answer from memory.
        return engine::KeyValueStore(game.storeFolder() + "/store.txt").getBoolForKey(key);
    };
    flow::markViewVisited(2, false);
    EXPECT_TRUE(game.store().getBoolForKey("IsView_Enable_2"));
    EXPECT_FALSE(onDisk("IsView_Enable_2"));
    // A flush writes the whole store, so the flag of view 2, still unwritten until now, reaches
    // the file along with that of view 3.
    flow::markViewVisited(3, true);
    EXPECT_TRUE(onDisk("IsView_Enable_2"));
    EXPECT_TRUE(onDisk("IsView_Enable_3"));
}

TEST_F(Flow, TouchIsHeldBackForAWhile) {
    // The hold lasts 1 s: touch is still off at 0.9 s and on again by 1.1 s.
    flow::holdTouch(*scene, 1.0f);
    EXPECT_FALSE(scene->isTouchOn());
    game.advance(0.9);
    EXPECT_FALSE(scene->isTouchOn());
    game.advance(0.2);
    EXPECT_TRUE(scene->isTouchOn());
}

// With a limit of 35 the 35th tick alone answers true. Fifty ticks therefore give one mood while
// the count runs on to 50; after a reset 34 ticks are quiet again and the 35th answers.
TEST(IdleMood, ComesOnceAfterSoManyQuietTicksUntilReset) {
    flow::IdleMood sad{35};
    int moods = 0;
    for (int i = 0; i < 50; ++i)
        moods += sad.tick() ? 1 : 0;
    EXPECT_EQ(moods, 1);
    EXPECT_EQ(sad.ticks(), 50);
    sad.reset();
    EXPECT_TRUE(sad == 0);
    for (int i = 0; i < 34; ++i)
        EXPECT_FALSE(sad.tick());
    EXPECT_TRUE(sad.tick());
}

}  // namespace
