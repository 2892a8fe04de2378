// The seasons lesson played through by a script against the real game, headless: four
// quarters of the orbit dragged, the tree tapped, three dressing tasks done, and view 3 stored
// at the end line's close, so bunch 1's fourth tile opens.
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

int count(const std::string& trace, const std::string& what) {
    int n = 0;
    for (auto at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
        ++n;
    return n;
}

TEST(SeasonsScript, FourQuartersThreeDressingsAndTheEndLineStoreViewThree) {
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/seasons.script";
    const int status = desktop::runProgram(
        {"--headless", "--seed", "1", "--scene", "Phase1_Seasons", "--script", script, "--assets",
         FLORIMO_ASSETS_DIR, "--data", folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "trace.txt");
    const std::string trace((std::istreambuf_iterator<char>(in)), {});
    // Every line of the order, once each, and none of the skipped ones.
    for (int line : {1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 15, 16})
        EXPECT_EQ(count(trace, "music play \"ph1_seasons_" + std::to_string(line) + ".mp3\""), 1)
            << line;
    for (int line : {4, 6, 10, 14})
        EXPECT_EQ(count(trace, "music play \"ph1_seasons_" + std::to_string(line) + ".mp3\""), 0)
            << line;
    EXPECT_EQ(count(trace, "effect play \"tree tap.mp3\""), 1);
    EXPECT_EQ(count(trace, "effect play \"tap button.mp3\""), 12);
    EXPECT_EQ(count(trace, "effect play \"winter snow fall.mp3\" loop"), 1);
    EXPECT_EQ(count(trace, "effect play \"spring new leaf come out.mp3\""), 1);
    EXPECT_GT(count(trace, "effect play \"earth drag.mp3\""), 3);
    EXPECT_EQ(count(trace, "effect play \"Level Complete particle.mp3\""), 1);
    EXPECT_EQ(count(trace, "store set \"IsView_Enable_3\" true"), 1);
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("IsView_Enable_3"));
}

// The run's trace, line by line, is the one kept beside the script. When a change is meant,
// record it again:
//   build/florimo --headless --seed 1 --scene Phase1_Seasons
//                 --script tests/desktop/scripts/seasons.script --data FRESH_FOLDER
//                 --trace tests/desktop/golden/seasons.trace
TEST(SeasonsScript, TheTraceIsTheKeptOne) {
    const std::string source = FLORIMO_SOURCE_DIR;
    const std::string kept = source + "/tests/desktop/golden/seasons.trace";
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string trace = folder / "trace.txt";
    const int status =
        desktop::runProgram({"--headless", "--seed", "1", "--scene", "Phase1_Seasons", "--script",
                             source + "/tests/desktop/scripts/seasons.script", "--assets",
                             FLORIMO_ASSETS_DIR, "--data", folder / "data", "--trace", trace},
                            env);
    ASSERT_EQ(status, 0) << err.str();
    auto linesOf = [](const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    const std::vector<std::string> want = linesOf(kept), got = linesOf(trace);
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << kept;
    EXPECT_EQ(got.size(), want.size()) << kept;
}

}  // namespace
