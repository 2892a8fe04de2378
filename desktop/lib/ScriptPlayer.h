// Plays a parsed script against the running game, frame by frame.
//
//   ScriptPlayer player(parsed.commands, target);
//   player.advance(0);                        // what is due at the start
//   for each frame: step the director; clock += dt; if (!player.advance(clock)) fail;
//
// The script's times are laid out in advance: each command is due when the waits and drags
// before it are over. advance(now) runs every command due at `now` in order, and during a
// drag moves the finger once to where the line has got to (so a drag makes one move per
// frame, and at least one). Input goes in between frames, as from a real platform.
// A failed check or screenshot stops the script; failure() then says why, as
// "script:LINE: reason".
#pragma once

#include <string>
#include <vector>

#include "desktop/lib/Script.h"
#include "engine/input/Event.h"

namespace desktop {

/// What a script acts on: the program's input, lifecycle and screen.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    /// The finger (always one, touch id 0) at a design-space point.
    virtual void touch(engine::TouchPhase phase, engine::Vec2 point) = 0;
    /// The back key, pressed and released.
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// Writes a PNG of the frame on screen; false with the reason in `error`.
    virtual bool saveScreenshot(const std::string& file, std::string& error) = 0;
    /// The class of the running scene's layer ("" when nothing runs).
    virtual std::string runningLayerClass() = 0;
};

class ScriptPlayer {
  public:
    /// `target` must outlive the player.
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTarget& target);

    /// Does what is due at `now` (seconds since the run started). False once a command has
    /// failed; nothing more is done after that.
    bool advance(double now);
    /// True when every command has run and the last wait or drag is over at `now`.
    bool isDone(double now) const;
    /// When the last command is over.
    double duration() const { return end_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    /// The line of the command run last (0 before the first): what a crash was doing.
    int lastLine() const { return lastLine_; }

  private:
    /// Runs one command that is due; false when it failed.
    bool run(const ScriptCommand& cmd);
    void moveDrag(double now);

    std::vector<ScriptCommand> commands_;
    std::vector<double> due_;  ///< when each command runs
    double end_ = 0;
    ScriptTarget& target_;
    size_t next_ = 0;
    const ScriptCommand* drag_ = nullptr;  ///< the drag under way
    double dragStart_ = 0;
    int lastLine_ = 0;
    std::string failure_;
};

}  // namespace desktop
