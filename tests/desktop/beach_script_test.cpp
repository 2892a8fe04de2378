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

TEST(BeachScript, FromTheColouringEntryThroughRainToTheCatsThreePlaces) {
    TempFolder folder;
    // The script's pictures go into this test's own folder.
    std::ifstream original(std::string(FLORIMO_SOURCE_DIR) +
                           "/tests/desktop/scripts/beach_day.script");
    std::ostringstream script;
    for (std::string line; std::getline(original, line);) {
        if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (folder / line.substr(11));
        script << line << '\n';
    }
    const std::string scriptFile = folder / "beach_day.script";
    std::ofstream(scriptFile) << script.str();

    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase2_mainJigShow", "--global", "Bunch_Level_Selected=2",
         "--script", scriptFile, "--assets", FLORIMO_ASSETS_DIR, "--data", folder / "data",
         "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});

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

    const std::string kept =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/beach_day.trace";
    const std::vector<std::string> want = linesOf(kept), got = linesOf(folder / "trace.txt");
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << kept;
    EXPECT_EQ(got.size(), want.size()) << kept;
}

}  // namespace
