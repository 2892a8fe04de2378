// The monkey: seeded random input that any scene must take without crashing or stopping.
// CI runs kCiEvents events on every scene and from the splash; the README gives the command
// for a long run.
#include "desktop/lib/Monkey.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "desktop/lib/GameBinding.h"
#include "desktop/lib/HeadlessScreen.h"
#include "desktop/lib/Program.h"
#include "desktop/lib/Screen.h"
#include "desktop/lib/Session.h"
#include "game/startup/GameContext.h"
#include "support/TempFolder.h"

namespace {

using desktop::ScriptCommand;
using desktop::ScriptOp;
using testing_support::TempFolder;

constexpr long kCiEvents = 5000;
constexpr uint64_t kCiSeed = 20261224;
constexpr long kShortEvents = 20;

std::string describe(const ScriptCommand& c) {
    std::ostringstream s;
    s << c.line << ":" << static_cast<int>(c.op) << ":" << c.from.x << "," << c.from.y << ":"
      << c.to.x << "," << c.to.y << ":" << c.seconds;
    return s.str();
}

TEST(Monkey, TheSameSeedGivesTheSameEventsAndEveryKindComes) {
    const auto a = desktop::monkeyScript(7, 2000), b = desktop::monkeyScript(7, 2000);
    const auto other = desktop::monkeyScript(8, 2000);
    ASSERT_EQ(a.size(), b.size());
    bool differs = a.size() != other.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(describe(a[i]), describe(b[i]));
        if (!differs && i < other.size()) differs = describe(a[i]) != describe(other[i]);
    }
    EXPECT_TRUE(differs);

    std::map<ScriptOp, int> kinds;
    int line = 0;
    bool fingerDown = false;
    for (const ScriptCommand& c : a) {
        ++kinds[c.op];
        // Events are numbered 1 up, one number for all the commands of one event.
        EXPECT_TRUE(c.line == line || c.line == line + 1) << describe(c);
        line = c.line;
        // Every point is on the design surface and the finger is never down twice.
        for (const engine::Vec2& p : {c.from, c.to}) {
            EXPECT_TRUE(p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768) << describe(c);
        }
        if (c.op == ScriptOp::Down) {
            EXPECT_FALSE(fingerDown);
            fingerDown = true;
        }
        if (c.op == ScriptOp::Up) fingerDown = false;
        if (c.op == ScriptOp::Tap || c.op == ScriptOp::Drag) {
            EXPECT_FALSE(fingerDown);
        }
    }
    EXPECT_EQ(line, 2000);
    for (ScriptOp op : {ScriptOp::Tap, ScriptOp::Drag, ScriptOp::Down, ScriptOp::Up, ScriptOp::Wait,
                        ScriptOp::KeyBack, ScriptOp::Background, ScriptOp::Foreground})
        EXPECT_GT(kinds[op], 0) << static_cast<int>(op);
}

struct MonkeyRun {
    int status = -1;
    std::string err;
};

MonkeyRun runMonkey(
    const TempFolder& folder, std::vector<std::string> args, bool testGame,
    std::function<std::unique_ptr<desktop::GameBinding>()> makeGame = desktop_test::makeTestGame) {
    args.insert(args.begin(), {"--headless", "--data", folder / "data"});
    std::ostringstream out, err;
    desktop::ProgramEnv env;
    env.out = &out;
    env.err = &err;
    env.programDir = folder.str();
    if (testGame) env.makeGame = makeGame;
    MonkeyRun r;
    r.status = desktop::runProgram(args, env);
    r.err = err.str();
    return r;
}

TEST(Monkey, AFailureNamesItsEventAndTheReplayRepeatsIt) {
    // The test puzzle pops itself on the back key: run first, that leaves no scene at all.
    TempFolder folder;
    const MonkeyRun r = runMonkey(
        folder,
        {"--assets", folder.str(), "--monkey", "500", "--seed", "3", "--scene", "TestPuzzle"},
        true);
    EXPECT_EQ(r.status, 1);
    const std::string prefix = "florimo: the monkey failed at event ";
    ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    const std::string event =
        r.err.substr(prefix.size(), r.err.find(' ', prefix.size()) - prefix.size());
    EXPECT_EQ(r.err, prefix + event +
                         " (seed 3): no scene is running; replay with --headless --monkey " +
                         event + " --seed 3 --scene TestPuzzle\n");
    // The first back key among the events did it; the director acts on it at its next frame,
    // which may be in the event after it.
    const auto events = desktop::monkeyScript(3, 500);
    int firstBack = 0;
    for (const auto& c : events)
        if (c.op == ScriptOp::KeyBack && firstBack == 0) firstBack = c.line;
    EXPECT_GE(std::stoi(event), firstBack);
    EXPECT_LE(std::stoi(event), firstBack + 1);

    TempFolder again;
    const MonkeyRun replay = runMonkey(
        again, {"--assets", again.str(), "--monkey", event, "--seed", "3", "--scene", "TestPuzzle"},
        true);
    EXPECT_EQ(replay.err, r.err);
}

