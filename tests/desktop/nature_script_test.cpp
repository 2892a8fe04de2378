// The nature scene played by a script against the real game, headless: from its colouring
// entry through the snow to every prop of spring, with a picture at each stage. The run's trace
// is compared line by line with the one kept beside the script; when a change is meant, record
// it again (from a folder where the script's pictures may land):
//   build/florimo --headless --scene Phase2_mainJigShow --global Bunch_Level_Selected=1
//                 --script tests/desktop/scripts/nature_spring.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/nature_spring.trace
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

TEST(NatureScript, FromTheColouringEntryThroughWinterToAFullSpring) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "nature_spring.script",
                      {"--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;

    EXPECT_NE(trace.find("scene replace Phase2_NatureView"), std::string::npos);
    EXPECT_EQ(plays(trace, "tap on the images and see what happens.mp3"), 1);
    EXPECT_EQ(plays(trace, "TAP ON THE SNOW .mp3"), 1);
    // Nine tiles, twelve snow pieces, four bush taps, the ice, the mire and twelve plant taps.
    EXPECT_EQ(plays(trace, "tap button.mp3"), 9 + 12 + 4 + 1 + 1 + 12);
    // Six trees that grow, three flowers twice, six plants from their holes.
    EXPECT_EQ(plays(trace, "plant tap to grow.mp3"), 6 + 6 + 6);
    EXPECT_GE(plays(trace, "bird fly.mp3"), 1);
    EXPECT_EQ(plays(trace, "turtle.mp3"), 1);
    EXPECT_EQ(plays(trace, "cat.mp3"), 1);
    EXPECT_EQ(plays(trace, "tap in water.mp3"), 2);
    EXPECT_EQ(plays(trace, "fish water in.mp3"), 2);  // the bank tap shows none
    for (const char* picture :
         {"entry-grey.png", "entry-eight.png", "nature-winter.png", "nature-spring.png",
          "nature-grass.png", "nature-fish.png", "nature-garden.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / picture)) << picture;

    expectKeptTrace(folder / "trace.txt", "nature_spring.trace");
}

}  // namespace
