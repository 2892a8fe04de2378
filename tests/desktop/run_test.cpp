/*
 * Runs the whole program, from its arguments to its exit status, trace and pictures. Most tests
 * call runProgram in-process through runWithTestGame, which swaps in a small test game; two play
 * the real game from its assets, and the last starts the built binary through runChild. Scripts,
 * traces and pictures live in a TempFolder that a test makes for itself. Headless runs step a
 * simulated clock, so their traces can be compared to the millisecond, while the windowed run
 * follows real time and is checked more loosely.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "desktop/lib/Program.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// The status starts at -1, which differs from the 0, 1 and 2 expected of the program, so a result
// that was never filled in cannot pass for a real exit.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the program in-process on the test game, with its writable folder in `folder`.
RunResult runWithTestGame(const TempFolder& folder, std::vector<std::string> args) {
    // The defaults go in front of the test's own arguments, so that a later --assets replaces this
    // one. The no-such-folder case depends on that order.
    args.insert(args.begin(), {"--data", folder / "data", "--assets", folder.str()});
    // The program writes to these through the pointers in env, so they must outlive the run; their
    // text is copied out afterwards.
    std::ostringstream out, err;
    desktop::ProgramEnv env;
    env.out = &out;
    env.err = &err;
    env.programDir = folder.str();
    // Tests that leave makeGame unset get the real game instead.
    env.makeGame = desktop_test::makeTestGame;
    RunResult r;
    r.status = desktop::runProgram(args, env);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A file that cannot be opened reads as an empty string, so a missing trace shows up as a failed
// comparison in the caller.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// program opens the file. The folder must exist already.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

/// The picture TestHome shows, read back from a PNG: its size, whether the bottom-left
/// quarter is red and the rest black (so the design space's origin is at the bottom-left), and
/// whether it is opaque everywhere, its see-through quarter included, as a screen shows it.
::testing::AssertionResult showsTestHome(const std::string& png) {
    engine::Image image;
    std::string reason;
    if (!engine::decodeImageFile(png, image, reason))
        return ::testing::AssertionFailure() << png << ": " << reason;
    // The size comes first because the fixed pixel positions below and the 1024 in the alpha
    // message hold for this size alone.
    if (image.width != 1024 || image.height != 768)
        return ::testing::AssertionFailure() << image.width << " x " << image.height;
    // pixelAt packs a pixel as red, green, blue, alpha from the highest byte down, so both colours
    // here end in an opaque ff.
    const uint32_t red = 0xff0000ff, black = 0x000000ff;
    // Image rows count from the top, unlike the design space: y 700 of 768 is near the bottom of
    // the picture and y 100 near its top.
    const uint32_t bottomLeft = image.pixelAt(100, 700), topRight = image.pixelAt(900, 100);
    if (bottomLeft != red || topRight != black)
        return ::testing::AssertionFailure()
               << std::hex << "bottom-left " << bottomLeft << ", top-right " << topRight;
    if (const uint32_t topLeft = image.pixelAt(100, 100); topLeft != black)
        return ::testing::AssertionFailure() << std::hex << "top-left " << topLeft;
    // Alpha is the fourth byte of each pixel. For i = 4103 the pixel index is 1025, reported as
    // column 1, row 1.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255)
            return ::testing::AssertionFailure() << "alpha " << int(image.rgba[i]) << " at pixel "
                                                 << i / 4 % 1024 << ", " << i / 4 / 1024;
    return ::testing::AssertionSuccess();
}

// Covers the whole chain from script to trace, including the --global value, which the test game
// logs as "level 3". There is no --seconds, so the run ends with the script.
TEST(HeadlessRun, AScriptedRunWritesTheExpectedTrace) {
    TempFolder folder;
    writeText(folder / "tour.txt",
              "expect-scene TestSplash\n"
              "wait 1\n"
              "expect-scene TestHome\n"
              "drag 100 100 130 100 0.05   # three frames at 60 a second\n"
              "wait 0.5\n"
              "expect-scene TestPuzzle\n"
              "key back\n"
              "wait 0.25\n"
              "background\n"
              "wait 1\n"
              "foreground\n");
    const auto r =
        runWithTestGame(folder, {"--headless", "--script", folder / "tour.txt", "--trace",
                                 folder / "trace.txt", "--global", "Bunch_Level_Selected=3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The times follow from the script at 60 frames a second. The drag starts at 1.000 and moves
    // on the next three frames, 1.017, 1.033 and 1.050. Waiting 0.5 s from there puts the back key
    // at 1.550, then 0.25 s more gives the background at 1.800 and another second the foreground
    // at 2.800.
    EXPECT_EQ(readText(folder / "trace.txt"),
              "0.000 host Analytics.setTrackerId \"test\"\n"
              "0.000 scene run TestSplash\n"
              "0.500 log splash over\n"
              "0.500 music play \"main screen.mp3\" loop\n"
              "0.500 log level 3\n"
              "0.500 scene replace TestHome\n"
              "1.017 log move 110 100\n"
              "1.033 log move 120 100\n"
              "1.050 log move 130 100\n"
              "1.050 effect play \"tap.mp3\" once id=1\n"
              "1.050 store set \"Tapped\" true\n"
              "1.050 store flush\n"
              "1.050 scene push TestPuzzle\n"
              "1.550 scene pop TestHome\n"
              "1.800 effect pause-all\n"
              "2.800 effect resume-all\n");
    // The setting is on disk in the writable folder the run was given.
    engine::KeyValueStore stored(folder / "data/store.txt");
    EXPECT_TRUE(stored.getBoolForKey("Tapped"));
}

// The script taps at 4 s and then waits until 7 s, long enough for the scene change at 5.000 and
// the last host call at 6.500 to enter the trace.
TEST(HeadlessRun, TheGameFromLaunchToTheLevelScreenAsItsTraceSays) {
    TempFolder folder;
    writeText(folder / "play.txt",
              "wait 4              # the home screen takes touches after 2.5 s\n"
              "tap 556 220         # its play button\n"
              "wait 3\n"
              "expect-scene LevelScreen\n");
    std::ostringstream err;
    desktop::ProgramEnv env;  // the real game
    env.err = &err;
    // Called directly, since runWithTestGame would install the test game and point --assets at the
    // temporary folder.
    const int status = desktop::runProgram(
        {"--headless", "--script", folder / "play.txt", "--assets", FLORIMO_ASSETS_DIR, "--data",
         folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    // The whole text is compared, so a call that is added, dropped, reordered or moved to another
    // frame fails the test.
    EXPECT_EQ(readText(folder / "trace.txt"),
              "0.000 host demoClass.My_LanguageCodeIs 13\n"
              "0.000 store set \"SpineIndex\" 1\n"
              "0.000 store flush\n"
              "0.000 store set \"IsAppOpenFirsTime_Spine\" false\n"
              "0.000 store flush\n"
              "0.000 store set \"SpineResetData\" 1000\n"
              "0.000 store flush\n"
              "0.000 store set \"AdScaleRatio\" 1\n"
              "0.000 store flush\n"
              "0.000 store set \"Scale_Ratio\" 1\n"
              "0.000 store flush\n"
              "0.000 store set \"Ad_Gravity_Bottom\" false\n"
              "0.000 store flush\n"
              "0.000 host GoogleAnalytics.setTrackerWithTrackingId \"\"\n"
              "0.000 host AppActivity.hideMore\n"
              "0.000 scene run SplashScreen\n"
              "0.500 music play \"main screen.mp3\" loop\n"
              "0.500 host GoogleAnalytics.sendScreen \"Florimo :: HelloWorld\"\n"
              "0.500 host AppActivity.showMore\n"
              "0.500 host AppActivity.mainScreenTrue\n"
              "0.500 scene replace HelloWorld\n"
              "1.000 effect play \"florimo.mp3\" once id=1\n"
              "4.000 effect stop-all\n"
              "4.000 effect play \"Other button.mp3\" once id=2\n"
              "4.017 log Event Particle Start\n"
              "4.017 effect play \"particle 1.mp3\" once id=3\n"
              "4.017 log Event Particle End\n"
              "5.000 music play \"level screen.mp3\" loop\n"
              "5.000 host GoogleAnalytics.sendScreen \"Florimo :: LevelScreen\"\n"
              "5.000 host AppActivity.mainScreenFalse\n"
              "5.000 scene replace LevelScreen\n"
              "6.500 host AppActivity.showMore\n");
}

TEST(HeadlessRun, ScreenshotsShowTheFrameAtTheDesignSize) {
    TempFolder folder;
    // The slash of TempFolder binds tighter than the plus, so the full path is built first and
    // then joined to the command. The picture is asked for at time 0, ahead of any wait.
    writeText(folder / "script.txt", "screenshot " + folder / "first.png" + "\nwait 0.5\n");
    // One picture is requested by the script and the other by the --screenshot option, so both
    // ways of saving are checked against the same scene.
    const auto r =
        runWithTestGame(folder, {"--headless", "--scene", "TestHome", "--script",
                                 folder / "script.txt", "--screenshot", folder / "last.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(showsTestHome(folder / "first.png")) << "taken before the first frame";
    EXPECT_TRUE(showsTestHome(folder / "last.png"));
}

TEST(HeadlessRun, AScreenshotDuringTheRoundFadeIsOpaque) {
    // The iris mask keeps the scene only under its disc: round it, inside the mask's square, the
    // frame's alpha is 0, and the screen shows black there.
    TempFolder folder;
    writeText(folder / "fade.txt",
              "wait 4\n"
              "tap 556 220         # the home screen's play button: the level screen in 1 s\n"
              "wait 1.7            # 0.7 s into the 1.5 s round-fade, the disc nearly closed\n"
              "screenshot " +
                  folder / "fade.png" + "\n");
    std::ostringstream err;
    desktop::ProgramEnv env;  // the real game
    env.err = &err;
    const int status = desktop::runProgram(
        {"--headless", "--script", folder / "fade.txt", "--assets", FLORIMO_ASSETS_DIR, "--data",
         folder / "data", "--trace", folder / "trace.txt"},
        env);
    ASSERT_EQ(status, 0) << err.str();
    // Proves that the level screen came at 5.000, which puts the picture of 5.7 s inside the fade.
    // If the tap had missed, a plain home screen could pass the opacity check without testing
    // anything.
    ASSERT_NE(readText(folder / "trace.txt").find("5.000 scene replace LevelScreen\n"),
              std::string::npos);
    engine::Image image;
    std::string reason;
    ASSERT_TRUE(engine::decodeImageFile(folder / "fade.png", image, reason)) << reason;
    size_t seeThrough = 0;
    // Counts instead of stopping at the first one, so a failure tells how much of the frame is
    // affected.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) ++seeThrough;
    EXPECT_EQ(seeThrough, 0u) << "pixels that are not opaque";
    // Inside the mask's square (some 265 across), outside its disc.
    EXPECT_EQ(image.pixelAt(512 + 120, 384 + 120), 0x000000ffu);
    // The corner point above is about 170 from the centre, beyond a disc of radius 132 but within
    // the square's half side. This centre check rules out a frame that is black all over, which
    // would satisfy both earlier checks.
    EXPECT_NE(image.pixelAt(512, 384), 0x000000ffu) << "the scene shows through the disc";
}

// The frame count is the time multiplied by the rate, rounded up: 0.01 s at 60 is 0.6 of a frame
// and takes 1, while 0 s takes none.
TEST(HeadlessRun, EndsOnTimeInWholeFrames) {
    struct Case {
        std::string fps, seconds;
        int frames;
    };
    const Case cases[] = {{"60", "2", 120}, {"30", "2", 60}, {"60", "0", 0}, {"60", "0.01", 1}};
    for (const auto& c : cases) {
        TempFolder folder;
        const auto r = runWithTestGame(
            folder, {"--headless", "--scene", "TestHome", "--fps", c.fps, "--seconds", c.seconds});
        ASSERT_EQ(r.status, 0) << r.err;
        // The counter is a global of the test game and must stand for this run alone, so it is
        // read before the next run starts.
        EXPECT_EQ(desktop_test::g_framesSeen, c.frames) << c.fps << " fps, " << c.seconds << " s";
    }
}

// The short script is over at 0.5 s, yet the run goes on to 60 frames. The long one would fail its
// scene check at 5 s, and status 0 shows that the run ended before reaching it.
TEST(HeadlessRun, WithBothAScriptAndSecondsTheSecondsDecide) {
    TempFolder folder;
    writeText(folder / "short.txt", "wait 0.5\n");
    writeText(folder / "long.txt", "wait 5\nexpect-scene Nowhere\n");
    for (const char* script : {"short.txt", "long.txt"}) {
        const auto r = runWithTestGame(folder, {"--headless", "--scene", "TestHome", "--script",
                                                folder / script, "--seconds", "1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(desktop_test::g_framesSeen, 60) << script;
    }
}

// Status 1 stands for a script check that fails during the run, and 2 for options, files or
// scripts that are refused. Script errors begin with "script:" and a line number, the others with
// the program's name.
struct FailingRun {
    std::vector<std::string> args;
    std::string script;  ///< written to script.txt when not empty
    int status;
    std::string err;
};

TEST(HeadlessRun, FailuresExitWithTheirStatusAndOneLine) {
    // The splash lasts until 0.5 s, so expecting TestHome at 0.1 s fails. The misspelt command
    // would come due at 3 s, past the 1 s limit of the run; it is still reported, because the
    // script is parsed in full before it plays.
    const FailingRun cases[] = {
        {{"--script", "script.txt"},
         "wait 0.1\nexpect-scene TestHome\n",
         1,
         "script:2: expected scene TestHome, but TestSplash is running\n"},
        {{"--script", "script.txt"},
         "wait 1\nwait 2\nwiat 3\n",
         2,
         "script:3: unknown command \"wiat\"\n"},
        {{"--script", "missing.txt"},
         "",
         2,
         "florimo: --script: cannot read missing.txt: cannot open: No such file or directory\n"},
        {{"--scene", "TestFarm"},
         "",
         2,
         "florimo: --scene TestFarm: no such scene (see --list-scenes)\n"},
        {{"--assets", "no-such-folder"}, "", 2, "florimo: --assets no-such-folder: not a folder\n"},
        {{"--trace", "no-such-folder/trace.txt"},
         "",
         2,
         "florimo: --trace no-such-folder/trace.txt: cannot write\n"},
        {{"--bogus"}, "", 2, "florimo: unknown option --bogus (see --help)\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Cases with no script leave the file out, and missing.txt is never created, which is what
        // its case needs.
        if (!c.script.empty()) writeText(folder / "script.txt", c.script);
        std::vector<std::string> args = {"--headless", "--seconds", "1"};
        for (const auto& a : c.args) {
            // File arguments live in the test's folder; messages name them as given.
            args.push_back(a.ends_with(".txt") || a.starts_with("no-such") ? folder / a : a);
        }
        auto r = runWithTestGame(folder, args);
        EXPECT_EQ(r.status, c.status) << c.err;
        const std::string prefix = folder.str() + "/";
        // Removes the temporary folder's path wherever it occurs, turning its missing.txt back
        // into the bare name in the table. The expected messages can then be fixed text, whatever
        // the folder is called.
        for (size_t at; (at = r.err.find(prefix)) != std::string::npos;)
            r.err.erase(at, prefix.size());
        EXPECT_EQ(r.err, c.err);
    }
}

// At 0.6 s the home scene has been running for 0.1 s, so expecting the puzzle fails with status 1.
// The trace must still be written, as it shows what led up to the failure.
TEST(HeadlessRun, ExpectSceneFailureKeepsTheTraceUpToIt) {
    TempFolder folder;
    writeText(folder / "script.txt", "wait 0.6\nexpect-scene TestPuzzle\nwait 5\n");
    const auto r = runWithTestGame(
        folder, {"--headless", "--script", folder / "script.txt", "--trace", folder / "t.txt"});
    EXPECT_EQ(r.status, 1);
    const std::string trace = readText(folder / "t.txt");
    EXPECT_NE(trace.find("0.500 scene replace TestHome\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("effect"), std::string::npos) << "the run stopped at the check";
}

// The scene list and version must match exactly and in order. The help is searched for its option
// names alone, so its wording can change freely.
TEST(Program, ListsScenesAndAnswersHelpAndVersion) {
    TempFolder folder;
    EXPECT_EQ(runWithTestGame(folder, {"--list-scenes"}).out, "TestSplash\nTestHome\nTestPuzzle\n");
    EXPECT_EQ(runWithTestGame(folder, {"--version"}).out, "florimo 0.1.0\n");
    const auto help = runWithTestGame(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--assets DIR", "--data DIR", "--seed N", "--scene NAME",
                               "--global NAME=VALUE", "--list-scenes", "--headless", "--fps N",
                               "--seconds S", "--script FILE", "--screenshot FILE", "--trace FILE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(WindowRun, RunsInRealTimeUntilItsSecondsAndSavesTheWindowPicture) {
    // SDL's dummy drivers give a window and a renderer without a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL takes its drivers from the environment when it starts, so both variables must be set
    // before the run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempFolder folder;
    // The picture comes before the tap because the tap opens the puzzle, after which the home
    // scene would no longer be shown.
    writeText(folder / "script.txt", "expect-scene TestHome\nscreenshot " + folder / "shot.png" +
                                         "\ntap 10 10\nwait 0.1\n");
    const auto r = runWithTestGame(folder, {"--scene", "TestHome", "--seconds", "0.2", "--script",
                                            folder / "script.txt", "--trace", folder / "t.txt"});
    // The environment belongs to the process and is inherited by its children. It is cleared ahead
    // of the ASSERT below, which leaves the test on failure and would otherwise skip this.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(r.status, 0) << r.err;
    // A real-time run draws as many frames as the machine manages, so no exact count can be
    // expected.
    EXPECT_GT(desktop_test::g_framesSeen, 0);
    EXPECT_TRUE(showsTestHome(folder / "shot.png"));
    // Commands ahead of the first wait run at time 0 in a window too, so the push is stamped
    // 0.000.
    EXPECT_NE(readText(folder / "t.txt").find("0.000 scene push TestPuzzle\n"), std::string::npos);
}

/// Runs build/florimo as a child process; its exit status and what it wrote to stderr.
RunResult runChild(const TempFolder& folder, const std::string& args) {
    // std::system returns a status and no output, so the shell sends stderr to a file that is read
    // back below. Standard output is not captured, and out stays empty.
    const std::string errFile = folder / "stderr.txt";
    // The shell splits the command at spaces, which lets args carry several options in one string.
    const std::string command = std::string(FLORIMO_BINARY_DIR) + "/florimo --data " +
                                folder / "data" + " " + args + " 2>" + errFile;
    // The raw value is a wait status and not the exit code. A child that ended by a signal has no
    // exit code and is reported as -1.
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readText(errFile);
    return r;
}

TEST(Program, TheBuiltProgramRunsHeadlessAndRefusesBadOptions) {
    TempFolder folder;
    const auto good = runChild(folder, "--headless --seconds 0.5 --trace " + folder / "t.txt");
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_TRUE(std::ifstream(folder / "t.txt").good());

    // Shows that a parse error passes through the real main as status 2, with the program's name
    // and the --help hint around the message.
    const auto bad = runChild(folder, "--headless --seconds=later");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err,
              "florimo: --seconds later: needs a number of seconds, 0 or more (see --help)\n");
}

}  // namespace
