// The seasons lesson played through by a script against the real game, headless: four
// quarters of the orbit dragged, the tree tapped, three dressing tasks done, and view 3 stored
// at the end line's close, so bunch 1's fourth tile opens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KeptScript.h"
#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using desktop_test::count;
using desktop_test::expectKeptTrace;
using desktop_test::KeptScriptRun;
using desktop_test::runKeptScript;
using testing_support::TempFolder;

TEST(SeasonsScript, FourQuartersThreeDressingsAndTheEndLineStoreViewThree) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "seasons.script", {"--seed", "1", "--scene", "Phase1_Seasons"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;
    // Every line of the order, once each, and none of the skipped ones.
    for (int line : {1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 15, 16})
        EXPECT_EQ(count(trace, "music play \"ph1_seasons_" + std::to_string(line) + ".mp3\""), 1)
            << line;
    for (int line : {4, 6, 10, 14})
        EXPECT_EQ(count(trace, "music play \"ph1_seasons_" + std::to_string(line) + ".mp3\""), 0)
            << line;
    EXPECT_EQ(count(trace, "effect play \"tree tap.mp3\""), 1);
    EXPECT_EQ(count(trace, "effect play \"tap button.mp3\""), 12);
    EXPECT_EQ(count(trace, "effect play \"winter snow fall.mp3\" loop"), 1);
    EXPECT_EQ(count(trace, "effect play \"spring new leaf come out.mp3\""), 1);
    EXPECT_GT(count(trace, "effect play \"earth drag.mp3\""), 3);
    EXPECT_EQ(count(trace, "effect play \"Level Complete particle.mp3\""), 1);
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_3\" true"), 1);
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_3"));
}

// The run's trace, line by line, is the one kept beside the script. When a change is meant,
// record it again:
//   build/florimo --headless --seed 1 --scene Phase1_Seasons
//                 --script tests/desktop/scripts/seasons.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/seasons.trace
TEST(SeasonsScript, TheTraceIsTheKeptOne) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "seasons.script", {"--seed", "1", "--scene", "Phase1_Seasons"});
    ASSERT_EQ(run.status, 0) << run.err;
    expectKeptTrace(folder / "trace.txt", "seasons.trace");
}

}  // namespace
