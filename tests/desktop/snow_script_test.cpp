// The snow scene played by a script against the real game, headless: from its colouring entry
// through two snowmen, the dog and the slides, with a picture at each stage. The run's trace is
// compared line by line with the one kept beside the script; when a change is meant, record it
// again (from a folder where the script's pictures may land):
//   build/florimo --headless --scene Phase2_mainJigShow --global Bunch_Level_Selected=4
//                 --script tests/desktop/scripts/snow_snowman.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/snow_snowman.trace
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
using desktop_test::plays;
using desktop_test::runKeptScript;
using testing_support::TempFolder;

TEST(SnowScript, FromTheColouringEntryThroughTwoSnowmenTheDogAndTheSlides) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "snow_snowman.script",
                      {"--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;

    EXPECT_NE(trace.find("scene replace Phase4_SnowView"), std::string::npos);
    EXPECT_EQ(count(trace, "effect play \"car sound.mp3\" loop"), 1);
    EXPECT_EQ(plays(trace, "TIME TO DO SOME ACTIVITY IN THE SNOW.mp3"), 1);
    // Two snowmen: three squirrel steps and three snowball taps each, the line once.
    EXPECT_EQ(plays(trace, "LET'S MAKE A SNOW MAN .mp3"), 2);
    EXPECT_EQ(plays(trace, "snow tap with car.mp3"), 6);
    EXPECT_EQ(plays(trace, "THEY MUST BE ENJOYING .mp3"), 1);
    // Both melted: views 5 and 6 stored each time.
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_5\" true"), 2);
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_6\" true"), 2);
    // The second kennel tap, while the dog is out, does nothing.
    EXPECT_EQ(plays(trace, "dog sound.mp3"), 1);
    EXPECT_EQ(plays(trace, "sliding.mp3"), 2);
    for (const char* picture :
         {"snow-open.png", "snow-three-balls.png", "snow-ready.png", "snow-snowman.png",
          "snow-melting.png", "snow-dog.png", "snow-cat.png", "snow-penguin.png", "snow-end.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / picture)) << picture;

    expectKeptTrace(folder / "trace.txt", "snow_snowman.trace");
}

TEST(SnowScript, BunchTwosSecondTileLeadsToTheSnowWhoseMeltingOpensTheLastTwoTiles) {
    TempFolder folder;
    {
        engine::KeyValueStore earlier(folder / "data/store.txt");
        earlier.setBoolForKey("IsView_Enable_4", true);  // the nature scene's tile
        earlier.flush();
    }
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    // Its one picture goes into this test's own folder.
    std::ifstream original(std::string(FLORIMO_SOURCE_DIR) +
                           "/tests/desktop/scripts/snow_from_level_screen.script");
    std::ostringstream script;
    for (std::string line; std::getline(original, line);) {
        if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (folder / line.substr(11));
        script << line << '\n';
    }
    const std::string scriptFile = folder / "snow_from_level_screen.script";
    std::ofstream(scriptFile) << script.str();
    const int status =
        desktop::runProgram({"--headless", "--scene", "LevelScreen", "--global", "Bunch_Selected=2",
                             "--script", scriptFile, "--assets", FLORIMO_ASSETS_DIR, "--data",
                             folder / "data", "--trace", folder / "trace.txt"},
                            env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(count(trace, "scene replace Phase4_SnowView"), 1);
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_5\" true"), 1);
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_6\" true"), 1);
    // The exit back to the level screen, and tile 4 opens the entry again.
    EXPECT_EQ(count(trace, "scene replace LevelScreen"), 1);
    EXPECT_EQ(count(trace, "scene replace Phase2_mainJigShow"), 2);
    const engine::KeyValueStore after(folder / "data/store.txt");
    EXPECT_TRUE(after.getBoolForKey("IsView_Enable_5"));
    EXPECT_TRUE(after.getBoolForKey("IsView_Enable_6"));
}

}  // namespace
