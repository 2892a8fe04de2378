/*
 * Checks the cache of parsed skeleton files, first through the book alone and then through nodes
 * built from files. A build asks cachedSlot, where 0 means "not cached"; on a miss the file is
 * parsed, record gives it a slot, and the data is kept in mydata under that number. The book's
 * keys are stored on disk and outlast a run, but the parsed data does not. Launch therefore clears
 * the flags, and a flag that survives is checked against the slot before it is believed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/SkeletonCacheBook.h"
#include "game/app/SkeletonDataCache.h"
#include "support/GameHarness.h"
#include "support/SyntheticSkeleton.h"
#include "tests/game/app/StoreTrace.h"

namespace {

using Lines = std::vector<std::string>;

class SkeletonCacheBookTest : public ::testing::Test {
  protected:
    // The launch sets SpineIndex to 1 and SpineResetData to 1000, from which the numbers in these
    // tests follow.
    void SetUp() override { game.launch(); }

    testing_support::GameHarness game;
    // Declared after `game` because it is bound while the fixture is built, when the harness must
    // already exist. That is before SetUp launches, so it relies on the launch keeping the same
    // book.
    SkeletonCacheBook& book = SkeletonDataCache::instance().book();
};

TEST_F(SkeletonCacheBookTest, RecordingAFileWritesItsBookkeepingInOrder) {
    testing_support::StoreTrace trace(game.store());
    engine::LogCapture log;
    EXPECT_EQ(book.cachedSlot("Girl.json"), 0);
    EXPECT_EQ(book.record("Girl.json"), 1);
    // The trace began before cachedSlot, so a miss writes nothing. The flag goes first and the
    // numbered key fourth, each flushed: a run that stops in between leaves a flag that the next
    // launch cannot find by name.
    EXPECT_EQ(trace.lines,
              (Lines{"SpineDataFlag_Girl.json=true", "flush", "SpineDataIndexNumber_Girl.json=1",
                     "flush", "SpineIndex=2", "flush", "1000=Girl.json", "flush",
                     "SpineResetData=1001", "flush"}));
    EXPECT_EQ(log.lines("game"), Lines{"1 Created From File index"});
    EXPECT_EQ(book.fileInSlot(1), "Girl.json");
}

TEST_F(SkeletonCacheBookTest, TheSameFileAgainReusesItsSlot) {
    book.record("Girl.json");
    book.record("Tree.json");
    engine::LogCapture log;
    testing_support::StoreTrace trace(game.store());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(book.cachedSlot("Girl.json"), 1);
        EXPECT_EQ(book.cachedSlot("Tree.json"), 2);
    }
    EXPECT_EQ(log.count("Girl.json Created From Cache Animations "), 2);
    EXPECT_EQ(log.count("Tree.json Created From Cache Animations "), 2);
    EXPECT_TRUE(trace.lines.empty());  // a reuse writes nothing
}

TEST_F(SkeletonCacheBookTest, AStaleFlagIsNotTrusted) {
    book.record("Tree.json");  // slot 1 holds Tree.json in this run
    // Slot 1 is the trap: it is in use, but by Tree.json, so a check for "not empty" alone would
    // hand out the wrong skeleton. 250 and -3 must be turned down before they are used as an
    // index.
    const struct {
        const char* what;
        int storedSlot;
    } cases[] = {
        {"slot empty in this run", 7}, {"slot of another file", 1}, {"slot 0, never used", 0},
        {"slot past the table", 250},  {"negative slot", -3},
    };
    for (const auto& c : cases) {
        // As a run that stopped between its writes leaves it: the flag is set, but launch
        // found no numbered key naming the file, so it stayed set.
        game.store().setBoolForKey("SpineDataFlag_Girl.json", true);
        game.store().setIntegerForKey("SpineDataIndexNumber_Girl.json", c.storedSlot);
        // Tree.json took slot 1, so the five passes get 2, 3, 4, 5 and 6. From the second pass on,
        // Girl.json also sits in an earlier slot, yet the book goes by the stored number alone and
        // still answers 0.
        const int next = game.store().getIntegerForKey("SpineIndex");
        engine::LogCapture log;
        EXPECT_EQ(book.cachedSlot("Girl.json"), 0) << c.what;
        EXPECT_TRUE(log.contains("holds nothing for it")) << c.what;
        EXPECT_FALSE(log.contains("Created From Cache")) << c.what;

        EXPECT_EQ(book.record("Girl.json"), next) << c.what;
        EXPECT_EQ(game.store().getIntegerForKey("SpineDataIndexNumber_Girl.json"), next);
        EXPECT_EQ(book.cachedSlot("Girl.json"), next) << c.what;
        EXPECT_EQ(book.fileInSlot(1), "Tree.json") << c.what;
    }
}

TEST_F(SkeletonCacheBookTest, PastTheLastSlotFilesAreNotCached) {
    // kSlots includes slot 0, which is never given out, so files 1 to 199 fill the table. That
    // leaves SpineIndex at 200 and the next numbered key at 1000 + 199 = 1199.
    for (int i = 1; i < SkeletonCacheBook::kSlots; ++i)
        ASSERT_EQ(book.record("file" + std::to_string(i) + ".json"), i);
    EXPECT_EQ(game.store().getIntegerForKey("SpineIndex"), 200);
    EXPECT_EQ(game.store().getIntegerForKey("SpineResetData"), 1199);

    {
        engine::LogCapture log;
        testing_support::StoreTrace trace(game.store());
        // extra1.json comes twice to show that a refused file is not remembered: it is refused
        // again.
        for (const char* extra : {"extra1.json", "extra2.json", "extra1.json"}) {
            EXPECT_EQ(book.cachedSlot(extra), 0) << extra;
            EXPECT_EQ(book.record(extra), 0) << extra;
        }
        EXPECT_TRUE(trace.lines.empty());
        // Three refusals, one message. This is checked before the lookup of file199.json below, as
        // a cache hit logs a line of its own.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("all 199 slots are taken"));
        EXPECT_EQ(book.cachedSlot("file199.json"), 199);
    }

    // The next run still clears every flag this one set (`book` belonged to this run).
    game.restart();
    game.launch();
    for (int i = 1; i < SkeletonCacheBook::kSlots; ++i)
        ASSERT_FALSE(game.store().getBoolForKey("SpineDataFlag_file" + std::to_string(i) + ".json"))
            << i;
}

}  // namespace

// ---- Skeletons built through the cache ---------------------------------------------------

namespace {

using Lines = std::vector<std::string>;

class SkeletonBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both names get the same contents, so separate slots below show that the cache goes by
        // file name.
        const testing_support::SyntheticRig rig{.bones = 6, .animations = 2, .keys = 3};
        for (const char* name : {"Girl", "Tree"}) {
            game.addAsset(std::string(name) + ".json", testing_support::syntheticSkeletonJson(rig));
            game.addAsset(std::string(name) + ".atlas", testing_support::syntheticAtlas());
        }
        game.launch();
    }
    static engine::Ptr<engine::SkeletonNode> build(const char* name) {
        return engine::SkeletonNode::createWithFile(std::string(name) + ".json",
                                                    std::string(name) + ".atlas", 0.5f);
    }
    // Fetched at each use and not held, because one test restarts the game midway.
    SkeletonDataCache& cache() { return SkeletonDataCache::instance(); }

    testing_support::GameHarness game;
};

TEST_F(SkeletonBuildTest, AFileIsParsedOncePerRun) {
    engine::LogCapture log;
    auto first = build("Girl");
    auto tree = build("Tree");
    auto second = build("Girl");
    ASSERT_TRUE(first->hasSkeleton());
    ASSERT_TRUE(tree->hasSkeleton());
    // The slot number from the book is the index into mydata: Girl was built first and has 1, Tree
    // has 2.
    EXPECT_EQ(first->getSkeletonData(), cache().mydata[1].get());
    EXPECT_EQ(tree->getSkeletonData(), cache().mydata[2].get());
    EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
    EXPECT_NE(second->getSkeleton(), first->getSkeleton());  // each node has its own instance
    EXPECT_EQ(log.lines("game"), (Lines{"1 Created From File index", "2 Created From File index",
                                        "Girl.json Created From Cache Animations "}));
}

TEST_F(SkeletonBuildTest, CachedDataOutlivesTheSceneThatFirstReadIt) {
    auto scene = engine::Scene::create();
    // A raw pointer does not keep the data alive, so it cannot hide a cache that lets go of it.
    engine::SkeletonData* data = nullptr;
    {
        auto girl = build("Girl");
        data = girl->getSkeletonData();
        scene->addChild(girl);
    }
    game.director().runWithScene(scene);
    game.frames(2);
    game.director().replaceScene(engine::Scene::create());
    // Drops the test's own hold on the scene; otherwise the scene and its node would live on and
    // the test would prove nothing.
    scene.reset();
    game.frames(2);  // the first scene and its node are gone

    engine::LogCapture log;
    auto again = build("Girl");
    EXPECT_EQ(log.lines("game"), Lines{"Girl.json Created From Cache Animations "});
    EXPECT_EQ(again->getSkeletonData(), data);
    game.director().getRunningScene()->addChild(again);
    again->setAnimation(0, "anim0", true);
    game.advance(0.5);  // poses from the cached data
    EXPECT_TRUE(again->hasSkeleton());
}

TEST_F(SkeletonBuildTest, AStaleFlagIsMendedByParsing) {
    game.store().setBoolForKey("SpineDataFlag_Girl.json", true);
    // Slot 5 is empty in this run. The file is parsed and takes the next free slot, 1, not the
    // stored 5, and the stored number is put right.
    game.store().setIntegerForKey("SpineDataIndexNumber_Girl.json", 5);
    auto first = build("Girl");
    ASSERT_TRUE(first->hasSkeleton());
    EXPECT_EQ(cache().mydata[5], nullptr);
    EXPECT_EQ(cache().mydata[1].get(), first->getSkeletonData());
    EXPECT_EQ(game.store().getIntegerForKey("SpineDataIndexNumber_Girl.json"), 1);
    EXPECT_EQ(build("Girl")->getSkeletonData(), first->getSkeletonData());
}

TEST_F(SkeletonBuildTest, AFileThatCannotBeReadIsNotCached) {
    // The second attempt shows that the failure is not cached either: the file is tried again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::LogCapture log;
        auto node = engine::SkeletonNode::createWithFile("Missing.json", "Girl.atlas", 1.0f);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->hasSkeleton());
        EXPECT_TRUE(log.contains("Missing.json")) << attempt;  // tried, and said why, each time
        EXPECT_FALSE(log.contains("Created From"));
    }
    EXPECT_FALSE(game.store().getBoolForKey("SpineDataFlag_Missing.json"));
    // Still 1: a failed read must not use up a slot.
    EXPECT_EQ(game.store().getIntegerForKey("SpineIndex"), 1);
}

TEST_F(SkeletonBuildTest, SecondRunCachesAfresh) {
    // The returned nodes are dropped at once, but their files stay recorded. Tree goes first so
    // that Girl has slot 2 in this run; getting 1 after the restart shows that numbering began
    // anew.
    build("Tree");
    build("Girl");
    game.restart();
    game.launch();
    engine::LogCapture log;
    auto girl = build("Girl");
    EXPECT_EQ(log.lines("game"), Lines{"1 Created From File index"});
    EXPECT_EQ(cache().mydata[1].get(), girl->getSkeletonData());
}

}  // namespace
