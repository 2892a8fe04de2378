/*
 * Turns script text into a list of commands, or into one error that names the line. parseScript
 * takes the text line by line, refuses control bytes, and splits the rest into words; parseLine
 * looks the first word up in kCommands and converts the others as the table says. touchOrderError
 * then checks the command against a finger state that parseScript carries from line to line. The
 * first error ends the parse and empties the command list, so a partly read script is not handed
 * back.
 */
#include "desktop/lib/Script.h"

#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/NumberText.h"

namespace desktop {
namespace {

/// What a command takes after its name.
enum class Args { None, Seconds, Point, Drag, Word, Key };

struct CommandSpec {
    std::string_view name;
    ScriptOp op;
    Args args;
    std::string_view usage;
};

// One row per command: `args` decides both how many words must follow and how parseLine converts
// them, and `usage` is quoted when that count is wrong. A new row using an existing Args kind
// needs no change in parseLine, but a touch command also needs its case in touchOrderError.
constexpr CommandSpec kCommands[] = {
    {"wait", ScriptOp::Wait, Args::Seconds, "wait S"},
    {"tap", ScriptOp::Tap, Args::Point, "tap X Y"},
    {"down", ScriptOp::Down, Args::Point, "down X Y"},
    {"move", ScriptOp::Move, Args::Point, "move X Y"},
    {"up", ScriptOp::Up, Args::Point, "up X Y"},
    {"drag", ScriptOp::Drag, Args::Drag, "drag X1 Y1 X2 Y2 S"},
    {"key", ScriptOp::KeyBack, Args::Key, "key back"},
    {"background", ScriptOp::Background, Args::None, "background"},
    {"foreground", ScriptOp::Foreground, Args::None, "foreground"},
    {"screenshot", ScriptOp::Screenshot, Args::Word, "screenshot FILE"},
    {"expect-scene", ScriptOp::ExpectScene, Args::Word, "expect-scene NAME"},
};

size_t argCount(Args a) {
    switch (a) {
        case Args::None:
            return 0;
        case Args::Seconds:
        case Args::Word:
        case Args::Key:
            return 1;
        case Args::Point:
            return 2;
        case Args::Drag:
            return 5;
    }
    return 0;
}

// The CR counts as a blank, so a line ending in CRLF leaves no stray CR on its last word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

/// The words of one line, comments dropped.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // A '#' starts a comment only where a word would begin: "tap 1 2 # note" gives three
        // words, while "shot#1.png" stays whole.
        if (i >= line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

/// Reads one line; the reason it is refused goes to `error`.
std::optional<ScriptCommand> parseLine(const std::vector<std::string_view>& w, std::string& error) {
    const CommandSpec* spec = nullptr;
    for (const auto& c : kCommands)
        if (c.name == w[0]) spec = &c;
    if (!spec) {
        error = "unknown command \"" + std::string(w[0]) + "\"";
        return std::nullopt;
    }
    // This check must come before the conversions below, which index `w` without looking at its
    // size. "drag 1 2 3 4 0.5" has six words, and 6 - 1 matches the five that Args::Drag takes.
    // The subtraction relies on `w` not being empty; parseScript skips lines without words.
    if (w.size() - 1 != argCount(spec->args)) {
        error = "expected \"" + std::string(spec->usage) + "\"";
        return std::nullopt;
    }

    // Times have no upper limit; coordinates must lie on the design surface.
    constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    // Gives the value when it lies in 0..max, both ends included; otherwise sets `error` and gives
    // nothing. An infinite `max` also selects the wording, so a negative time is called negative
    // instead of being measured against a range without an end.
    auto number = [&](std::string_view text, std::string_view what, double max) {
        auto v = engine::parseReal(text);
        if (!v) {
            error = std::string(what) + " \"" + std::string(text) + "\" is not a number";
        } else if (*v < 0 && max == kNoLimit) {
            error = std::string(what) + " " + std::string(text) + " is negative";
            v.reset();
        } else if (*v < 0 || *v > max) {
            error = std::string(what) + " " + std::string(text) + " is outside 0.." +
                    engine::formatReal(max);
            v.reset();
        }
        return v;
    };
    const engine::Size design = engine::Director::kDesignSize;
    // Reads two words starting at `at`. y is tried only once x is good, so the error about x is
    // not overwritten, and `out` changes only when both are good.
    auto point = [&](size_t at, engine::Vec2& out) {
        auto x = number(w[at], "x", design.width);
        auto y = x ? number(w[at + 1], "y", design.height) : std::nullopt;
        if (y) out = {static_cast<float>(*x), static_cast<float>(*y)};
        return y.has_value();
    };

    ScriptCommand cmd;
    cmd.op = spec->op;
    switch (spec->args) {
        case Args::None:
            break;
        case Args::Seconds: {
            auto s = number(w[1], "time", kNoLimit);
            if (!s) return std::nullopt;
            cmd.seconds = *s;
            break;
        }
        case Args::Point:
            if (!point(1, cmd.from)) return std::nullopt;
            break;
        case Args::Drag: {
            // The start point uses words 1 and 2, the end point words 3 and 4, and the time word
            // 5.
            if (!point(1, cmd.from) || !point(3, cmd.to)) return std::nullopt;
            auto s = number(w[5], "time", kNoLimit);
            if (!s) return std::nullopt;
            cmd.seconds = *s;
            break;
        }
        case Args::Word:
            cmd.text = std::string(w[1]);
            break;
        // The table has already set the op to KeyBack, so the word is only checked and not stored.
        case Args::Key:
            if (w[1] != "back") {
                error = "unknown key \"" + std::string(w[1]) + "\" (the only key is back)";
                return std::nullopt;
            }
            break;
    }
    return cmd;
}

/// One finger at a time: a touch command must fit what the finger is doing.
const char* touchOrderError(ScriptOp op, bool& fingerDown) {
    switch (op) {
        case ScriptOp::Down:
            if (fingerDown) return "down while the finger is already down (up first)";
            fingerDown = true;
            return nullptr;
        case ScriptOp::Move:
            return fingerDown ? nullptr : "move with no finger down (down first)";
        case ScriptOp::Up:
            if (!fingerDown) return "up with no finger down";
            fingerDown = false;
            return nullptr;
        case ScriptOp::Tap:
        case ScriptOp::Drag:
            return fingerDown ? "the finger is already down (up first)" : nullptr;
        default:
            return nullptr;
    }
}

/// The first byte of `line` no script has a use for (a control byte other than the tab and
/// the CR of a CRLF line end, or DEL), as \xHH; empty when there is none. Such a byte would
/// otherwise reach the message raw (a NUL cuts it, an escape sequence drives the terminal) or
/// cut a file name short.
std::string controlByteIn(std::string_view line) {
    for (char ch : line) {
        // Where char is signed, the bytes of UTF-8 text beyond ASCII would be negative and pass
        // for control bytes; as unsigned values they are 0x80 or more and are let through.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            return engine::formatString("\\x%02X", c);
    }
    return {};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ParsedScript parseScript(std::string_view text) {
    ParsedScript out;
    bool fingerDown = false;
    int lineNo = 0;
    // Editors that save UTF-8 with a byte-order mark put one before the first line.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // The lineNo test lets an empty script through for one pass, which yields no commands and no
    // error. A newline at the very end leaves `text` empty, so no further line is counted after
    // it.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);

        if (std::string byte = controlByteIn(line); !byte.empty()) {
            out.commands.clear();
            out.error = "script:" + std::to_string(lineNo) + ": the control byte " + byte +
                        " has no place in a script";
            return out;
        }
        const auto w = words(line);
        // Blank and comment lines were counted above, so the numbers in errors match those an
        // editor shows.
        if (w.empty()) continue;
        std::string error;
        auto cmd = parseLine(w, error);
        if (cmd) {
            if (const char* why = touchOrderError(cmd->op, fingerDown)) error = why;
        }
        // parseLine sets `error` whenever it gives no command, so past this test `cmd` holds a
        // value and can be dereferenced.
        if (!error.empty()) {
            out.commands.clear();
            out.error = "script:" + std::to_string(lineNo) + ": " + error;
            return out;
        }
        cmd->line = lineNo;
        out.commands.push_back(std::move(*cmd));
    }
    return out;
}

}  // namespace desktop
