// The beach scene played by a script against the real game, headless: from its colouring entry
// through rain and a rainbow, the umbrella, the crab, both foods, the coconut tree and the cat's
// walk between its three places, with a picture at each stage. The run's trace is compared line
// by line with the one kept beside the script; when a change is meant, record it again (from a
// folder where the script's pictures may land):
//   build/florimo --headless --scene Phase2_mainJigShow --global Bunch_Level_Selected=2
//                 --script tests/desktop/scripts/beach_day.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/beach_day.trace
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

TEST(BeachScript, FromTheColouringEntryThroughRainToTheCatsThreePlaces) {
    TempFolder folder;
    const KeptScriptRun run =
        runKeptScript(folder, "beach_day.script",
                      {"--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;

    EXPECT_NE(trace.find("scene replace Phase2_beachView"), std::string::npos);
    EXPECT_EQ(plays(trace, "LET'S DO SOME ACTIVITY ON THE BEACH.mp3"), 1);
    EXPECT_EQ(plays(trace, "cloud tap.mp3"), 2);
    EXPECT_EQ(plays(trace, "AWW IT'S RAINING .mp3"), 1);
    EXPECT_EQ(plays(trace, "rain.mp3"), 1);
    EXPECT_EQ(plays(trace, "rainbow .mp3"), 1);
    EXPECT_EQ(plays(trace, "insact tap.mp3"), 1);
    EXPECT_EQ(plays(trace, "eating.mp3"), 1);
    EXPECT_EQ(plays(trace, "sip sound.mp3"), 1);
    EXPECT_EQ(plays(trace, "tree tap.mp3"), 1);
    // Two swims: by the tub, and by the swim bubble.
    EXPECT_EQ(plays(trace, "THE KITTY IS ENJOYING .mp3"), 2);
    EXPECT_EQ(plays(trace, "swim.mp3"), 2);
    // Nine tiles; four umbrella taps, two foods taken, and five steps of the cat.
    EXPECT_EQ(plays(trace, "tap button.mp3"), 9 + 4 + 2 + 5);
    for (const char* picture :
         {"beach-start.png", "beach-two-clouds.png", "beach-rain.png", "beach-rainbow.png",
          "beach-umbrella.png", "beach-eating.png", "beach-monkey.png", "beach-walk.png",
          "beach-swim.png", "beach-front.png", "beach-chair.png", "beach-back-in-chair.png",
          "beach-sad.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / picture)) << picture;

    expectKeptTrace(folder / "trace.txt", "beach_day.trace");
}

}  // namespace
