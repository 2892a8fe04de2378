#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "support/ProcessFolder.h"

namespace {

// Whatever a test reaches without naming a folder (the default writable folder, the temporary
// folder, the programs it starts) lands in the process's own folder too, never in the home
// folder or a place another test run shares.
void keepDefaultFoldersInTheProcessFolder() {
    const std::filesystem::path& mine = testing_support::processFolder();
    const struct {
        const char* variable;
        const char* folder;
    } defaults[] = {{"HOME", "home"},
                    {"XDG_DATA_HOME", "home/.local/share"},
                    {"XDG_CONFIG_HOME", "home/.config"},
                    {"XDG_CACHE_HOME", "home/.cache"},
                    {"TMPDIR", "tmp"}};
    for (const auto& d : defaults) {
        const std::filesystem::path path = mine / d.folder;
        std::filesystem::create_directories(path);
        ::setenv(d.variable, path.c_str(), 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    keepDefaultFoldersInTheProcessFolder();
    // Tests read the log through LogCapture; echo only problems to keep the output short.
    engine::Log::setEchoLevel(engine::LogLevel::Warning);
    const int failed = RUN_ALL_TESTS();
    if (failed)
        std::fprintf(stderr, "the files of the failed run are in %s\n",
                     testing_support::keepProcessFolder().c_str());
    return failed;
}
