/*
 * Exercises file lookup through search roots, refusal of unsuitable names, the choice of writable
 * folder, and the low-level whole-file readers. The FileUtils tests share one process-wide
 * instance, which the fixture resets around each test, and they work on real files in a temporary
 * folder. The environment test also changes process variables and puts them back itself. The
 * reader test at the end uses no FileUtils state, so it stands outside the fixture.
 */
#include "engine/data/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

using engine::FileUtils;
using engine::LogCapture;
using testing_support::TempFolder;

namespace {

// Creates missing parent folders first, since opening a stream does not. The stream is a
// temporary, so the file is flushed and closed before the function returns.
void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
  protected:
    FileUtilsTest() { FileUtils::reset(); }
    // The body runs before the dir member is destroyed, so the shared instance drops its roots
    // while their folder still exists.
    ~FileUtilsTest() override { FileUtils::reset(); }
    FileUtils& files() { return FileUtils::instance(); }
    TempFolder dir;
};

TEST_F(FileUtilsTest, RootsAreSearchedInOrder) {
    writeText(dir / "a/shared.txt", "from a");
    writeText(dir / "b/shared.txt", "from b");
    writeText(dir / "b/only_b.txt", "b only");
    writeText(dir / "b/fonts/Title.ttf", "font");
    std::filesystem::create_directories(dir / "a/folder.png");
    files().addSearchPath(dir / "b");
    // The flag puts this root in front of the earlier one. Both hold shared.txt, so "from a" below
    // proves the order, while only_b.txt shows that a miss in the first root falls through to the
    // second.
    files().addSearchPath(dir / "a", true);

    EXPECT_EQ(files().getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(files().getStringFromFile("only_b.txt"), "b only");
    EXPECT_EQ(files().getStringFromFile("fonts/Title.ttf"), "font");
    EXPECT_EQ(files().fullPathForFilename("only_b.txt"), dir / "b/only_b.txt");
    // A "." component and a doubled slash stay inside the root, so they are accepted.
    EXPECT_TRUE(files().isFileExist("./fonts//Title.ttf"));
    EXPECT_FALSE(files().isFileExist("nothing.png"));
    EXPECT_FALSE(files().isFileExist("folder.png"));  // a folder is not a file
    EXPECT_EQ(files().getDataFromFile("nothing.png"), std::nullopt);

    // An empty list removes the roots added above, so a file that was found before is now missing.
    files().setSearchPaths({});
    EXPECT_FALSE(files().isFileExist("shared.txt"));
}

TEST_F(FileUtilsTest, NamesThatCouldLeaveTheirRootAreRefusedAndLogged) {
    // Each of these names a file that exists somewhere, so only the refusal keeps it out.
    writeText(dir / "secret.txt", "secret");
    writeText(dir / "assets/inside.txt", "fine");
    // On POSIX a backslash is an ordinary character, so this creates one file inside assets whose
    // name contains it.
    writeText(dir / "assets/..\\secret.txt", "odd name");
    // Makes the folder sub exist, so that the names going through "sub/.." would resolve if they
    // were let through.
    writeText(dir / "assets/sub/x", "x");
    files().addSearchPath(dir / "assets");
    // The explicit length 15 counts "inside.txt" (10), the NUL (1) and ".png" (4); without it the
    // string would end at the NUL and become a valid name.
    const std::pair<std::string, const char*> refused[] = {
        {"../secret.txt", "'..' component"},
        {"sub/../../secret.txt", "'..' component"},
        {"sub/..", "'..' component"},
        {dir / "secret.txt", "absolute path"},
        {"..\\secret.txt", "backslash in name"},
        {"", "empty name"},
        {std::string("inside.txt\0.png", 15), "NUL byte in name"},
    };
    for (const auto& [name, why] : refused) {
        LogCapture log;
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_EQ(files().getDataFromFile(name), std::nullopt) << name;
        EXPECT_EQ(files().writablePathFor(name), "") << name;
        ASSERT_FALSE(log.records().empty());
        EXPECT_EQ(log.records()[0].level, engine::LogLevel::Error);
        // The c_str() call cuts the name at its first NUL, so the message for the last case shows
        // only "inside.txt". Just the first record is compared, because the calls above may each
        // log one.
        EXPECT_EQ(log.records()[0].text,
                  "refused file name \"" + std::string(name.c_str()) + "\": " + why);
    }
    LogCapture log;
    EXPECT_TRUE(files().isFileExist("inside.txt"));
    EXPECT_FALSE(files().isFileExist("..."));  // a missing name, not a parent reference
    // An ordinary miss is not an error and leaves the log empty, unlike a refusal.
    EXPECT_TRUE(log.records().empty());
}

TEST_F(FileUtilsTest, WritableFolderFollowsTheEnvironmentUnlessSet) {
    struct Env {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null pointer stands for an unset variable. A trailing slash must not be doubled in the
    // result, and with neither variable set the folder is relative to the working directory.
    const Env cases[] = {
        {"/data/xdg", "/home/kid", "/data/xdg/florimo"},
        {"/data/xdg/", "/home/kid", "/data/xdg/florimo"},
        {"relative/xdg", "/home/kid", "/home/kid/.local/share/florimo"},  // XDG ignores it
        {nullptr, "/home/kid/", "/home/kid/.local/share/florimo"},
        {nullptr, nullptr, "florimo-data"},
    };
    // Copies the value, because a later setenv may invalidate the pointer from getenv. An unset
    // variable gives nullopt, which keeps it distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Also sets up the cases below, not just the final clean-up: a value is set, nullopt unsets
    // the variable.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    // Must run before the first change. The checks up to the final restore are EXPECT, not ASSERT,
    // so a failure cannot return early and leave later tests with altered variables.
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Env& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(FileUtils::defaultWritableFolder(), c.expected);
    }
    restore("XDG_DATA_HOME", dir / "xdg");
    // The folder has not been set in this test, so it comes from the environment as it stands now,
    // and it is returned with a trailing slash.
    EXPECT_EQ(files().getWritablePath(), dir / "xdg/florimo/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/florimo"));  // made on demand
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);

    files().setWritablePath(dir / "mine/deeper");
    EXPECT_EQ(files().getWritablePath(), dir / "mine/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "mine/deeper"));
}

