/*
 * Plays a script against a ScriptTarget from a clock the caller passes in. The constructor turns
 * waits and drags into a due time per command. Each advance() call then finishes or moves the drag
 * under way and runs commands in order until one is not yet due. A drag holds back what follows
 * it, and the first failure stops the player for good. The clock passed to advance() must not go
 * backwards.
 */
#include "desktop/lib/ScriptPlayer.h"

#include <algorithm>

namespace desktop {
namespace {

// Script times are sums of decimal numbers and the clock is a count of frames: a command due
// at 0.1 s must run at the frame that reaches 0.1 s even when the two round differently.
constexpr double kSlack = 1e-9;

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTarget& target)
    : commands_(std::move(commands)), target_(target) {
    double t = 0;
    for (const auto& cmd : commands_) {
        // The due time is stored before the command's own length is added. For "wait 0.5", "drag"
        // over 1 s and "tap", due_ holds 0, 0.5 and 1.5, and end_ becomes 1.5.
        due_.push_back(t);
        if (cmd.op == ScriptOp::Wait || cmd.op == ScriptOp::Drag) t += cmd.seconds;
    }
    end_ = t;
}

bool ScriptPlayer::advance(double now) {
    if (failed()) return false;
    while (true) {
        if (drag_) {
            if (now + kSlack < dragStart_ + drag_->seconds) {
                moveDrag(now);
                return true;
            }
            // The last move lands exactly on the end point, even when a long frame jumps past the
            // end of the drag. The loop then goes on, so commands due by now still run in this
            // call.
            target_.touch(engine::TouchPhase::Moved, drag_->to);
            target_.touch(engine::TouchPhase::Ended, drag_->to);
            drag_ = nullptr;
        }
        if (next_ >= commands_.size() || due_[next_] > now + kSlack) return true;
        const size_t i = next_++;
        if (!run(commands_[i])) return false;
        // Counting from the due time, not from now, keeps a late frame from pushing the drag's end
        // past the next command's due time. A drag of 0 seconds does not return here: the loop
        // comes round and ends it at once.
        if (drag_) {
            // The finger went down now; it first moves at the next frame.
            dragStart_ = due_[i];
            if (now + kSlack < dragStart_ + drag_->seconds) return true;
        }
    }
}

void ScriptPlayer::moveDrag(double now) {
    const double t = drag_->seconds > 0 ? (now - dragStart_) / drag_->seconds : 1.0;
    // now may lie up to kSlack before the start, which would give a slightly negative fraction.
    const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    target_.touch(engine::TouchPhase::Moved, drag_->from.lerp(drag_->to, f));
}

bool ScriptPlayer::run(const ScriptCommand& cmd) {
    using engine::TouchPhase;
    // Set before the command acts, so that lastLine() names it even if the target crashes inside
    // the call.
    lastLine_ = cmd.line;
    switch (cmd.op) {
        case ScriptOp::Wait:
            break;
        case ScriptOp::Tap:
            target_.touch(TouchPhase::Began, cmd.from);
            target_.touch(TouchPhase::Ended, cmd.from);
            break;
        case ScriptOp::Down:
            target_.touch(TouchPhase::Began, cmd.from);
            break;
        case ScriptOp::Move:
            target_.touch(TouchPhase::Moved, cmd.from);
            break;
        case ScriptOp::Up:
            target_.touch(TouchPhase::Ended, cmd.from);
            break;
        case ScriptOp::Drag:
            target_.touch(TouchPhase::Began, cmd.from);
            // Points into commands_, which must not change while a drag is under way.
            drag_ = &cmd;
            break;
        case ScriptOp::KeyBack:
            target_.backKey();
            break;
        case ScriptOp::Background:
            target_.enterBackground();
            break;
        case ScriptOp::Foreground:
            target_.enterForeground();
            break;
        case ScriptOp::Screenshot: {
            std::string error;
            if (!target_.saveScreenshot(cmd.text, error)) {
                failure_ = "script:" + std::to_string(cmd.line) + ": screenshot " + cmd.text +
                           " not written: " + error;
                return false;
            }
            break;
        }
        case ScriptOp::ExpectScene: {
            const std::string running = target_.runningLayerClass();
            if (running != cmd.text) {
                failure_ = "script:" + std::to_string(cmd.line) + ": expected scene " + cmd.text +
                           ", but " + (running.empty() ? "no scene" : running) + " is running";
                return false;
            }
            break;
        }
    }
    return true;
}

bool ScriptPlayer::isDone(double now) const {
    // end_ matters for a trailing wait: its command has run at once, but its time must still pass.
    return !drag_ && next_ >= commands_.size() && now + kSlack >= end_;
}

}  // namespace desktop
