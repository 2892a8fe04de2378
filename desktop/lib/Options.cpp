/*
 * Turns the command line's words into an Options value and writes the help text, both from one
 * table. parseOptions looks each word up there, then either sets a switch's flag or passes the
 * value to the row's handler, which checks and stores it. The first problem ends the parse with a
 * message in `error`, while options handled before it stay set in the result. usageText walks the
 * same rows, so a new row is parsed and documented together.
 */
#include "desktop/lib/Options.h"

#include "desktop/lib/Monkey.h"
#include "engine/data/NumberText.h"

#ifndef FLORIMO_VERSION
#define FLORIMO_VERSION "0"
#endif

namespace desktop {
namespace {

// The message in setFps spells this limit out as text, so the two must change together.
constexpr int kMaxFps = 1000;

// Each handler stores its value and returns the reason it is refused (empty when fine).
using Handler = std::string (*)(Options&, std::string_view value);

// Shared by the plain text options. Refusing an empty value makes "--data=" an error instead of
// leaving the field looking as if it had never been given.
std::string setText(std::string& field, std::string_view value) {
    if (value.empty()) return "needs a non-empty value";
    field = std::string(value);
    return {};
}

std::string setSeed(Options& o, std::string_view v) {
    auto n = engine::parseInteger(v);
    // Seeds above 2^63 are not needed; a negative one is almost certainly a typo.
    if (!n || *n < 0) return "needs a whole number of 0 or more";
    o.seed = static_cast<uint64_t>(*n);
    return {};
}

std::string setFps(Options& o, std::string_view v) {
    auto n = engine::parseInteger(v);
    // The range test comes before the cast to int, and its lower bound keeps zero out of a rate
    // that frame times are divided by.
    if (!n || *n < 1 || *n > kMaxFps) return "needs a whole number from 1 to 1000";
    o.fps = static_cast<int>(*n);
    return {};
}

std::string setSeconds(Options& o, std::string_view v) {
    auto s = engine::parseReal(v);
    if (!s || *s < 0) return "needs a number of seconds, 0 or more";
    o.seconds = *s;
    return {};
}

std::string setMonkey(Options& o, std::string_view v) {
    auto n = engine::parseInteger(v);
    // The upper bound comes from Monkey.h, but the message repeats it in digits, so a new limit
    // means editing both.
    if (!n || *n < 1 || *n > kMaxMonkeyEvents) return "needs a whole number from 1 to 10000000";
    o.monkey = static_cast<long>(*n);
    return {};
}

std::string setFit(Options& o, std::string_view v) {
    // The field is written before the test, so a refused word leaves it empty; parseOptions then
    // stops with the error.
    o.fit = parseFit(v);
    if (!o.fit) return "needs stretch or letterbox";
    return {};
}

// Assignments are added in command-line order and repeats are kept. The reason comes from
// parseGlobalAssignment and already starts with "--global", which parseOptions relies on when it
// builds the message.
std::string addGlobal(Options& o, std::string_view v) {
    std::string error;
    auto a = parseGlobalAssignment(v, error);
    if (!a) return error;
    o.globals.push_back(std::move(*a));
    return {};
}

// A row has either a handler or a flag, with the other null. parseOptions decides by valueName
// alone, so a row that names a value must have a handler and a row without one must have a flag.
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;  ///< empty: a switch that takes no value
    Handler handler;             ///< for options with a value
    bool Options::*flag;         ///< for switches
    std::string_view help;
};

// The row order is the order in the help. Lambdas here must capture nothing, since they convert to
// plain function pointers. A help text that runs over a line carries its own 22 spaces, to match
// the column usageText uses.
constexpr OptionSpec kOptions[] = {
    {"--assets", "DIR", [](Options& o, std::string_view v) { return setText(o.assets, v); },
     nullptr, "asset folder (default: the kit next to the program, <program dir>/assets)"},
    {"--data", "DIR", [](Options& o, std::string_view v) { return setText(o.data, v); }, nullptr,
     "writable folder for stored settings and screenshots\n"
     "                      (default: $XDG_DATA_HOME/florimo, else ~/.local/share/florimo)"},
    {"--seed", "N", setSeed, nullptr,
     "seed of the random generator (default: 1 headless, from the clock in a window)"},
    {"--scene", "NAME", [](Options& o, std::string_view v) { return setText(o.scene, v); }, nullptr,
     "start in scene class NAME after the launch sequence instead of the splash"},
    {"--global", "NAME=VALUE", addGlobal, nullptr,
     "set one of the game's global variables before the first scene (repeatable)"},
    {"--list-scenes", "", nullptr, &Options::listScenes,
     "print the scene names --scene accepts, one per line"},
    {"--headless", "", nullptr, &Options::headless,
     "no window, no audio device: software rendering, silent audio, fixed frames"},
    {"--fit", "stretch|letterbox", setFit, nullptr,
     "how the picture fills the window: all of it (stretch, the default) or the largest\n"
     "                      4:3 area with bars (letterbox); kept for the next runs"},
    {"--fps", "N", setFps, nullptr, "headless frames are 1/N s of game time (default 60)"},
    {"--fixed-step", "", nullptr, &Options::fixedStep,
     "in a window too, each frame is 1/fps s of game time (a headless run's frames)"},
    {"--seconds", "S", setSeconds, nullptr, "stop after S seconds of game time"},
    {"--script", "FILE", [](Options& o, std::string_view v) { return setText(o.script, v); },
     nullptr, "drive input from a script (see the README)"},
    {"--monkey", "N", setMonkey, nullptr,
     "drive the game with N seeded random events (taps, drags, long presses, the back\n"
     "                      key, the background); --seed picks them, a failure names its event"},
    {"--screenshot", "FILE",
     [](Options& o, std::string_view v) { return setText(o.screenshot, v); }, nullptr,
     "write a PNG of the last frame at exit"},
    {"--trace", "FILE", [](Options& o, std::string_view v) { return setText(o.trace, v); }, nullptr,
     "write the trace of the run (scenes, sounds, host calls, stored settings, log)"},
    {"--help", "", nullptr, &Options::help, "print this help"},
    {"--version", "", nullptr, &Options::version, "print the version"},
};

// Names match in full only; a shortened option such as "--head" is not found.
const OptionSpec* findOption(std::string_view name) {
    for (const auto& spec : kOptions)
        if (spec.name == name) return &spec;
    return nullptr;
}

}  // namespace

