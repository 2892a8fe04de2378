/*
 * Tests the script language in two halves: parseScript, which turns text into commands or one
 * error, and ScriptPlayer, which carries the commands out as time advances. Parser results are
 * written back as text by canonical so they can be compared with the source lines. The player
 * drives a RecordingTarget in place of a game, and play moves that target's clock frame by frame,
 * so the recorded events show both the order and the time of what happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/lib/Script.h"
#include "desktop/lib/ScriptPlayer.h"
#include "engine/base/Log.h"

namespace {

using desktop::ScriptOp;

/// A command written back as one canonical line, so expectations read like the script.
std::string canonical(const desktop::ScriptCommand& c) {
    // %g drops needless signs and zeros, so "+10" in a script comes back as 10 while 20.25 stays
    // whole.
    auto pt = [](engine::Vec2 p) {
        return engine::formatString("%g %g", static_cast<double>(p.x), static_cast<double>(p.y));
    };
    // With no default branch, a compiler that checks switches can point out an operation added to
    // ScriptOp but not handled here.
    switch (c.op) {
        case ScriptOp::Wait:
            return engine::formatString("wait %g", c.seconds);
        case ScriptOp::Tap:
            return "tap " + pt(c.from);
        case ScriptOp::Down:
            return "down " + pt(c.from);
        case ScriptOp::Move:
            return "move " + pt(c.from);
        case ScriptOp::Up:
            return "up " + pt(c.from);
        case ScriptOp::Drag:
            return "drag " + pt(c.from) + " " + pt(c.to) + engine::formatString(" %g", c.seconds);
        case ScriptOp::KeyBack:
            return "key back";
        case ScriptOp::Background:
            return "background";
        case ScriptOp::Foreground:
            return "foreground";
        case ScriptOp::Screenshot:
            return "screenshot " + c.text;
        case ScriptOp::ExpectScene:
            return "expect-scene " + c.text;
    }
    // Reached just for a value outside the cases above; the odd text then fails the comparison in
    // the test.
    return "?";
}

TEST(Script, ReadsEveryCommandWithCommentsAndBlankLines) {
    // Layout is tested along with the commands: leading spaces, a carriage return before the
    // newline and a last line without one. A hash starts a comment after a space, but inside a
    // word, as in home#1.png, it belongs to the word.
    const std::string text =
        "# a tour of the home screen\n"
        "\n"
        "wait 1.5\n"
        "  tap 512 384   # the play button\n"
        "down 0 0\n"
        "move 1024 768\n"
        "up +10 20.25\n"
        "drag 100 100 400 100.5 0.5\n"
        "key back\n"
        "background\r\n"
        "foreground\n"
        "screenshot shots/home#1.png\n"
        "expect-scene Phase2_FarmView\n"
        "wait 0";  // no newline at the end
    const auto parsed = desktop::parseScript(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::vector<std::string> lines;
    std::vector<int> numbers;
    for (const auto& c : parsed.commands) {
        lines.push_back(canonical(c));
        numbers.push_back(c.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "wait 1.5", "tap 512 384", "down 0 0", "move 1024 768", "up 10 20.25",
                         "drag 100 100 400 100.5 0.5", "key back", "background", "foreground",
                         "screenshot shots/home#1.png", "expect-scene Phase2_FarmView", "wait 0"}));
    EXPECT_EQ(numbers, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// Nothing to do is not an error: ok is true and the command list is empty.
TEST(Script, AnEmptyScriptIsGood) {
    for (const char* text : {"", "\n\n", "# nothing to do\n"}) {
        const auto parsed = desktop::parseScript(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(Script, AByteOrderMarkBeforeTheFirstLineIsAccepted) {
    // The last hex escape ends at the w because w is not a hex digit. A command starting with a
    // letter from a to f would be read as part of the escape.
    const auto parsed = desktop::parseScript("\xEF\xBB\xBFwait 1\r\ntap 2 3\r\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(canonical(parsed.commands[0]), "wait 1");
    EXPECT_EQ(parsed.commands[1].line, 2);
}

// The text may hold a zero byte, so such a case builds its string with an explicit length; a plain
// literal would stop at that byte.
struct BadScript {
    std::string text;
    std::string error;
};

TEST(Script, ABadLineIsNamedWithItsNumberAndReason) {
    // Command names are case-sensitive, and the screen's edges are inclusive: x 1024 is accepted
    // elsewhere, 1025 is refused here. Whether the finger is down is followed from line to line
    // during parsing, so an impossible touch order is refused before anything plays.
    const BadScript cases[] = {
        {"jump 1 2", "script:1: unknown command \"jump\""},
        {"wait 1\n\nTap 1 2", "script:3: unknown command \"Tap\""},
        {"wait", "script:1: expected \"wait S\""},
        {"wait 1 2", "script:1: expected \"wait S\""},
        {"tap 10", "script:1: expected \"tap X Y\""},
        {"drag 1 2 3 4", "script:1: expected \"drag X1 Y1 X2 Y2 S\""},
        {"background now", "script:1: expected \"background\""},
        {"screenshot", "script:1: expected \"screenshot FILE\""},
        {"expect-scene A B", "script:1: expected \"expect-scene NAME\""},
        {"wait soon", "script:1: time \"soon\" is not a number"},
        {"wait -1", "script:1: time -1 is negative"},
        {"wait inf", "script:1: time \"inf\" is not a number"},
        {"tap 1025 10", "script:1: x 1025 is outside 0..1024"},
        {"tap 10 -0.5", "script:1: y -0.5 is outside 0..768"},
        {"drag 1 2 3 4 x", "script:1: time \"x\" is not a number"},
        {"key home", "script:1: unknown key \"home\" (the only key is back)"},
        // Bytes no script needs are named, never echoed raw.
        {std::string("wait 1\ntap 1 1\0../x", 20),
         "script:2: the control byte \\x00 has no place in a script"},
        {"screenshot \x1b[2Jshot.png", "script:1: the control byte \\x1B has no place in a script"},
        {"wait 1\x7f", "script:1: the control byte \\x7F has no place in a script"},
        // One finger: each touch must fit what the finger is doing.
        {"move 1 1", "script:1: move with no finger down (down first)"},
        {"up 1 1", "script:1: up with no finger down"},
        {"down 1 1\ndown 2 2", "script:2: down while the finger is already down (up first)"},
        {"down 1 1\ntap 2 2", "script:2: the finger is already down (up first)"},
        {"down 1 1\ndrag 1 1 2 2 1", "script:2: the finger is already down (up first)"},
    };
    for (const auto& c : cases) {
        const auto parsed = desktop::parseScript(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // One bad line discards the whole script, including good commands before it, such as the
        // "wait 1" two lines above the bad "Tap". Half a script can therefore never be played.
        EXPECT_TRUE(parsed.commands.empty());
    }
}

/// Records what the player does, stamped with the clock the test sets.
class RecordingTarget final : public desktop::ScriptTarget {
  public:
    // Set by the test just before it advances the player, so an event carries the time of the
    // frame that caused it.
    double now = 0;
    std::string scene = "Home";
    bool screenshotsWork = true;
    std::vector<std::string> events;

    void touch(engine::TouchPhase phase, engine::Vec2 p) override {
        // Indexed by the numeric value of the phase, so the names must stay in the order of
        // TouchPhase.
        static constexpr const char* kNames[] = {"down", "move", "up", "cancel"};
        note(engine::formatString("%s %.1f %.1f", kNames[static_cast<int>(phase)],
                                  static_cast<double>(p.x), static_cast<double>(p.y)));
    }
    void backKey() override { note("back"); }
    void enterBackground() override { note("background"); }
    void enterForeground() override { note("foreground"); }
    bool saveScreenshot(const std::string& file, std::string& error) override {
        // Noted before the outcome is known, so a screenshot that fails still appears among the
        // events.
        note("screenshot " + file);
        if (!screenshotsWork) error = "disk full";
        return screenshotsWork;
    }
    // An empty name stands for no running scene, which the player reports in words of its own.
    std::string runningLayerClass() override { return scene; }

  private:
    // Times are rounded to a tenth, enough at 10 frames a second. At 60 it is too coarse to see
    // one late frame: 18/60 and 19/60 both print as 0.3.
    void note(const std::string& what) {
        events.push_back(engine::formatString("%.1f ", now) + what);
    }
};

/// Plays `text` at `fps` frames a second until it is done.
std::vector<std::string> play(RecordingTarget& target, const std::string& text, int fps) {
    const auto parsed = desktop::parseScript(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    desktop::ScriptPlayer player(parsed.commands, target);
    // Commands due at time 0 run here, before the first frame has passed.
    bool good = player.advance(0);
    for (int n = 1; good && !player.isDone(target.now); ++n) {
        // Dividing the frame number avoids the error that builds up when a step is added again and
        // again. The clock is left at the frame on which the script was done, which the tests read
        // afterwards.
        target.now = static_cast<double>(n) / fps;
        good = player.advance(target.now);
    }
    EXPECT_TRUE(good) << player.failure();
    return target.events;
}

TEST(ScriptPlayer, CommandsRunWhenTheWaitsBeforeThemAreOver) {
    RecordingTarget target;
    // A drag takes up time as a wait does. The one from 0.2 s lasts 0.3 s, so "background" is due
    // at 0.5 s, and the 0.1 s wait after it puts "foreground" at 0.6 s.
    const auto events = play(target,
                             "tap 1 2\n"
                             "wait 0.2\n"
                             "key back\n"
                             "drag 0 0 90 30 0.3\n"
                             "background\n"
                             "wait 0.1\n"
                             "foreground\n"
                             "down 5 5\n"
                             "wait 0\n"
                             "up 6 6\n"
                             "drag 7 7 8 8 0\n"
                             "wait 0.2\n",
                             10);
    // A drag's position follows the share of its time that has passed: at 0.3 s a third of it is
    // over, and a third of (90, 30) is (30, 10).
    EXPECT_EQ(events, (std::vector<std::string>{
                          "0.0 down 1.0 2.0", "0.0 up 1.0 2.0",  // a tap: no frame between
                          "0.2 back",                            //
                          "0.2 down 0.0 0.0",                    // a drag: a move each frame
                          "0.3 move 30.0 10.0",                  //
                          "0.4 move 60.0 20.0",                  //
                          "0.5 move 90.0 30.0", "0.5 up 90.0 30.0",
                          "0.5 background",    // commands after a drag wait for its end
                          "0.6 foreground",    //
                          "0.6 down 5.0 5.0",  //
                          "0.6 up 6.0 6.0",    // a wait of 0 lets nothing pass
                          "0.6 down 7.0 7.0",  // a drag of 0 s still moves once
                          "0.6 move 8.0 8.0", "0.6 up 8.0 8.0"}));
    // The trailing wait is part of the script: it ends at 0.8 s, not 0.6 s.
    EXPECT_DOUBLE_EQ(target.now, 0.8);
}

TEST(ScriptPlayer, TimesLandOnTheFrameThatReachesThem) {
    // 0.1 s steps summed and frame counts divided differ in the last bit; neither may make a
    // command a frame late.
    RecordingTarget target;
    // In doubles, three steps of 0.1 sum to slightly more than 0.3, while 18/60 gives 0.3 itself.
    // A plain comparison would hold the key back until frame 19.
    const auto events = play(target, "wait 0.1\nwait 0.1\nwait 0.1\nkey back\n", 60);
    EXPECT_EQ(events, (std::vector<std::string>{"0.3 back"}));
    // This is the check that catches a late frame, since the event text is rounded. The tolerance
    // forgives the last bits and is far smaller than the 1/60 s between frames.
    EXPECT_NEAR(target.now, 0.3, 1e-12);
}

// The scene and screenshotsWork set up the target before the script starts; failure and events are
// what must be left when it stops.
struct FailingCase {
    std::string script;
    std::string scene;
    bool screenshotsWork;
    std::string failure;
    std::vector<std::string> events;
};

TEST(ScriptPlayer, AFailedCheckStopsTheScriptWithItsLine) {
    // A scene check leaves no event of its own, so the first case expects an empty list: the key
    // after the failed check was never pressed. In the last case the first key is kept and the
    // second is missing.
    const FailingCase cases[] = {
        {"expect-scene Home\nwait 0.1\nexpect-scene Farm\nkey back\n",
         "Home",
         true,
         "script:3: expected scene Farm, but Home is running",
         {}},
        {"expect-scene Home",
         "",
         true,
         "script:1: expected scene Home, but no scene is running",
         {}},
        {"key back\nscreenshot a.png\nkey back\n",
         "Home",
         false,
         "script:2: screenshot a.png not written: disk full",
         {"0.0 back", "0.0 screenshot a.png"}},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        target.scene = c.scene;
        target.screenshotsWork = c.screenshotsWork;
        const auto parsed = desktop::parseScript(c.script);
        desktop::ScriptPlayer player(parsed.commands, target);
        bool ok = player.advance(0);
        // The limit of ten frames, or 1 s, lets the test end even if the script wrongly never
        // fails.
        for (int n = 1; ok && n <= 10; ++n)
            ok = player.advance(n / 10.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(player.failure(), c.failure);
        EXPECT_EQ(target.events, c.events);
        // A failure is final: advancing to a later time must report it again and not carry on with
        // the next command.
        EXPECT_FALSE(player.advance(2.0)) << "nothing runs after a failure";
    }
}

}  // namespace
