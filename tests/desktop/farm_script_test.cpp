// The farm played by a script against the real game, headless: from its colouring entry through
// both halves of the harvest, the rain over the bare field and a second harvest, with a picture
// at each stage. The run's trace is compared line by line with the one kept beside the script;
// when a change is meant, record it again (from a folder where the script's pictures may land):
//   build/florimo --headless --scene Phase2_mainJigShow --global Bunch_Level_Selected=3
//                 --script tests/desktop/scripts/farm_harvest.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/farm_harvest.trace
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KeptScript.h"
#include "support/TempFolder.h"

namespace {

using desktop_test::expectKeptTrace;
using desktop_test::KeptScriptRun;
using desktop_test::plays;
using desktop_test::runKeptScript;
using testing_support::TempFolder;

TEST(FarmScript, FromTheColouringEntryThroughTwoHarvestsAndTheRain) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "farm_harvest.script",
                      {"--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;

    EXPECT_NE(trace.find("scene replace Phase2_FarmView"), std::string::npos);
    EXPECT_EQ(plays(trace, "LET'S DO SOME ACTIVITY IN THE FARM.mp3"), 1);
    EXPECT_EQ(plays(trace, "TIME TO HARVEST THE CROP .mp3"), 1);
    EXPECT_EQ(plays(trace, "scarecrow tap.mp3"), 1);
    EXPECT_EQ(plays(trace, "THE PLANS NEEDS WATER .mp3"), 1);
    EXPECT_EQ(plays(trace, "DRAG THE CLOUDS .mp3"), 1);
    EXPECT_EQ(plays(trace, "rain.mp3"), 1);
    EXPECT_EQ(plays(trace, "plant grow.mp3"), 22);
    EXPECT_EQ(plays(trace, "LOOK THE PLANTS HAVE GROWN WELL .mp3"), 1);
    // On arrival, waiting at the upper rows, and back after the rain.
    EXPECT_EQ(plays(trace, "tractor sound.mp3"), 3);
    EXPECT_GE(plays(trace, "WOW.mp3") + plays(trace, "VERY GOOD .mp3"), 3);
    EXPECT_NE(trace.find("store set \"IsView_Enable_4\" true"), std::string::npos);
    for (const char* picture :
         {"farm-ripe.png", "farm-tractor-waits.png", "farm-lower-rows.png",
          "farm-upper-rows-wait.png", "farm-bare.png", "farm-rain.png", "farm-regrown.png",
          "farm-ripe-again.png", "farm-second-harvest.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / picture)) << picture;

    expectKeptTrace(folder / "trace.txt", "farm_harvest.trace");
}

}  // namespace
