// Whole garden lessons, one per plant, played by scripts against the real game, headless: the
// trace of each run is compared line by line with the one kept beside the script. A changed
// line means the garden behaves differently (a sound, a line, a stored key or its time); when
// the change is meant, record the trace again with the desktop program and keep the new one:
//   build/florimo --headless --scene Phase1_View1 --script tests/desktop/scripts/garden_lily.script
//                 --data FRESH_FOLDER --trace tests/desktop/golden/garden_lily.trace
#include <gtest/gtest.h>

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

class GardenTrace : public testing::TestWithParam<const char*> {};

TEST_P(GardenTrace, IsTheKeptOne) {
    const std::string plant = GetParam();
    const std::string source = FLORIMO_SOURCE_DIR;
    const std::string script = source + "/tests/desktop/scripts/garden_" + plant + ".script";
    const std::string kept = source + "/tests/desktop/golden/garden_" + plant + ".trace";
    TempFolder folder;
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    const std::string trace = folder / "trace.txt";
    const int status = desktop::runProgram(
        {"--headless", "--scene", "Phase1_View1", "--script", script, "--assets",
         FLORIMO_ASSETS_DIR, "--data", folder / "data", "--trace", trace},
        env);
    ASSERT_EQ(status, 0) << err.str();

    const std::vector<std::string> want = linesOf(kept), got = linesOf(trace);
    ASSERT_FALSE(want.empty()) << kept << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << kept;
    EXPECT_EQ(got.size(), want.size()) << kept;
}

INSTANTIATE_TEST_SUITE_P(Plants, GardenTrace, testing::Values("lily", "sunflower", "orange"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
