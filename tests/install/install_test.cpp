// `cmake --install` of this build into a prefix of the test's own, and the installed program
// run headless from there: it must find its art in the prefix's share/florimo.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ProcessFolder.h"

namespace {
namespace fs = std::filesystem;

// The file's bytes unchanged, thanks to binary mode. A file that cannot be opened gives an empty
// string, not an error, so the caller's own check has to notice.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// std::system returns a wait status, not an exit code, so it is decoded here. -1 stands for a
// command that did not exit normally; it can't be mistaken for success.
int run(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
    const std::string bytes = readText(path);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 are "PNG", then the header chunk's
    // length and type. Width is at 16 and height at 20, so 24 bytes are needed before be() may
    // read them.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads four bytes, highest first: 00 00 04 00 gives 1024. The cast to uint8_t keeps a byte of
    // 0x80 or more from being sign-extended over the bits already read.
    auto be = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

// Installs once for the whole suite and shares the prefix, so a test that changes an installed
// file must put it back.
class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new fs::path(testing_support::freshFolder("prefix"));
        // The log lies beside the prefix, so the installed tree holds only what the install put
        // there.
        const fs::path log = prefix_->parent_path() / "install.log";
        status_ = run(std::string("\"") + FLORIMO_CMAKE + "\" --install \"" + FLORIMO_BINARY_DIR +
                      "\" --prefix \"" + prefix_->string() + "\" >\"" + log.string() + "\" 2>&1");
        installLog_ = new std::string(readText(log));
    }
    static void TearDownTestSuite() {
        delete prefix_;
        delete installLog_;
    }
    // Repeated before each test, so a failed install stops every test body and shows the install's
    // output.
    void SetUp() override { ASSERT_EQ(status_, 0) << *installLog_; }
    static const fs::path& prefix() { return *prefix_; }

  private:
    static inline fs::path* prefix_ = nullptr;
    static inline std::string* installLog_ = nullptr;
    static inline int status_ = -1;
};

TEST_F(Installed, PutsEveryFileWhereDesktopsLookForIt) {
    for (const char* file :
         {"bin/florimo", "share/florimo/MultiLanguage.plist", "share/florimo/Splash.png",
          "share/applications/org.florimo.Florimo.desktop",
          "share/metainfo/org.florimo.Florimo.metainfo.xml", "share/man/man6/florimo.6"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    const std::string entry = readText(prefix() / "share/applications/org.florimo.Florimo.desktop");
    // The newlines on both sides pin the whole line: "Exec=florimo --x" would not match.
    EXPECT_NE(entry.find("\nExec=florimo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=org.florimo.Florimo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Game;KidsGame;Education;\n"), std::string::npos) << entry;
    for (uint32_t size : {48u, 64u, 128u, 256u}) {
        const std::string edge = std::to_string(size);
        const fs::path icon =
            prefix() / "share/icons/hicolor" / (edge + "x" + edge) / "apps/org.florimo.Florimo.png";
        EXPECT_EQ(pngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(Installed, TheInstalledProgramPlaysWithTheInstalledArt) {
    const fs::path work = testing_support::freshFolder("installed-run");
    // A broken picture in the installed art only: the log names it, so the program read it
    // there and not in the build's own kit.
    const fs::path splash = prefix() / "share/florimo/Splash.png";
    // Kept so that the shared prefix can be restored right after the run, before the checks.
    const std::string original = readText(splash);
    // The temporary stream closes at the end of this statement, so the broken file is complete on
    // disk before the program starts.
    std::ofstream(splash, std::ios::binary | std::ios::trunc) << "not a picture";
    const fs::path err = work / "stderr.txt", shot = work / "end.png";
    const int status =
        run("cd \"" + work.string() + "\" && \"" + (prefix() / "bin/florimo").string() +
            "\" --headless --seconds 3 --data \"" + (work / "data").string() +
            "\" --screenshot \"" + shot.string() + "\" 2>\"" + err.string() + "\"");
    std::ofstream(splash, std::ios::binary | std::ios::trunc) << original;
    const std::string log = readText(err);
    // The unreadable picture must be logged without making the program fail.
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find((prefix() / "share/florimo/Splash.png").string()), std::string::npos) << log;
    EXPECT_EQ(log.find("no asset kit"), std::string::npos) << log;
    EXPECT_EQ(pngSize(shot), std::make_pair(1024u, 768u));
}

TEST_F(Installed, TheMetainfoPassesAppstreamValidation) {
    const std::string tool = FLORIMO_APPSTREAMCLI;
    // CMake's find_program leaves a value ending in NOTFOUND when it finds no tool; the test is
    // then skipped, not failed.
    if (tool.empty() || tool.find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "appstreamcli is not installed";
    const fs::path out = testing_support::freshFolder("appstream") / "out.txt";
    // With --no-net the result does not depend on a network connection.
    const int status = run("\"" + tool + "\" validate --no-net \"" +
                           (prefix() / "share/metainfo/org.florimo.Florimo.metainfo.xml").string() +
                           "\" >\"" + out.string() + "\" 2>&1");
    EXPECT_EQ(status, 0) << readText(out);
}

}  // namespace
