// What the scene-script tests share: a script kept in tests/desktop/scripts/ played headless
// against the real game on the asset kit, its pictures and data in the test's own folder, and its
// trace compared line by line with the one kept in tests/desktop/golden/.
//
//   TempFolder folder;
//   const KeptScriptRun run = runKeptScript(folder, "beach_day.script",
//                                           {"--scene", "Phase2_mainJigShow"});
//   ASSERT_EQ(run.status, 0) << run.err;
//   EXPECT_EQ(plays(run.trace, "rain.mp3"), 1);
//   expectKeptTrace(folder / "trace.txt", "beach_day.trace");
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/lib/Program.h"
#include "support/TempFolder.h"

namespace desktop_test {

inline std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

/// How often `what` stands in the trace.
inline int count(const std::string& trace, const std::string& what) {
    int n = 0;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
        ++n;
    return n;
}

/// How often the trace plays the effect `file`.
inline int plays(const std::string& trace, const std::string& file) {
    return count(trace, " effect play \"" + file + "\"");
}

struct KeptScriptRun {
    int status = 0;
    std::string err;    // what the program wrote on stderr
    std::string trace;  // the whole trace, also in folder / "trace.txt"
};

/// Plays tests/desktop/scripts/`script` headless, with `options` before the run's own: its
/// screenshots land in `folder`, its data in folder / "data", its trace in folder / "trace.txt".
inline KeptScriptRun runKeptScript(const testing_support::TempFolder& folder,
                                   const std::string& script, std::vector<std::string> options) {
    std::ifstream original(std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/" + script);
    std::ostringstream copy;
    for (std::string line; std::getline(original, line);) {
        if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (folder / line.substr(11));
        copy << line << '\n';
    }
    const std::string scriptFile = folder / script;
    std::ofstream(scriptFile) << copy.str();

    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    options.insert(options.begin(), "--headless");
    for (std::string option :
         {std::string("--script"), scriptFile, std::string("--assets"),
          std::string(FLORIMO_ASSETS_DIR), std::string("--data"), std::string(folder / "data"),
          std::string("--trace"), std::string(folder / "trace.txt")})
        options.push_back(std::move(option));
    KeptScriptRun run;
    run.status = desktop::runProgram(options, env);
    run.err = err.str();
    std::ifstream in(folder / "trace.txt");
    run.trace.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

/// The trace at `path` is, line by line, tests/desktop/golden/`kept`.
inline void expectKeptTrace(const std::string& path, const std::string& kept) {
    const std::string keptPath = std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/golden/" + kept;
    const std::vector<std::string> want = linesOf(keptPath), got = linesOf(path);
    ASSERT_FALSE(want.empty()) << keptPath << " cannot be read";
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1 << " of " << keptPath;
    EXPECT_EQ(got.size(), want.size()) << keptPath;
}

}  // namespace desktop_test