TEST(Monkey, ASceneWithNoWayOutFailsAndOneThatAnswersPasses) {
    // TestStuck swallows every touch and key; TestExit leaves through its exit button and the
    // confirmation's Yes, which the monkey's few random taps all but never hit, so only the
    // recovery's taps get out.
    struct Case {
        const char* scene;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"TestStuck", 1,
         "florimo: the monkey's scene stopped answering after event 40 (seed 3): replay with "
         "--headless --monkey 40 --seed 3 --scene TestStuck\n"},
        {"TestExit", 0, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const MonkeyRun r = runMonkey(
            folder, {"--assets", folder.str(), "--monkey", "40", "--seed", "3", "--scene", c.scene},
            true, desktop_test::makeTestGameWithDeadEnds);
        EXPECT_EQ(r.status, c.status) << c.scene;
        EXPECT_EQ(r.err, c.err) << c.scene;
    }
}

TEST(MonkeyDeathTest, ACrashNamesItsEventAndTheReplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto crash = [] {
        GameContext context;
        auto game = desktop_test::makeTestGame();
        auto screen = desktop::makeHeadlessScreen(64, 48);
        desktop::Session::Config config;
        config.script = desktop::monkeyScript(5, 100);
        config.hasScript = true;
        desktop::Session session(std::move(config), *game, *screen, nullptr);
        desktop::MonkeyWatch watch(session, 5, "--scene TestHome");
        session.launch({});
        while (session.scriptLine() < 40)
            session.frame(1.0f / 60, session.clock() + 1.0 / 60);
        std::raise(SIGSEGV);  // as a bug in the game would
    };
    EXPECT_DEATH(crash(),
                 "florimo: the monkey failed at event 40 \\(seed 5\\): replay with --headless "
                 "--monkey 40 --seed 5 --scene TestHome");
}

TEST(Monkey, RefusesToShareTheRunWithAScript) {
    TempFolder folder;
    const MonkeyRun r = runMonkey(
        folder, {"--assets", folder.str(), "--monkey", "5", "--script", folder / "s.txt"}, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "florimo: --monkey and --script cannot be given together\n");
}

/// "" is the game's own start (the splash), then every scene by name.
std::vector<std::string> monkeyStarts() {
    std::vector<std::string> starts{""};
    for (const std::string& name : desktop::makeFlorimoGame()->sceneNames())
        starts.push_back(name);
    return starts;
}

class MonkeyOnTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyOnTheGame, TakesItsEventsAndKeepsASceneRunning) {
    TempFolder folder;
    std::vector<std::string> args = {"--assets", FLORIMO_ASSETS_DIR,
                                     "--monkey", std::to_string(kCiEvents),
                                     "--seed",   std::to_string(kCiSeed)};
    if (!GetParam().empty()) args.insert(args.end(), {"--scene", GetParam()});
    const MonkeyRun r = runMonkey(folder, args, false);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_P(MonkeyOnTheGame, LeavesTheSceneAShortRunEndsIn) {
    // The long runs all end on the level screen; a few events end in the scene itself, so its
    // own way out (back key, exit button and Yes, a puzzle's back button) is the one tried.
    TempFolder folder;
    std::vector<std::string> args = {"--assets", FLORIMO_ASSETS_DIR,
                                     "--monkey", std::to_string(kShortEvents),
                                     "--seed",   std::to_string(kCiSeed)};
    if (!GetParam().empty()) args.insert(args.end(), {"--scene", GetParam()});
    const MonkeyRun r = runMonkey(folder, args, false);
    EXPECT_EQ(r.status, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Starts, MonkeyOnTheGame, ::testing::ValuesIn(monkeyStarts()),
                         [](const auto& p) { return p.param.empty() ? "Splash" : p.param; });

}  // namespace
