#include "desktop/lib/Monkey.h"

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>

#include "desktop/lib/GameBinding.h"
#include "desktop/lib/Session.h"
#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/scene/Scene.h"

// Present in sanitizer builds only: called when a sanitizer has reported an error and is about
// to end the process.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace desktop {
namespace {

/// xorshift64*: small, fast and the same everywhere.
class MonkeyRandom {
  public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    /// In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    /// A time in whole frames of 1/60 s, so runs at other rates still land on frames.
    double frames(int lo, int hi) {
        return static_cast<double>(lo + static_cast<int>(next() % uint64_t(hi - lo + 1))) / 60.0;
    }

  private:
    uint64_t state_;
};

enum class Event { Tap, Drag, LongPress, Wait, Back, Background };

/// How often each event comes, out of 100: mostly taps, as a child gives them.
struct Weight {
    Event event;
    int percent;
};
constexpr Weight kWeights[] = {
    {Event::Tap, 50},  {Event::Drag, 18}, {Event::LongPress, 8},
    {Event::Wait, 17}, {Event::Back, 4},  {Event::Background, 3},
};

Event pick(MonkeyRandom& random) {
    int roll = static_cast<int>(random.next() % 100);
    for (const Weight& w : kWeights) {
        if (roll < w.percent) return w.event;
        roll -= w.percent;
    }
    return Event::Tap;
}

}  // namespace

std::vector<ScriptCommand> monkeyScript(uint64_t seed, long events) {
    MonkeyRandom random(seed);
    const engine::Size design = engine::Director::kDesignSize;
    auto point = [&] {
        return engine::Vec2(static_cast<float>(random.between(0, design.width)),
                            static_cast<float>(random.between(0, design.height)));
    };
    std::vector<ScriptCommand> out;
    out.reserve(static_cast<size_t>(events) * 5 / 2);  // 2.2 commands an event on average
    for (long n = 1; n <= events; ++n) {
        const int line = static_cast<int>(n);
        auto add = [&](ScriptOp op) -> ScriptCommand& {
            ScriptCommand& c = out.emplace_back();
            c.op = op;
            c.line = line;
            return c;
        };
        auto wait = [&](double seconds) { add(ScriptOp::Wait).seconds = seconds; };
        switch (pick(random)) {
            case Event::Tap:
                add(ScriptOp::Tap).from = point();
                break;
            case Event::Drag: {
                ScriptCommand& drag = add(ScriptOp::Drag);
                drag.from = point();
                drag.to = point();
                drag.seconds = random.frames(2, 30);
                break;
            }
            case Event::LongPress: {
                const engine::Vec2 at = point();
                add(ScriptOp::Down).from = at;
                wait(random.frames(30, 72));
                add(ScriptOp::Up).from = at;
                break;
            }
            case Event::Wait:
                wait(random.frames(6, 60));
                break;
            case Event::Back:
                add(ScriptOp::KeyBack);
                break;
            case Event::Background:
                add(ScriptOp::Background);
                wait(random.frames(1, 30));
                add(ScriptOp::Foreground);
                break;
        }
        // A child's taps come a few frames apart at the quickest.
        wait(random.frames(1, 6));
    }
    return out;
}