ParsedOptions parseOptions(std::span<const std::string> args) {
    ParsedOptions out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view word = args[i];
        std::string_view name = word;
        std::optional<std::string_view> inlineValue;
        // Only words starting with "--" are split, and at the first '=': "--global=A=1" gives the
        // name "--global" and the value "A=1". Any other word is looked up whole.
        if (const size_t eq = word.find('='); word.starts_with("--") && eq != word.npos) {
            name = word.substr(0, eq);
            inlineValue = word.substr(eq + 1);
        }
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            // The whole word is quoted, including any "=value" part, so the message shows what was
            // typed.
            out.error = word.starts_with("-") ? "unknown option " + std::string(word)
                                              : "unexpected argument " + std::string(word);
            return out;
        }
        if (spec->valueName.empty()) {
            // This tests whether an '=' was present, not whether text followed it, so
            // "--headless=" is refused as well.
            if (inlineValue) {
                out.error = std::string(name) + " takes no value";
                return out;
            }
            out.options.*(spec->flag) = true;
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, so "--seconds -1" reaches the
            // handler, which refuses it by range. Advancing i keeps the value from being read as
            // an option on the next pass.
            value = args[++i];
        } else {
            out.error = std::string(name) + " needs a value (" + std::string(spec->valueName) + ")";
            return out;
        }
        // An empty reason means the value was stored. For "--fps 0" the handler's reason becomes
        // "--fps 0: needs a whole number from 1 to 1000".
        if (std::string why = spec->handler(out.options, value); !why.empty()) {
            // Global assignments name themselves in full; the others name the option.
            out.error = why.starts_with("--")
                            ? why
                            : std::string(name) + " " + std::string(value) + ": " + why;
            return out;
        }
    }
    return out;
}

std::string usageText() {
    std::string text =
        "usage: florimo [options]\n"
        "Florimo, a game about the seasons and nature. In a window by default; the mouse is\n"
        "the finger, Esc or Backspace the back key (Esc first leaves full screen), F11 full\n"
        "screen, F12 a screenshot, F1 the frame-time overlay, F2 the physics debug view.\n\n"
        "options:\n";
    for (const auto& spec : kOptions) {
        std::string left = "  " + std::string(spec.name);
        if (!spec.valueName.empty()) left += " " + std::string(spec.valueName);
        // Help starts in column 22. "  --global NAME=VALUE" is 21 characters and is padded by one
        // space; "  --fit stretch|letterbox" is 25, so its help moves to an indented line below.
        // Testing for less than 22 leaves at least one space between the two.
        if (left.size() < 22) {
            left.resize(22, ' ');
        } else {
            left += "\n" + std::string(22, ' ');
        }
        text += left + std::string(spec.help) + "\n";
    }
    text +=
        "\nExit status: 0 done, 1 the run failed (a script check, a file not written),\n"
        "2 a bad option, value or script line.\n";
    return text;
}

std::string versionText() {
    // The two literals are joined at compile time, so a build that defines FLORIMO_VERSION must
    // define it as a quoted string.
    return "florimo " FLORIMO_VERSION;
}

}  // namespace desktop
