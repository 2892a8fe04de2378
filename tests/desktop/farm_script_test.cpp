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

#include "desktop/lib/Program.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

int plays(const std::string& trace, const std::string& file) {
    const std::string needle = " effect play \"" + file + "\"";
    int n = 0;
    for (size_t at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1))
        ++n;
    return n;
}

TEST(FarmScript, FromTheColouringEntryThroughTwoHarvestsAndTheRain) {
    TempFolder folder;
    // The script's pictures go into this test's own folder.
    std::ifstream original(std::string(FLORIMO_SOURCE_DIR) +
                           "/tests/desktop/scripts/farm_harvest.script");
    std::ostringstream script;
    for (std::string line; std::getline(original, line);) {
        if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (folder / line.substr(11));
        script << line << '\n';
    }
    const std::string scriptFile = folder / "farm_harvest.script";
    std::ofstream(scriptFile) << script.str();

    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=3",
         "--script", scriptFile, "--assets", FLORIMO_ASSETS_DIR, "--data", folder / "data",
         "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});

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

    const std::string kept =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/farm_harvest.trace";
    const std::vector<std::string> want = linesOf(kept), got = linesOf(folder / "trace.txt");
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << kept;
    EXPECT_EQ(got.size(), want.size()) << kept;
}

}  // namespace
