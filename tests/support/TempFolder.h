// A fresh, empty folder for one test, removed with everything in it when the test ends.
//
// It lives in the process's own folder (support/ProcessFolder.h), named after the running test
// and numbered, so no other test, test process or test run on the machine ever shares it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProcessFolder.h"

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        std::string name = "test";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name = std::string(info->test_suite_name()) + "." + info->name();
        }
        path_ = freshFolder(name);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    /// The full path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