TEST_F(FileUtilsTest, WritesLandWholeInTheWritableFolder) {
    files().setWritablePath(dir / "w");
    ASSERT_TRUE(files().writeStringToFile("first", "Image_Save.png"));
    // Writing to an existing name replaces the old content, and the nested name below needs its
    // folder made on the way.
    ASSERT_TRUE(files().writeStringToFile("second, longer", "Image_Save.png"));
    ASSERT_TRUE(files().writeStringToFile("nested", "shots/one.png"));
    std::string text;
    std::getline(std::ifstream(dir / "w/Image_Save.png"), text);
    EXPECT_EQ(text, "second, longer");
    auto nested = files().getDataFromWritableFile("shots/one.png");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(std::string(nested->begin(), nested->end()), "nested");
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "w/Image_Save.png.tmp"));

    LogCapture log;
    EXPECT_FALSE(files().writeStringToFile("x", "../escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
    // A regular file now sits where the next write needs a folder, so the write fails with a
    // logged reason that starts with the full path.
    writeText(dir / "w/blocked", "a file where a folder is needed");
    EXPECT_FALSE(files().writeStringToFile("x", "blocked/inner.txt"));
    EXPECT_TRUE(log.contains(dir / "w/blocked/inner.txt: cannot write: "));
}

TEST_F(FileUtilsTest, AnAssetPastSixtyFourMegabytesIsRefusedUnread) {
    files().setSearchPaths({dir.str()});
    // Sparse: the size is there, the bytes are not, so nothing is written to make it.
    std::ofstream(dir / "huge.png").close();
    // One byte past 64 MiB, or 67108864, is the smallest size that must be refused.
    std::filesystem::resize_file(dir / "huge.png", (size_t{64} << 20) + 1);
    std::ofstream(dir / "fits.png") << "x";
    LogCapture log;
    EXPECT_FALSE(files().getDataFromFile("huge.png"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], dir / "huge.png" + ": larger than 67108864 bytes");
    EXPECT_TRUE(files().getDataFromFile("fits.png"));
}

TEST(FileIO, ReadsReportWhyTheyFailed) {
    TempFolder dir;
    writeText(dir / "big", std::string(100, 'x'));
    std::filesystem::create_directories(dir / "folder");
    // A FIFO nobody writes to would hold a blocking open for ever.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link points to itself, so opening it fails with the symbolic link error expected below.
    std::filesystem::create_symlink("loop", dir / "loop");
    struct Case {
        std::string path;
        size_t limit;
        engine::ReadFailure failure;
        const char* error;
    };
    // A path that runs through a regular file, such as big/inside, counts as Missing just like an
    // absent one. Other obstacles are Unreadable, so callers can tell absence from trouble.
    const Case cases[] = {
        {dir / "none", SIZE_MAX, engine::ReadFailure::Missing, "not found"},
        {dir / "big/inside", SIZE_MAX, engine::ReadFailure::Missing, "not found"},
        {dir / "big", 99, engine::ReadFailure::TooLarge, "larger than 99 bytes"},
        {dir / "folder", SIZE_MAX, engine::ReadFailure::Unreadable, "not a regular file"},
        {dir / "fifo", SIZE_MAX, engine::ReadFailure::Unreadable, "not a regular file"},
        {dir / "loop", SIZE_MAX, engine::ReadFailure::Unreadable,
         "cannot open: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Starts as None, a value no case expects, so a reader that forgot to report a failure
        // would be caught.
        engine::ReadFailure failure = engine::ReadFailure::None;
        EXPECT_FALSE(engine::readWholeFile(c.path, c.limit, &error, &failure)) << c.path;
        EXPECT_EQ(failure, c.failure) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        // Into a kept buffer: the same failures, and nothing left of what it held.
        std::vector<uint8_t> kept(7, 1);
        // Reset because it still holds the result of the first call. The error text is optional:
        // null is passed for it here.
        failure = engine::ReadFailure::None;
        EXPECT_FALSE(engine::readWholeFileInto(c.path, c.limit, kept, nullptr, &failure));
        EXPECT_EQ(failure, c.failure) << c.path;
        EXPECT_TRUE(kept.empty()) << c.path;
    }
    // The limit is inclusive: 100 bytes pass at 100, while the case above fails at 99.
    EXPECT_EQ(engine::readWholeFile(dir / "big", 100)->size(), 100u);
    // Larger than the file and filled with ones, so the buffer must shrink from 500 to 100 bytes
    // and keep none of its old content.
    std::vector<uint8_t> kept(500, 1);
    ASSERT_TRUE(engine::readWholeFileInto(dir / "big", 100, kept));
    EXPECT_EQ(kept, *engine::readWholeFile(dir / "big", 100));
}

}  // namespace
