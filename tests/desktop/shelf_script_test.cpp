// The picture-frame shelf played through by a script against the real game, headless: each
// card goes into its own frame as the frame glides past, and the view is marked visited so the
// next tile of bunch 1 opens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "KeptScript.h"
#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using desktop_test::count;
using desktop_test::KeptScriptRun;
using desktop_test::runKeptScript;
using testing_support::TempFolder;

TEST(ShelfScript, FourCardsGoIntoTheirMovingFramesAndTheViewIsStored) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "shelf_seasons.script", {"--seed", "1", "--scene", "Phase1_View4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;
    EXPECT_EQ(count(trace, "effect play \"Other button.mp3\""), 4);
    EXPECT_EQ(count(trace, "effect play \"particle 1.mp3\""), 4) << trace;
    EXPECT_EQ(count(trace, "effect play \"Level Complete particle.mp3\""), 1);
    EXPECT_EQ(count(trace, "WRONG"), 0);
    // Stored once, and flushed at once.
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_2\" true"), 1);
    const auto set = trace.find("store set \"IsView_Enable_2\" true");
    ASSERT_NE(set, std::string::npos);
    const auto next = trace.find('\n', set) + 1;
    const std::string after = trace.substr(next, trace.find('\n', next) - next);
    EXPECT_TRUE(after.ends_with(" store flush")) << after;
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_2"));
}

TEST(ShelfScript, BunchOnesSecondTileOpensTheShelfAndItCanBeFinished) {
    TempFolder folder;
    {
        // The garden has been done on an earlier run.
        engine::KeyValueStore earlier(folder / "data/store.txt");
        earlier.setBoolForKey("IsView_Enable_1", true);
        earlier.flush();
    }
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/shelf_from_level_screen.script";
    const int status = desktop::runProgram(
        {"--headless", "--scene", "LevelScreen", "--script", script, "--assets", FLORIMO_ASSETS_DIR,
         "--data", folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(count(trace, "scene replace Phase1_View4"), 1);
    // Four cards placed (the tile's own burst plays the same sound once more).
    EXPECT_EQ(count(trace, "effect play \"particle 1.mp3\""), 5) << trace;
    EXPECT_EQ(count(trace, "effect play \"Level Complete particle.mp3\""), 1);
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_2"));
}

}  // namespace
