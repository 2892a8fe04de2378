// The monkey: seeded random input, as a child hammering the screen would give it.
//
//   florimo --headless --monkey 1000000 --seed 7 [--scene NAME]
//
// monkeyScript() turns a seed and a number of events into script commands (Script.h) that the
// run plays like any script: taps, drags, long presses, the back key, trips to the background
// and back, and pauses, at points all over the design surface. One event may be several
// commands (a long press is down, wait, up); every command carries its event's number (1 up)
// as its line, so a failure names the event, and the same seed and count replay it exactly.
// The monkey has a generator of its own (xorshift), so the game's generator, seeded by --seed
// as in any run, draws exactly what it would draw under the same input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/lib/Script.h"

namespace desktop {

/// At most this many events in one run: the events are made before the run starts, a few
/// hundred bytes each (a run of 10^6 peaks at 350 MB and takes 16 minutes in the debug build).
constexpr long kMaxMonkeyEvents = 10'000'000;

/// The events for `seed`: the same seed and count give the same commands.
std::vector<ScriptCommand> monkeyScript(uint64_t seed, long events);

class GameBinding;
class Session;

/// After the events, the way back a child has from wherever the monkey left the game: wait
/// out popups and transitions, press the back key, tap game.recoveryTaps() (a few rounds),
/// then wait up to kMonkeyAnswerBound seconds of game time. True once the director's running
/// scene changed (or the game ended); false when the scene stopped answering.
constexpr double kMonkeyAnswerBound = 10;
bool monkeyRecovers(Session& session, const GameBinding& game, int fps);

/// While it lives, a crash (a fatal signal, a sanitizer's report) also prints, on stderr,
/// the event it happened in and the command line that replays the run up to it:
///   florimo: the monkey failed at event 1234 (seed 7): replay with --headless --monkey 1234 --seed
///   7
class MonkeyWatch {
  public:
    /// `replayOptions` are the other options that shaped the run ("--scene X").
    MonkeyWatch(const Session& session, uint64_t seed, std::string replayOptions);
    ~MonkeyWatch();
    MonkeyWatch(const MonkeyWatch&) = delete;
    MonkeyWatch& operator=(const MonkeyWatch&) = delete;

    /// The same line (without "florimo: "), for a failure found without a crash.
    std::string failureLine(const std::string& what) const;
    /// The line for a scene that did not answer the recovery (monkeyRecovers), without
    /// "florimo: ":
    ///   the monkey's scene stopped answering after event N (seed S): replay with ...
    std::string stuckLine() const;
    /// The event running now (0 before the first).
    int event() const;

  private:
    std::string replayText(const std::string& event) const;

    const Session& session_;
    uint64_t seed_;
    std::string replay_;
};

}  // namespace desktop
