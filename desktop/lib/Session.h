// One run of the game: the launch, the frames, the script, and when to stop.
//
// The front ends (headless and window) own the loop; each frame they call frame(dt, clock)
// with the frame's dt and the run's clock after it, then show the picture. The session steps
// the director, stamps the trace, plays the script and decides when the run is over:
// - when --seconds is given, once the clock reaches it;
// - otherwise, with a script, once the script is done;
// - always when the game ends (the last scene popped), a script check fails or stop() is
//   called (the window closed, an interrupt).
// The clock is the sum of the frames' dt since launch. It keeps going while the application
// is in the background (the director's own game time stops then), so a script can wait in
// the background.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/lib/ScriptPlayer.h"

namespace desktop {

class GameBinding;
class Screen;
class Trace;
struct LaunchPlan;

class Session final : public ScriptTarget {
  public:
    struct Config {
        std::optional<double> seconds;      ///< stop at this clock
        std::vector<ScriptCommand> script;  ///< empty: no script
        bool hasScript = false;
    };

    /// `game`, `screen` and `trace` (null: no trace) must outlive the session.
    Session(Config config, GameBinding& game, Screen& screen, Trace* trace);

    /// Attaches the screen to the director, runs the launch and what the script does at 0.
    void launch(const LaunchPlan& plan);
    /// One frame: the director steps by dt, the clock becomes `clockAfter`, then the script
    /// does what is due.
    void frame(float dt, double clockAfter);
    /// True once the run should end (see above).
    bool finished() const;
    /// Asks the run to end after this frame.
    void stop() { stopped_ = true; }
    double clock() const { return clock_; }
    /// The script's failure ("script:LINE: reason"), empty when none.
    std::string failure() const;
    bool inBackground() const { return background_; }
    /// The script line run last (0 before the first or without a script).
    int scriptLine() const { return script_ ? script_->lastLine() : 0; }

    // ---- ScriptTarget: what scripts and the window's input reach -----------------------
    void touch(engine::TouchPhase phase, engine::Vec2 point) override;
    void backKey() override;
    /// Only a change of state reaches the game: a second background in a row does nothing.
    void enterBackground() override;
    void enterForeground() override;
    bool saveScreenshot(const std::string& file, std::string& error) override;
    std::string runningLayerClass() override;

  private:
    void setTime(double clock);

    Config config_;
    GameBinding& game_;
    Screen& screen_;
    Trace* trace_;
    std::unique_ptr<ScriptPlayer> script_;
    double clock_ = 0;
    bool background_ = false;
    bool stopped_ = false;
};

}  // namespace desktop
