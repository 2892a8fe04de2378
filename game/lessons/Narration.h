// Narration: the spoken lines, the caption box's state, the idle reminder and the thought
// lines of a narrated lesson.
//
// A lesson keeps one Narration and hands it two things:
//   - a NarrationScript, its constants as constexpr data (the music restarted when a caption
//     closes, how many idle ticks bring the line back, the thought lines);
//   - a NarrationStage, the lesson itself: which line a line number is, whether the reminder
//     is armed when that line closes, and how captions, thoughts and poses look on screen.
// The lesson's own callbacks then forward here (the garden's Vocal_Text calls startLine(),
// its Hide_Label calls hideLabel(), and so on). Narration owns the flags and counters the
// lessons test against (lineNumber, isNarrating, isLabelShown, isThinking, idleTicks), the
// audio calls, and the timers, which it schedules on the lesson's layer under the keys below,
// so they stop with the lesson.
//
// Spoken lines play on the audio engine's music channel: a new line cuts the one before.
#pragma once

#include <span>
#include <string>

namespace engine {
class Node;
}

namespace lessons {

/// One spoken line: what plays, what the caption says and how long it stays up.
struct SpokenLine {
    std::string audio;         ///< played once on the music channel; empty means no line
    std::string captionKey;    ///< dictionary key of the caption text
    bool captionHigh = false;  ///< caption box at the top of the screen rather than the bottom
    float duration = 0;        ///< seconds from the start to the caption closing; 0 keeps it up
    int fontSize = 0;          ///< caption font size from this line on; 0 keeps the current one

    bool empty() const { return audio.empty(); }
};

/// One thought line (k = 1..n in the script's table order).
struct ThoughtLine {
    float duration;  ///< seconds the bubble stays up; also the reminder's interval after it
    int fontSize;    ///< bubble caption font size
};

/// A lesson's narration constants.
struct NarrationScript {
    const char* restMusic;             ///< looped on the music channel when a caption closes
    int reminderTicks;                 ///< idle ticks before the current line comes back
    float reminderInterval;            ///< seconds per idle tick after a caption closes
    const char* thoughtAudioFormat;    ///< printf format with the thought's k
    const char* thoughtCaptionFormat;  ///< printf format with the thought's k
    std::span<const ThoughtLine> thoughts;
};

/// What the lesson decides and shows around its narration. Narration calls these; none of
/// them may call back into Narration's line or thought operations.
class NarrationStage {
  public:
    virtual ~NarrationStage() = default;
    /// The line `lineNumber` stands for now (it may depend on the lesson's progress).
    virtual SpokenLine lineFor(int lineNumber) const = 0;
    /// What the reminder replays for line `lineNumber` (by default the line itself; a lesson
    /// may give a shorter caption time, or nothing for lines that have no reminder).
    virtual SpokenLine repeatFor(int lineNumber) const { return lineFor(lineNumber); }
    /// repeatFor written into `line`: a lesson whose reminder comes round often may fill the
    /// strings `line` already has instead of making new ones.
    virtual void repeatInto(int lineNumber, SpokenLine& line) const {
        line = repeatFor(lineNumber);
    }
    /// Whether closing line `lineNumber` arms the idle reminder.
    virtual bool armsReminder(int lineNumber) const = 0;
    /// Called last when line `lineNumber` closes: the lesson's own follow-up (the next line,
    /// touch back on, ...).
    virtual void afterClose(int /*lineNumber*/) {}

    /// A new line starts: caption emptied and the box closed at once.
    virtual void clearCaption() = 0;
    /// The speaking pose of a new line (not of a repeated one).
    virtual void speakingPose() = 0;
    /// The caption shows the text of `key`, at `fontSize` when it is not 0.
    virtual void setCaption(const std::string& key, int fontSize) = 0;
    /// The caption box opens, high or low.
    virtual void openCaption(bool high) = 0;
    /// The caption box closes (animated) and its text empties.
    virtual void closeCaption() = 0;

    /// A thought starts: the character's pose and expressions while it plays.
    virtual void thinkingPose() = 0;
    /// The bubble opens with the text of `key` at `fontSize`.
    virtual void openThought(const std::string& key, int fontSize) = 0;
    /// A thought ends: the resting pose and expressions come back, the bubble closes.
    virtual void endThought() = 0;
};

class Narration {
  public:
    /// Timer keys on the owner node.
    static constexpr const char* kHideKey = "Hide_Label";
    static constexpr const char* kReminderKey = "Idle_Mode";
    static constexpr const char* kThoughtStopKey = "Thinking_Vocal_Stop";

    /// `owner` carries the timers and `stage` is asked and told; both must outlive this
    /// object (the lesson owns it and is both).
    Narration(const NarrationScript& script, engine::Node& owner, NarrationStage& stage);

    /// Starts line `lineNumber` afresh: effects stop, the caption resets, a pending close and
    /// a pending reminder are cancelled, the speaking pose, then the line itself. A line that
    /// is empty does nothing.
    void startLine();
    /// Plays line `lineNumber` again, keeping the pose (the reminder).
    void repeatLine();
    /// Opens the caption box for the current line; ends a thought in progress.
    void showLabel();
    /// Closes the caption, restarts the music and arms the reminder where the stage says so.
    void hideLabel();
    /// One idle tick; the reminder's last tick replays the line.
    void idleTick();
    /// Stops the reminder and forgets its ticks (the child did the expected thing).
    void stopReminder();
    /// True when a tap on the character may start a thought.
    bool canThink() const { return !isLabelShown && !isNarrating; }
    /// Plays a random thought line in the bubble.
    void startThought();
    /// Ends the thought; the reminder the thought armed keeps ticking.
    void stopThought();

    /// The line the caption shows or last showed (tests and diagnostics).
    const SpokenLine& currentLine() const { return current_; }

    int lineNumber = 0;
    bool isNarrating = false;
    bool isLabelShown = false;
    bool isThinking = false;
    int idleTicks = 0;

  private:
    void speak();
    void armReminder(float interval);

    const NarrationScript& script_;
    engine::Node& owner_;
    NarrationStage& stage_;
    SpokenLine current_;
    SpokenLine repeat_;  // the reminder's line is made here, then changes places with current_
};

}  // namespace lessons
