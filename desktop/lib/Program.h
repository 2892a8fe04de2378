// The desktop program from its command line to its exit status.
//
//   int main(int argc, char** argv) { return desktop::runProgram(args, env); }
//
// It parses the options (Options.h), sets the engine up (asset folder, writable folder,
// random seed, audio backend), opens the trace and the script, launches the game through its
// binding and runs it headless (fixed frames, as fast as it goes) or in a window, then writes
// the screenshot, flushes the stored settings and tears the engine down again, so tests can
// run the program several times in one process.
// Exit status: 0 a good run; 1 the run failed (a script check, a file not written, no window);
// 2 a bad option or value, an unreadable or malformed script.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "desktop/lib/Window.h"

namespace desktop {

class GameBinding;

struct ProgramEnv {
    std::ostream* out = nullptr;  ///< --help, --version, --list-scenes (null: std::cout)
    std::ostream* err = nullptr;  ///< error lines (null: std::cerr)
    /// The folder of the executable: the default asset kit is its "assets" folder.
    std::string programDir;
    /// Makes the game to run (null: the real game, makeFlorimoGame).
    std::function<std::unique_ptr<GameBinding>()> makeGame;
    /// What a run that is not headless plays in: a desktop window, or a web page's canvas.
    WindowKind window = WindowKind::Desktop;
    /// Opens a web page the game asks for (null: the desktop opener program).
    std::function<bool(const std::string& address)> openPage;
};

/// Runs the program with `args` (the words after the program's name).
int runProgram(const std::vector<std::string>& args, const ProgramEnv& env);

/// The folder holding the running executable ("" when it cannot be told).
std::string executableDir(const char* argv0);

}  // namespace desktop
