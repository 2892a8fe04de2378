// A whole garden lesson played by a script against the real game, headless, as a reviewer
// would: every line in order, then the view marked visited so the next tile opens.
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

// Picks out of the trace, in the order they come, the lines that start a lesson sound, and keeps
// each from its file name on. What stands before is dropped, so the caller compares which sounds
// play and in what order, not when.
std::vector<std::string> musicLines(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(" music play \"Ph1_");
        // The 12 skips the text " music play ", so what is kept begins at the opening quote, as in
        // "Ph1_Lily5.mp3" once.
        if (at != std::string::npos) out.push_back(line.substr(at + 12));
    }
    return out;
}

TEST(GardenScript, TheLilyLessonPlaysToTheEndAndOpensTheNextTile) {
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/garden_lily.script";
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase1_View1", "--script", script, "--assets",
         FLORIMO_ASSETS_DIR, "--data", folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    // The whole list is compared, so a missing, repeated or extra line fails as well as a wrong
    // order; Lily10 belongs between Lily6 and Lily7.
    EXPECT_EQ(musicLines(trace),
              (std::vector<std::string>{"\"Ph1_Common1.mp3\" once", "\"Ph1_Common2.mp3\" once",
                                        "\"Ph1_Common3.mp3\" once", "\"Ph1_Common4.mp3\" once",
                                        "\"Ph1_Lily5.mp3\" once", "\"Ph1_Lily6.mp3\" once",
                                        "\"Ph1_Lily10.mp3\" once", "\"Ph1_Lily7.mp3\" once",
                                        "\"Ph1_Lily8.mp3\" once", "\"Ph1_Lily9.mp3\" once"}));
    EXPECT_NE(trace.find("store set \"IsView_Enable_1\" true"), std::string::npos);
    // The trace shows the flag being set; opening the store file after the run shows that it also
    // reached the disk.
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_1"));
}

}  // namespace