namespace {

const MonkeyWatch* g_watch = nullptr;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The line is made ready in advance: a crashed process may only write.
char g_before[160];  // "...failed at event "
char g_middle[160];  // " (seed S): replay with --headless --monkey "
char g_after[512];   // " --seed S OPTIONS\n"

void writeText(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void writeNumber(long n) {
    char digits[24];
    int i = 0;
    do {
        digits[i++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && i < 23);
    char out[24];
    for (int k = 0; k < i; ++k)
        out[k] = digits[i - 1 - k];
    out[i] = 0;
    writeText(out);
}

void reportCrash() {
    const MonkeyWatch* watch = g_watch;
    if (!watch) return;
    g_watch = nullptr;  // once
    const long event = watch->event();
    writeText(g_before);
    writeNumber(event);
    writeText(g_middle);
    writeNumber(event);
    writeText(g_after);
}

extern "C" void onFatalSignal(int signal) {
    reportCrash();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void copyInto(char* to, size_t size, const std::string& text) {
    std::strncpy(to, text.c_str(), size - 1);
    to[size - 1] = 0;
}

}  // namespace

MonkeyWatch::MonkeyWatch(const Session& session, uint64_t seed, std::string replayOptions)
    : session_(session), seed_(seed), replay_(std::move(replayOptions)) {
    copyInto(g_before, sizeof g_before, "florimo: the monkey failed at event ");
    copyInto(g_middle, sizeof g_middle,
             " (seed " + std::to_string(seed_) + "): replay with --headless --monkey ");
    copyInto(g_after, sizeof g_after,
             " --seed " + std::to_string(seed_) + (replay_.empty() ? "" : " " + replay_) + "\n");
    g_watch = this;
    // Under a sanitizer, its own handlers report the crash and then call back; an abort
    // (a failed assertion) is left to us either way.
    for (int s : kFatalSignals)
        if (!__sanitizer_set_death_callback || s == SIGABRT) std::signal(s, onFatalSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(reportCrash);
}

MonkeyWatch::~MonkeyWatch() {
    g_watch = nullptr;
    for (int s : kFatalSignals)
        if (!__sanitizer_set_death_callback || s == SIGABRT) std::signal(s, SIG_DFL);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

int MonkeyWatch::event() const {
    return session_.scriptLine();
}

std::string MonkeyWatch::replayText(const std::string& n) const {
    return "replay with --headless --monkey " + n + " --seed " + std::to_string(seed_) +
           (replay_.empty() ? "" : " " + replay_);
}

std::string MonkeyWatch::failureLine(const std::string& what) const {
    const std::string n = std::to_string(event());
    return "the monkey failed at event " + n + " (seed " + std::to_string(seed_) + "): " + what +
           "; " + replayText(n);
}

std::string MonkeyWatch::stuckLine() const {
    const std::string n = std::to_string(event());
    return "the monkey's scene stopped answering after event " + n + " (seed " +
           std::to_string(seed_) + "): " + replayText(n);
}

namespace {

/// The recovery, in seconds of game time: long enough for the slowest popup, fade or
/// hint to finish, short against the events (5,000 events are over 20 minutes of play).
constexpr double kSettle = 3;     // popups, transitions and touch gates run out
constexpr double kAfterBack = 2;  // a scene turns its back key on 2 s after it starts
constexpr double kAfterTap = 1;   // a popup's answer takes effect 0.4 s after the tap
constexpr int kTapRounds = 3;     // exit button, its popup's Yes, and one spare

}  // namespace

bool monkeyRecovers(Session& session, const GameBinding& game, int fps) {
    engine::Director& director = engine::Director::instance();
    // Held, so a new scene made where the old one was freed is still seen as new.
    const engine::Ptr<engine::Scene> start = director.getRunningScene();
    const float dt = 1.0f / static_cast<float>(fps);
    auto changed = [&] { return director.isEnded() || director.getRunningScene() != start.get(); };
    auto play = [&](double seconds) {
        for (long n = std::lround(seconds * fps); n > 0; --n) {
            session.frame(dt, session.clock() + 1.0 / fps);
            if (changed()) return true;
        }
        return false;
    };
    // An interrupted run may have stopped in the background.
    session.enterForeground();
    if (play(kSettle)) return true;
    session.backKey();
    if (play(kAfterBack)) return true;
    for (int round = 0; round < kTapRounds; ++round) {
        const std::vector<engine::Vec2> taps = game.recoveryTaps();
        if (taps.empty()) break;
        for (const engine::Vec2& at : taps) {
            session.touch(engine::TouchPhase::Began, at);
            if (play(1.0 / 60)) return true;
            session.touch(engine::TouchPhase::Ended, at);
            if (play(kAfterTap)) return true;
        }
    }
    return play(kMonkeyAnswerBound);
}

}  // namespace desktop
