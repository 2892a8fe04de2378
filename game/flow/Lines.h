// Saying a line: one call, now or after a delay, each line on a timer of its own.
//
// The scene gives the call that starts a line at once (a narrated lesson sets its lineNumber
// and runs Vocal_Text; a scene without captions plays a sound); Lines adds the timing.
//
//   flow::Lines lines{*this, [this](int n) { narration.lineNumber = n; Vocal_Text(); }};
//   lines.say(6);                               // now
//   lines.say(3, flow::after(0.1f));            // in 0.1 s (0: on the next frame)
//   lines.say(8, flow::after(14.5f), [this] { return completion.finished(); });  // unless
//   lines.cancel(9);                            // a pending line 9 never comes
//   lines.sayOnce(10);                          // the first time only
//
// Each pending line is a timer on the owner under timerKey(n) ("Vocal_Text_8"), so a later
// line can be cancelled without touching an earlier one, and the timers stop with the scene.
// Asking again for a line that is pending keeps its countdown (the engine's rule for a key
// already scheduled).
#pragma once

#include <functional>
#include <set>
#include <string>

namespace engine {
class Node;
}

namespace flow {

/// A delay before a line: after(0) is the next frame, not now.
struct After {
    float seconds;
};
constexpr After after(float seconds) {
    return {seconds};
}

class Lines {
  public:
    /// The timer key of line n, with n: "Vocal_Text_8".
    static constexpr const char* kKeyFormat = "Vocal_Text_%d";
    /// The timer key of line `n`.
    static std::string timerKey(int n);

    using Speak = std::function<void(int line)>;
    /// `owner` carries the timers and must outlive this object (the scene owns both).
    Lines(engine::Node& owner, Speak speak);

    /// Line `n`, now.
    void say(int n);
    /// Line `n` after the delay, unless `skip` (when given) holds by then.
    void say(int n, After delay, std::function<bool()> skip = nullptr);
    /// Line `n` now, the first time this is asked for `n`; true when it spoke.
    bool sayOnce(int n);
    /// A pending line `n` does not come.
    void cancel(int n);
    bool pending(int n) const;

  private:
    engine::Node& owner_;
    Speak speak_;
    std::set<int> said_;
};

}  // namespace flow
