// Input scripts: what a headless (or windowed) run does, and when.
//
// Plain text, one command per line; '#' at the start of a line or after a blank starts a
// comment. Coordinates are design-space points (0..1024 x 0..768, origin bottom-left); times
// are seconds of game time, 0 or more.
//
//   wait S                    let S seconds pass
//   tap X Y                   a finger down and up at once
//   down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 S        down at the first point, a move every frame for S seconds
//                             along the straight line, up at the second point
//   key back                  the back key (pressed and released)
//   background | foreground   the application leaves or comes back to the foreground
//   screenshot FILE           a PNG of the frame on screen
//   expect-scene NAME         the run fails unless the running layer's class is NAME
//
// The whole script is read before the run starts: a line that does not parse, or a touch that
// makes no sense where it stands (a move with no finger down, a second finger), stops the run
// with "script:LINE: reason".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace desktop {

enum class ScriptOp {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    KeyBack,
    Background,
    Foreground,
    Screenshot,
    ExpectScene,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;        ///< 1-based line in the script
    engine::Vec2 from;   ///< the point of tap/down/move/up, the start of a drag
    engine::Vec2 to;     ///< the end of a drag
    double seconds = 0;  ///< wait, drag
    std::string text;    ///< screenshot file, expected scene name
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  ///< "script:LINE: reason"; empty when the script is good
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(std::string_view text);

}  // namespace desktop
