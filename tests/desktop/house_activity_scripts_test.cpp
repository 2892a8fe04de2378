// The house activities played by scripts against the real game, headless, each from the house
// hub dressed for it, through the activity to its end and out through the exit to the level
// screen, where (for those that store their view) the next tile of bunch 3 is open now. Each
// trace is also compared line by line with the one kept beside the script; when a change is
// meant, record it again with the run's own options:
//   build/florimo --headless --scene Phase3_Common_Bg --global Bunch_Selected=3
//                 --global Bunch_Level_Selected=VIEW --script tests/desktop/scripts/NAME.script
//                 --data FRESH_FOLDER --trace tests/desktop/golden/NAME.trace
// Bubbles' flights are drawn from the seed: its taps follow the default seed's flights.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

struct ActivityRun {
    const char* script;  ///< tests/desktop/scripts/NAME.script, golden/NAME.trace
    const char* view;    ///< Bunch_Level_Selected: the house view
    std::vector<std::string> replaces;
    /// Trace fragments and how many lines hold each.
    std::vector<std::pair<std::string, size_t>> counts;
    const char* storedKey;  ///< the view flag the run stores, or null
};

const std::vector<ActivityRun> kRuns{
    {"bubbles",
     "2",
     {"scene replace Phase3_Bubble_View", "scene replace LevelScreen",
      "scene replace Phase3_Common_Bg"},
     {{"bubble splate.mp3\" once", 14},
      {"bubble sound.mp3\" once", 4},
      {"POP THE BUBBLES NOW .mp3\" once", 1},
      {"Level Complete Particle Start", 1},
      {"store set \"IsView_Enable_8\" true", 1},
      // The third tile leads to the house dressed for the leaf jigsaw.
      {"LET'S HAVE FUN.mp3\" once", 1}},
     "IsView_Enable_8"},
    {"leaf_jigsaw",
     "3",
     {"scene replace Phase3_LeafJigsaw_View", "scene replace LevelScreen",
      "scene replace Phase3_Common_Bg"},
     {{"KINDLY TRY AGAIN .mp3\" once", 1},  // leaf 3 let go on shadow 5
                                            // Seven picks of a leaf, then the popup's Yes.
      {"tap button.mp3\" once", 8},
      // The hub's button, one per leaf placed, and the level screen's tile.
      {"Event Particle Start", 8},
      {"Level Complete Particle Start", 1},
      {"store set \"IsView_Enable_9\" true", 1},
      // The last tile leads to the house dressed for the dress-up.
      {"TIME TO ENJOY.mp3\" once", 1}},
     "IsView_Enable_9"},
    {"dressup",
     "4",
     {"scene replace Phase3_DressupView", "scene replace LevelScreen"},
     // One try-again line, for the trousers let go over the panel; the shoes sent home from
     // the character before the socks are on say nothing.
     {{"KINDLY TRY AGAIN .mp3\" once", 1},
      {"AWW THAT'S WRONG .mp3\" once", 0},
      {"A AW IT DOESN'T FIT HERE .mp3\" once", 0},
      // The hub's button, one per garment and one more for the second glove and sock.
      {"Event Particle Start", 11},
      {"Level Complete Particle Start", 1},
      {"store set \"IsView_Enable_", 0}},
     nullptr},
};

size_t linesWith(const std::string& trace, const std::string& fragment) {
    size_t n = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

std::vector<std::string> replaces(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("scene replace") != std::string::npos)
            out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

TEST(HouseActivityScripts, EachActivityIsPlayedToItsEndAndMatchesItsKeptTrace) {
    for (const ActivityRun& run : kRuns) {
        SCOPED_TRACE(run.script);
        TempFolder folder;
        std::ostringstream err;
        desktop::ProgramEnv env;
        env.err = &err;
        const std::string source = FLORIMO_SOURCE_DIR;
        const std::string script = source + "/tests/desktop/scripts/" + run.script + ".script";
        const int status = desktop::runProgram(
            {"--headless", "--scene", "Phase3_Common_Bg", "--global", "Bunch_Selected=3",
             "--global", std::string("Bunch_Level_Selected=") + run.view, "--script", script,
             "--assets", FLORIMO_ASSETS_DIR, "--data", folder / "data", "--trace",
             folder / "trace.txt"},
            env);
        ASSERT_EQ(status, 0) << err.str();
        std::ifstream in(folder / "trace.txt");
        const std::string trace((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(replaces(trace), run.replaces);
        for (const auto& [fragment, count] : run.counts)
            EXPECT_EQ(linesWith(trace, fragment), count) << fragment;
        engine::KeyValueStore stored(folder / "data/store.txt");
        if (run.storedKey) {
            EXPECT_TRUE(stored.getBoolForKey(run.storedKey));
        }

        const std::string kept = source + "/tests/desktop/golden/" + run.script + ".trace";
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
}

}  // namespace
