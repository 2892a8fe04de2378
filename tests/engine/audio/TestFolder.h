// A folder of the running test's own, for the sound files it makes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace audio_test {

/// A fresh, empty folder for the running test (tests run in parallel processes).
inline std::filesystem::path testFolder() {
    const char* root = std::getenv("FLORIMO_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir =
        std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
        "audio" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace audio_test
