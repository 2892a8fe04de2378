// Bubbles played by a script against the real game, headless: from the house dressed for
// bubbles into the activity, four dips of the wand and every bubble popped where it floats
// (twelve pops and two more), the exit, and bunch 3's third tile, which is open now. The
// bubbles' flights are drawn from the seed, so the taps follow the default seed's flights. The
// trace is also compared line by line with the one kept beside the script; when a change is
// meant, record it again:
//   build/florimo --headless --scene Phase3_Common_Bg --global Bunch_Selected=3
//                 --global Bunch_Level_Selected=2 --script tests/desktop/scripts/bubbles.script
//                 --data FRESH_FOLDER --trace tests/desktop/golden/bubbles.trace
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

std::vector<std::string> traceLinesWith(const std::string& trace, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos)
            out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

TEST(BubblesScript, FourteenPopsFinishBubblesAndOpenTheThirdTile) {
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/bubbles.script";
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase3_Common_Bg", "--global", "Bunch_Selected=3", "--global",
         "Bunch_Level_Selected=2", "--script", script, "--assets", FLORIMO_ASSETS_DIR, "--data",
         folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(
        traceLinesWith(trace, "scene replace"),
        (std::vector<std::string>{"scene replace Phase3_Bubble_View", "scene replace LevelScreen",
                                  "scene replace Phase3_Common_Bg"}));
    EXPECT_EQ(traceLinesWith(trace, "bubble splate.mp3\" once").size(), 14u);
    EXPECT_EQ(traceLinesWith(trace, "bubble sound.mp3\" once").size(), 4u);
    EXPECT_EQ(traceLinesWith(trace, "POP THE BUBBLES NOW .mp3\" once").size(), 1u);
    EXPECT_EQ(traceLinesWith(trace, "Level Complete Particle Start").size(), 1u);
    EXPECT_EQ(traceLinesWith(trace, "store set \"IsView_Enable_8\""),
              std::vector<std::string>{"store set \"IsView_Enable_8\" true"});
    // The third tile leads to the house dressed for the leaf jigsaw.
    EXPECT_EQ(traceLinesWith(trace, "LET'S HAVE FUN.mp3\" once").size(), 1u);
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_8"));

    const std::string kept =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/bubbles.trace";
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
