// The folder of this test (or benchmark) process: every file a test writes goes inside it.
//
//   const std::filesystem::path& mine = testing_support::processFolder();
//   const std::filesystem::path scratch = testing_support::freshFolder("kit");  // mine/kit.1
//
// It is made on first use by mkdtemp under $FLORIMO_TEST_TMP (the test runner points it into
// the build tree) or else the system temporary folder, so its name is new on the machine: two
// runs of one build at once, two checkouts, a developer's run and CI's never meet in it, and
// what a crashed run left behind is never read again. It goes, with everything in it, when the
// process ends, unless keepProcessFolder() was called (the test program calls it when a test
// failed, so that what the failure wrote can be looked at).
//
// Header only and without gtest, so that the benchmarks use it too.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {
namespace detail {

class ProcessFolderOwner {
  public:
    ProcessFolderOwner() : owner_(::getpid()) {
        const char* base = std::getenv("FLORIMO_TEST_TMP");
        std::error_code ec;
        const std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path(ec);
        std::filesystem::create_directories(root, ec);
        std::string pattern = (root / ("florimo-" + std::to_string(owner_) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a test folder under %s\n", root.c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~ProcessFolderOwner() {
        // A forked child that exits normally must not take its parent's folder with it.
        if (keep_ || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessFolderOwner(const ProcessFolderOwner&) = delete;
    ProcessFolderOwner& operator=(const ProcessFolderOwner&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    pid_t owner_;
    bool keep_ = false;
};

inline ProcessFolderOwner& processFolderOwner() {
    static ProcessFolderOwner owner;
    return owner;
}

}  // namespace detail

/// This process's own folder (see above); made on the first call.
inline const std::filesystem::path& processFolder() {
    return detail::processFolderOwner().path();
}

/// Leaves the process folder in place at exit; returns its path, to be named in a message.
inline const std::filesystem::path& keepProcessFolder() {
    detail::processFolderOwner().keep();
    return processFolder();
}

/// A new, empty folder inside the process folder: `name` (slashes become '_') and a number no
/// other folder of this process has. It stays until the process folder goes, unless its user
/// removes it earlier.
inline std::filesystem::path freshFolder(std::string name) {
    static std::atomic<unsigned> made{0};
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = processFolder() / (name + "." + std::to_string(++made));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testing_support
