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

TEST(NatureScript, FromTheColouringEntryThroughWinterToAFullSpring) {
    TempFolder folder;
    // The script's pictures go into this test's own folder.
    std::ifstream original(std::string(FLORIMO_SOURCE_DIR) +
                           "/tests/desktop/scripts/nature_spring.script");
    std::ostringstream script;
    for (std::string line; std::getline(original, line);) {
        if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (folder / line.substr(11));
        script << line << '\n';
    }
    const std::string scriptFile = folder / "nature_spring.script";
    std::ofstream(scriptFile) << script.str();

    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=1",
         "--script", scriptFile, "--assets", FLORIMO_ASSETS_DIR, "--data", folder / "data",
         "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});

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

    const std::string kept =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/nature_spring.trace";
    const std::vector<std::string> want = linesOf(kept), got = linesOf(folder / "trace.txt");
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << kept;
    EXPECT_EQ(got.size(), want.size()) << kept;
}

}  // namespace
