// Bird feeding played by a script against the real game, headless: from bunch 3 of the level
// screen through the house into bird feeding, three drops of grain, the exit, and bunch 3's
// second tile, which is open now. The trace is also compared line by line with the one kept
// beside the script; when a change is meant, record it again:
//   build/florimo --headless --scene LevelScreen --global Bunch_Selected=3
//                 --script tests/desktop/scripts/bird_feeding.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/bird_feeding.trace
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

/// The trace's lines that contain `fragment`, without their time stamps.
std::vector<std::string> linesWith(const std::string& trace, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos)
            out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

TEST(BirdFeedingScript, ThreeDropsFeedTheBirdsAndOpenTheNextTile) {
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/bird_feeding.script";
    const int status =
        desktop::runProgram({"--headless", "--scene", "LevelScreen", "--global", "Bunch_Selected=3",
                             "--script", script, "--assets", FLORIMO_ASSETS_DIR, "--data",
                             folder / "data", "--trace", folder / "trace.txt"},
                            env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(
        linesWith(trace, "scene replace"),
        (std::vector<std::string>{"scene replace Phase3_Common_Bg", "scene replace Phase3_BirdView",
                                  "scene replace LevelScreen", "scene replace Phase3_Common_Bg"}));
    EXPECT_EQ(linesWith(trace, "dana put in tray.mp3\" once").size(), 9u);
    EXPECT_EQ(linesWith(trace, "Level Complete Particle Start").size(), 1u);
    EXPECT_EQ(linesWith(trace, "store set \"IsView_Enable_7\""),
              std::vector<std::string>{"store set \"IsView_Enable_7\" true"});
    // The second tile leads to the house dressed for bubbles.
    EXPECT_EQ(linesWith(trace, "IT'S FUN TIME .mp3\" once").size(), 1u);
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_7"));

    const std::string kept =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/bird_feeding.trace";
    std::ifstream keptFile(kept);
    const std::string want((std::istreambuf_iterator<char>(keptFile)), {});
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    std::istringstream gotLines(trace), wantLines(want);
    std::string got, expected;
    for (int line = 1; std::getline(wantLines, expected); ++line) {
        ASSERT_TRUE(std::getline(gotLines, got)) << "the trace ends before line " << line;
        ASSERT_EQ(got, expected) << "line " << line << " of " << kept;
    }
    EXPECT_FALSE(std::getline(gotLines, got)) << "the trace goes on past " << kept;
}

}  // namespace
