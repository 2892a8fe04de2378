#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "game/app/SkeletonCacheBook.h"
#include "game/app/SkeletonDataCache.h"
#include "support/GameHarness.h"
#include "tests/game/app/StoreTrace.h"

namespace {

using Lines = std::vector<std::string>;

class SkeletonCacheBookTest : public ::testing::Test {
  protected:
    void SetUp() override { game.launch(); }

    testing_support::GameHarness game;
    SkeletonCacheBook& book = SkeletonDataCache::instance().book();
};

TEST_F(SkeletonCacheBookTest, RecordingAFileWritesItsBookkeepingInOrder) {
    testing_support::StoreTrace trace(game.store());
    engine::LogCapture log;
    EXPECT_EQ(book.cachedSlot("Girl.json"), 0);
    EXPECT_EQ(book.record("Girl.json"), 1);
    EXPECT_EQ(trace.lines,
              (Lines{"SpineDataFlag_Girl.json=true", "flush", "SpineDataIndexNumber_Girl.json=1",
                     "flush", "SpineIndex=2", "flush", "1000=Girl.json", "flush",
                     "SpineResetData=1001", "flush"}));
    EXPECT_EQ(log.lines(), Lines{"1 Created From File index"});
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
    for (int i = 1; i < SkeletonCacheBook::kSlots; ++i)
        ASSERT_EQ(book.record("file" + std::to_string(i) + ".json"), i);
    EXPECT_EQ(game.store().getIntegerForKey("SpineIndex"), 200);
    EXPECT_EQ(game.store().getIntegerForKey("SpineResetData"), 1199);

    {
        engine::LogCapture log;
        testing_support::StoreTrace trace(game.store());
        for (const char* extra : {"extra1.json", "extra2.json", "extra1.json"}) {
            EXPECT_EQ(book.cachedSlot(extra), 0) << extra;
            EXPECT_EQ(book.record(extra), 0) << extra;
        }
        EXPECT_TRUE(trace.lines.empty());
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
