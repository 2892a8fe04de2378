// The command line of the desktop program.
//
//   auto parsed = desktop::parseOptions({"--headless", "--seconds", "3"});
//   if (!parsed.ok()) { print parsed.error; exit 2; }
//
// Every option is optional. Values follow the option as the next word or after '='
// ("--seed 7" and "--seed=7" are the same). A bad option or value gives one line of error
// text naming it; the program prints it and exits with status 2. Values are checked here as
// far as they can be without touching the disk or the game (numbers, global assignments);
// files and scene names are checked when the run is set up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/lib/GlobalAssignment.h"
#include "desktop/lib/WindowFit.h"

namespace desktop {

struct Options {
    std::string assets{};  ///< asset folder; empty: the kit next to the program
    std::string data{};    ///< writable folder; empty: the engine's default
    std::optional<uint64_t> seed{};
    std::string scene{};                      ///< first scene's class; empty: the game's own
    std::vector<GlobalAssignment> globals{};  ///< in the order given (a later one wins)
    bool listScenes = false;
    bool headless = false;
    std::optional<Fit> fit{};  ///< how the picture fills the window; none: the stored choice
    int fps = 60;              ///< headless frames are 1/fps s long
    bool fixedStep = false;    ///< a window's frames are 1/fps s long too
    std::optional<double> seconds{};
    std::string script{};
    long monkey = 0;  ///< random input events (Monkey.h); 0: none
    std::string screenshot{};
    std::string trace{};
    bool help = false;
    bool version = false;
    bool operator==(const Options&) const = default;
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< empty when the command line is good
    bool ok() const { return error.empty(); }
};

/// Parses the words after the program's name.
ParsedOptions parseOptions(std::span<const std::string> args);

/// The text --help prints.
std::string usageText();

/// The text --version prints (without a trailing newline).
std::string versionText();

}  // namespace desktop
