// The program given paths that are not what they seem: FIFOs, folders and symbolic-link loops
// where files are expected, endless input, a full disk, a data folder another instance owns.
// Every case ends with a clear line and a status, never a hang, a crash or a clobbered file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestGame.h"
#include "desktop/lib/Program.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// What a test sees of one run. The status starts at -1, which none of the tests expects, and err
// has the temporary folder's path taken out.
struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the program in this process with its data under the folder. The test game is played unless
// realGame is set, and the folder itself serves as the assets folder unless the caller names one.
// Standard output is caught but not returned.
RunResult run(const TempFolder& folder, std::vector<std::string> args, bool realGame = false) {
    args.insert(args.begin(), {"--headless", "--data", folder / "data"});
    if (std::find(args.begin(), args.end(), "--assets") == args.end())
        args.insert(args.end(), {"--assets", folder.str()});
    std::ostringstream out, err;
    desktop::ProgramEnv env;
    env.out = &out;
    env.err = &err;
    env.programDir = folder.str();
    if (!realGame) env.makeGame = desktop_test::makeTestGame;
    RunResult r;
    r.status = desktop::runProgram(args, env);
    r.err = err.str();
    const std::string prefix = folder.str() + "/";
    // The folder's name differs from run to run, so it is cut out wherever it occurs and the tests
    // can compare whole messages: FOLDER/fifo.png becomes fifo.png. Each pass shortens the text,
    // so the loop ends.
    for (size_t at; (at = r.err.find(prefix)) != std::string::npos;)
        r.err.erase(at, prefix.size());
    return r;
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a run started next reads the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

// Gives the file's bytes unchanged; a file that cannot be opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isFifo(const std::string& path) {
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link to a FIFO does not count as one. Nothing
    // is opened, which matters because opening a FIFO can block.
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Every case gets a fresh folder holding all the obstacles, so it can also be checked that a run
// left alone those it was not pointed at.
TEST(HostilePaths, ScreenshotsGoOnlyToRegularFilesOrNewPaths) {
    struct Case {
        const char* name;  ///< what the screenshot path is
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"new.png", 0, ""},
        {"old.png", 0, ""},
        {"fifo.png", 1, "florimo: --screenshot fifo.png: exists and is not a regular file\n"},
        {"link-to-fifo.png", 1,
         "florimo: --screenshot link-to-fifo.png: exists and is not a regular file\n"},
        {"folder.png", 1, "florimo: --screenshot folder.png: is a folder\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeText(folder / "old.png", "an older picture");
        // Nobody reads this FIFO, so a program that simply opened it for writing would block here
        // instead of failing.
        ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
        fs::create_symlink(folder / "fifo.png", folder / "link-to-fifo.png");
        fs::create_directory(folder / "folder.png");
        const RunResult r = run(folder, {"--seconds", "0.1", "--screenshot", folder / c.name});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_TRUE(isFifo(folder / "fifo.png")) << c.name << " replaced the FIFO";
        EXPECT_TRUE(fs::is_directory(folder / "folder.png")) << c.name;
        if (c.status == 0) {
            // A PNG file starts with one non-text byte and then the letters PNG, hence the offset
            // of 1. For old.png this also proves that the old text was replaced, since its
            // characters there are "n o".
            EXPECT_EQ(readText(folder / c.name).substr(1, 3), "PNG") << c.name;
        }
        // No temporary file may be left beside the picture, whether the run succeeded or was
        // refused.
        for (const auto& e : fs::directory_iterator(folder.path()))
            EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST(HostilePaths, TheScriptsScreenshotIsRefusedTheSameWay) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    writeText(folder / "script.txt", "screenshot " + folder / "fifo.png" + "\nwait 0.1\n");
    const RunResult r = run(folder, {"--script", folder / "script.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "script:1: screenshot fifo.png not written: exists and is not a regular file\n");
    EXPECT_TRUE(isFifo(folder / "fifo.png"));
}

/// Makes every file write of this process past `bytes` fail (EFBIG), as a full disk would.
class FullDisk {
  public:
    // The limit holds for the whole process, the test's own writes included, so an object of this
    // class should live only as long as the run it is meant for.
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit small = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit is lifted before the signal's old handling returns; the other way round, a write
    // in between could still kill the process.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(HostilePaths, AFailedScreenshotOrTraceWriteFailsTheRun) {
    struct Case {
        const char* option;
        const char* err;
    };
    const Case cases[] = {
        {"--screenshot", "florimo: --screenshot out: cannot write: write: File too large\n"},
        {"--trace", "florimo: --trace out: cannot write: File too large\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeText(folder / "script.txt", "wait 0.5\ntap 10 10\nwait 1\n");
        RunResult r;
        {
            // The inner block ends the limit right after the run, before the checks write or read
            // anything.
            FullDisk full(200);  // room for the store, not for a picture or a whole trace
            r = run(folder, {"--script", folder / "script.txt", c.option, folder / "out"});
        }
        EXPECT_EQ(r.status, 1) << c.option;
        EXPECT_EQ(r.err, c.err) << c.option;
        if (std::string(c.option) == "--screenshot") {
            EXPECT_FALSE(fs::exists(folder / "out")) << "no partial picture is left";
        }
    }
}

TEST(HostilePaths, ASymbolicLinkLoopIsNotAFolder) {
    TempFolder folder;
    // The target is relative to the link's own folder, so the link points at itself and resolving
    // it fails with an error instead of a plain "does not exist".
    fs::create_symlink("loop", folder / "loop");
    const RunResult r = run(folder, {"--seconds", "0.1", "--assets", folder / "loop"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "florimo: --assets loop: not a folder\n");
}

/// Writes into the FIFO at `path` until the reader goes away, like a device that never ends.
void floodFifo(std::string path) {
    // Blocks until the program opens the other end for reading, so this has to run on a thread of
    // its own.
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string chunk(65536, '#');
    // Once the reader has closed its end, write returns -1 and the loop stops. That needs SIGPIPE
    // ignored, as the test below does first. With 65536 bytes a chunk, 1024 chunks make exactly
    // the 67108864 bytes allowed, and the next one goes over.
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

TEST(HostilePaths, ScriptsAreReadFromPipesButNotWithoutEnd) {
    std::signal(SIGPIPE, SIG_IGN);
    TempFolder folder;
    const std::string fifo = folder / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Opening a FIFO waits for the other side, so writer and program must run at the same time.
    // Closing the descriptor is what gives the reader its end of file; while it stayed open the
    // program would wait for more.
    std::thread writer([fifo] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const std::string script = "wait 0.1\nexpect-scene TestSplash\n";
        if (fd >= 0 && ::write(fd, script.data(), script.size()) > 0) ::close(fd);
    });
    const RunResult piped = run(folder, {"--script", fifo});
    writer.join();
    EXPECT_EQ(piped.status, 0) << piped.err;

    // The same FIFO is used again, which works because the first writer has been joined and no
    // longer holds it open.
    std::thread flood(floodFifo, fifo);
    const RunResult endless = run(folder, {"--script", fifo});
    flood.join();
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.err,
              "florimo: --script: cannot read script.fifo: larger than 67108864 bytes\n");
}

TEST(HostilePaths, ASecondInstanceOnTheDataFolderPlaysWithoutWriting) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    // The script's tap would change Tapped, so finding this text unchanged afterwards shows that
    // nothing was saved.
    const std::string before = "florimo-store 1\nTapped=false\nend 1\n";
    writeText(folder / "data/store.txt", before);
    // The first instance, still running.
    const int owner = ::open((folder / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A flock lock belongs to the open descriptor, not to the process, so a lock held here shuts
    // out another open of the folder even from within this process. LOCK_NB makes a failure show
    // at once instead of hanging.
    ASSERT_EQ(::flock(owner, LOCK_EX | LOCK_NB), 0);
    writeText(folder / "script.txt", "wait 1\ntap 10 10\nwait 0.5\n");  // TestHome stores Tapped
    engine::LogCapture log;
    const RunResult r = run(folder, {"--script", folder / "script.txt"});
    ::close(owner);
    EXPECT_EQ(r.status, 0) << r.err;
    // Exactly one line is expected. The log is captured apart from the run's error text, so its
    // path still carries the folder.
    EXPECT_EQ(log.lines("store"),
              std::vector<std::string>{
                  folder / "data/store.txt" +
                  ": another running instance of the game owns this folder; playing on without "
                  "saving settings"});
    EXPECT_EQ(readText(folder / "data/store.txt"), before);
}

TEST(HostilePaths, AHeadlessRunStartsNoOtherProgram) {
    // A headless run's links go straight to the trace (the parental gate defaults to off where
    // no program is started); a store that asks for the gate gets it there too.
    struct Case {
        const char* store;  // nullptr: no stored settings yet
        bool linkTaken;
    };
    const Case cases[] = {{nullptr, true},
                          {"florimo-store 1\nParentalGate=false\nend 1\n", true},
                          {"florimo-store 1\nParentalGate=true\nend 1\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store ? c.store : "no store");
        // With no opener to be found, an attempt to start one would be logged as failed.
        TempFolder folder;
        fs::create_directory(folder / "empty-path");
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (folder / "empty-path").c_str(), 1);
        writeText(folder / "script.txt", "wait 3\ntap 100 30  # the home screen's privacy link\n");
        fs::create_directory(folder / "data");
        if (c.store) writeText(folder / "data/store.txt", c.store);
        engine::LogCapture log;
        const RunResult r = run(folder,
                                {"--assets", FLORIMO_ASSETS_DIR, "--script", folder / "script.txt",
                                 "--trace", folder / "trace.txt"},
                                true);
        // PATH belongs to the whole process, so it is put back before the checks and before the
        // next case.
        setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(r.status, 0) << r.err;
        // Both sides are truth values: the link must be in the trace exactly when the case says it
        // is taken, and with ParentalGate=true it must be absent.
        EXPECT_EQ(readText(folder / "trace.txt").find("host browser.open \"https://") !=
                      std::string::npos,
                  c.linkTaken);
        EXPECT_FALSE(log.contains("cannot start"));
        EXPECT_EQ(log.contains("this run starts no other program"), c.linkTaken);
    }
}

TEST(HostilePaths, ADataFolderThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    // A file where the data folder should be: no one, root included, can write there.
    TempFolder folder;
    writeText(folder / "data", "x");
    writeText(folder / "script.txt",
              "wait 4\ntap 556 220  # the play button\nwait 3\nexpect-scene LevelScreen\n");
    engine::LogCapture log;
    const RunResult r = run(folder,
                            {"--assets", FLORIMO_ASSETS_DIR, "--script", folder / "script.txt",
                             "--trace", folder / "trace.txt"},
                            true);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string trace = readText(folder / "trace.txt");
    const std::string told =
        "0.500 log Stored settings cannot be written: progress will not be kept\n";
    ASSERT_NE(trace.find(told), std::string::npos) << trace;
    // The second search starts one character past the first hit, so it cannot find that same hit
    // again; the assertion above guarantees that there is a first one.
    EXPECT_EQ(trace.find(told, trace.find(told) + 1), std::string::npos) << "once";
    EXPECT_EQ(log.lines("store").size(), 1u) << "the store says it once too";
}

}  // namespace
