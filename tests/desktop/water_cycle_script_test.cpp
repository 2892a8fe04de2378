// The water cycle played through by a script against the real game, headless: the sun, three
// swipes, the umbrella, the wipe and the 18 clouds, as a child would; and bunch 1's fourth
// tile opening it from the level screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KeptScript.h"
#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using desktop_test::count;
using testing_support::TempFolder;

/// Runs `script` from scene `scene` and returns the trace ("" when the run failed).
std::string run(const TempFolder& folder, const std::string& scene, const std::string& script) {
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string path = std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/" + script;
    const int status = desktop::runProgram(
        {"--headless", "--scene", scene, "--script", path, "--assets", FLORIMO_ASSETS_DIR, "--data",
         folder / "data", "--trace", folder / "trace.txt"},
        env);
    EXPECT_EQ(status, 0) << err.str();
    if (status != 0) return "";
    std::ifstream in(folder / "trace.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(WaterCycleScript, TheWholeLessonIsPlayedToItsEnd) {
    TempFolder folder;
    const std::string trace = run(folder, "Water_Cycle_View", "water_cycle.script");
    ASSERT_FALSE(trace.empty());
    // The eleven lines, each once and in order.
    size_t at = 0;
    for (int n = 1; n <= 11; ++n) {
        const std::string line = "music play \"ph1_watervocal_" + std::to_string(n) + ".mp3\" once";
        EXPECT_EQ(count(trace, line), 1) << line;
        const size_t next = trace.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << " after line " << n - 1;
        at = next;
    }
    EXPECT_EQ(count(trace, "effect play \"sun tap.mp3\""), 1);
    EXPECT_EQ(count(trace, "effect play \"tap pond & cloud drag up.mp3\""), 3);
    EXPECT_EQ(count(trace, "effect play \"thunder Lightning.mp3\" loop"), 1);
    EXPECT_EQ(count(trace, "effect play \"umbrella in hand.mp3\""), 1);
    EXPECT_EQ(count(trace, "effect play \"rain.mp3\" once"), 1);
    EXPECT_GE(count(trace, "effect play \"water cleaning.mp3\""), 1);
    EXPECT_EQ(count(trace, "effect play \"cloud tap.mp3\""), 18);
    // The burst comes after line 11, once; nothing is stored.
    const size_t burst = trace.find("effect play \"Level Complete particle.mp3\"");
    ASSERT_NE(burst, std::string::npos);
    EXPECT_GT(burst, at);
    EXPECT_EQ(count(trace, "Level Complete particle.mp3"), 1);
    EXPECT_EQ(count(trace, "IsView_Enable_"), 0);
    EXPECT_GT(count(trace, "host AppActivity.adhide"), 1000);
    EXPECT_EQ(count(trace, "host AppActivity.adshow"), 0);
}

// The trace kept beside the script, without the banner-hiding call the lesson makes every
// frame (counted instead). When a change is meant, record it again:
//   build/florimo --headless --scene Water_Cycle_View --script
//   tests/desktop/scripts/water_cycle.script
//                 --data FRESH_FOLDER --trace T && grep -v 'host AppActivity.adhide$' T
//                 > tests/desktop/golden/water_cycle.trace
TEST(WaterCycleScript, TheTraceIsTheKeptOne) {
    TempFolder folder;
    const std::string trace = run(folder, "Water_Cycle_View", "water_cycle.script");
    ASSERT_FALSE(trace.empty());
    std::vector<std::string> got;
    int hides = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with("host AppActivity.adhide"))
            ++hides;
        else
            got.push_back(line);
    }
    std::vector<std::string> want;
    std::ifstream kept(std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/water_cycle.trace");
    for (std::string line; std::getline(kept, line);)
        want.push_back(line);
    ASSERT_FALSE(want.empty()) << "the kept trace cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of the kept trace";
    EXPECT_EQ(got.size(), want.size());
    // One a frame, at 60 frames a second, at least until the last event kept.
    const double last = std::stod(got.back().substr(0, got.back().find(' ')));
    EXPECT_GE(hides, static_cast<int>(last * 60) - 1);
}

TEST(WaterCycleScript, TwoRunsOfTheLessonLeaveTheSameTrace) {
    // From the scene on: the launch before it writes the skeleton cache's bookkeeping, which
    // a second run in the same process finds already made.
    auto fromScene = [](const std::string& trace) {
        const auto at = trace.find("scene run Water_Cycle_View");
        return at == std::string::npos ? std::string() : trace.substr(at);
    };
    TempFolder first, second;
    const std::string a = fromScene(run(first, "Water_Cycle_View", "water_cycle.script"));
    const std::string b = fromScene(run(second, "Water_Cycle_View", "water_cycle.script"));
    ASSERT_FALSE(a.empty());
    std::istringstream ia(a), ib(b);
    int n = 1;
    for (std::string la, lb; std::getline(ia, la) && std::getline(ib, lb); ++n)
        ASSERT_EQ(la, lb) << "line " << n;
    EXPECT_EQ(a.size(), b.size());
}

TEST(WaterCycleScript, BunchOnesFourthTileOpensTheWaterCycle) {
    TempFolder folder;
    {
        engine::KeyValueStore earlier(folder / "data/store.txt");
        for (int view = 1; view <= 3; ++view)
            earlier.setBoolForKey("IsView_Enable_" + std::to_string(view), true);
        earlier.flush();
    }
    const std::string trace = run(folder, "LevelScreen", "water_cycle_from_level_screen.script");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(count(trace, "scene replace Water_Cycle_View"), 1);
    EXPECT_EQ(count(trace, "host GoogleAnalytics.sendScreen \"Florimo :: Water_Cycle_View\""), 1);
    EXPECT_EQ(count(trace, "music play \"ph1_watervocal_1.mp3\" once"), 1);
    EXPECT_EQ(count(trace, "effect play \"sun tap.mp3\""), 1);
}

}  // namespace
