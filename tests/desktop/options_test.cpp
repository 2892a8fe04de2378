/*
 * Checks how the program turns its command line into settings, and how NAME=VALUE texts reach the
 * game's globals. Two tables feed parseOptions: good lines are compared with a whole Options
 * value, bad ones with the exact message. A third table sends an assignment through
 * parseGlobalAssignment and, when that yields a value, applyGlobal, then reads the variable back
 * as text. The globals are shared by the whole process, so they are reset before each assignment
 * and once more at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/lib/GlobalAssignment.h"
#include "desktop/lib/Options.h"
#include "game/app/Globals.h"

namespace {

using desktop::GlobalAssignment;
using desktop::Options;

// The expected value names just the fields that the line sets. The rest keep the defaults of
// Options, so comparing the whole struct also catches an option that changes a field it does not
// own.
struct GoodLine {
    std::vector<std::string> args;
    Options expected;
};

TEST(Options, ReadsEveryOptionInBothForms) {
    // The first equals sign ends a name: MoreAppPath=x=y gives the name MoreAppPath and the value
    // x=y. A repeated --global adds to the list, in the order given.
    const GoodLine cases[] = {
        {{}, {}},
        {{"--headless", "--seconds", "3", "--screenshot", "out.png", "--trace", "out.txt"},
         {.headless = true, .seconds = 3.0, .screenshot = "out.png", .trace = "out.txt"}},
        {{"--assets=/a", "--data", "/d", "--seed=42", "--fps", "30"},
         {.assets = "/a", .data = "/d", .seed = 42u, .fps = 30}},
        {{"--scene", "Phase2_FarmView", "--global", "Bunch_Level_Selected=3", "--global",
          "MoreAppPath=x=y"},
         {.scene = "Phase2_FarmView",
          .globals = {{"Bunch_Level_Selected", "3"}, {"MoreAppPath", "x=y"}}}},
        {{"--seconds", "0.25", "--script", "tour.txt"}, {.seconds = 0.25, .script = "tour.txt"}},
        {{"--list-scenes"}, {.listScenes = true}},
        {{"--headless", "--monkey", "1000000", "--seed", "7"},
         {.seed = 7u, .headless = true, .monkey = 1000000}},
        {{"--help", "--version"}, {.help = true, .version = true}},
        {{"--fit", "letterbox"}, {.fit = desktop::Fit::Letterbox}},
        {{"--fit=stretch"}, {.fit = desktop::Fit::Stretch}},
        {{"--fixed-step", "--fps", "30"}, {.fps = 30, .fixedStep = true}},
    };
    for (const auto& c : cases) {
        auto parsed = desktop::parseOptions(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The first case has no arguments, so args[0] may be read only after the empty check.
        EXPECT_EQ(parsed.options, c.expected) << (c.args.empty() ? "" : c.args[0]);
    }
}

// The error is the bare message of parseOptions. The program puts its name in front and a pointer
// to --help behind it before printing.
struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

TEST(Options, RefusesBadOptionsAndValuesInOneLine) {
    // The word after an option is its value even when it starts with a dash, so "--seconds -1"
    // complains about the number and not about an unknown option. Globals are checked while
    // parsing too: a wrong name or value is refused before a game exists.
    const BadLine cases[] = {
        {{"--windowed"}, "unknown option --windowed"},
        {{"tour.txt"}, "unexpected argument tour.txt"},
        {{"--seconds"}, "--seconds needs a value (S)"},
        {{"--seconds", "-1"}, "--seconds -1: needs a number of seconds, 0 or more"},
        {{"--seconds", "soon"}, "--seconds soon: needs a number of seconds, 0 or more"},
        {{"--seed", "-3"}, "--seed -3: needs a whole number of 0 or more"},
        {{"--seed", "1.5"}, "--seed 1.5: needs a whole number of 0 or more"},
        {{"--fps", "0"}, "--fps 0: needs a whole number from 1 to 1000"},
        {{"--fps=100000"}, "--fps 100000: needs a whole number from 1 to 1000"},
        {{"--monkey", "0"}, "--monkey 0: needs a whole number from 1 to 10000000"},
        {{"--monkey=10000001"}, "--monkey 10000001: needs a whole number from 1 to 10000000"},
        {{"--monkey", "many"}, "--monkey many: needs a whole number from 1 to 10000000"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fit", "Letterbox"}, "--fit Letterbox: needs stretch or letterbox"},
        {{"--fit"}, "--fit needs a value (stretch|letterbox)"},
        {{"--scene="}, "--scene : needs a non-empty value"},
        {{"--global", "Bunch_Level_Selected"},
         "--global Bunch_Level_Selected: expected NAME=VALUE"},
        {{"--global", "Level=3"}, "--global Level=3: the game has no global named \"Level\""},
        {{"--global", "Bunch_Level_Selected=three"},
         "--global Bunch_Level_Selected=three: not a whole number"},
    };
    for (const auto& c : cases) {
        auto parsed = desktop::parseOptions(c.args);
        EXPECT_EQ(parsed.error, c.error);
    }
}

struct GlobalCase {
    std::string assignment;
    std::string error;   ///< empty: accepted
    std::string stored;  ///< the variable's value afterwards
};

TEST(Globals, EachTypeReadsItsValuesAndRefusesOthers) {
    // For a refused value, the last column is the variable's default: 4000000000 does not fit
    // Bunch_Level_Selected, which therefore still reads 1.
    const GlobalCase cases[] = {
        {"Bunch_Level_Selected=3", "", "3"},
        {"I5_Width=-44", "", "-44"},
        {"Bunch_Level_Selected=4000000000", "out of range", "1"},
        {"Bunch_Level_Selected=2.5", "not a whole number", "1"},
        {"rainSoundBeach=7", "", "7"},
        {"rainSoundBeach=-1", "out of range", "0"},
        {"isIphone5=true", "", "true"},
        {"isIphone5=1", "", "true"},
        {"isbannerhide=0", "", "false"},
        {"isIphone5=yes", "not true, false, 1 or 0", "false"},
        {"ScalePixels=12.5", "", "12.5"},
        {"ScalePixels=nan", "not a number", "100"},
        {"ScalePixels=1e300", "out of range", "100"},
        {"MoreAppPath=a b=c", "", "a b=c"},
        {"MoreAppPath=", "", ""},
    };
    for (const auto& c : cases) {
        resetGlobals();
        std::string error;
        auto a = desktop::parseGlobalAssignment(c.assignment, error);
        EXPECT_EQ(a.has_value(), c.error.empty()) << c.assignment;
        if (a) {
            desktop::applyGlobal(*a);
        } else {
            // The full message repeats the assignment as typed, so the table holds just the reason
            // at its end.
            EXPECT_EQ(error, "--global " + c.assignment + ": " + c.error);
        }
        // A refused assignment gives no parsed name, so the name is cut from the text before the
        // first equals sign.
        EXPECT_EQ(
            desktop::globalValueText(a ? a->name : c.assignment.substr(0, c.assignment.find('='))),
            c.stored)
            << c.assignment;
    }
    // Without this, later tests in the same process would start with the last case's values.
    resetGlobals();
}

}  // namespace
