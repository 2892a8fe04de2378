// Both puzzles played by a script against the real game, headless, from the nature scene: the
// picture pieces solved through their three cuts (one piece tried on a wrong outline first, one
// dropped back on the column), the pop back to the scene, then the dot matching partly played
// and left by its back button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KeptScript.h"
#include "support/TempFolder.h"

namespace {

using desktop_test::count;
using desktop_test::KeptScriptRun;
using desktop_test::runKeptScript;
using testing_support::TempFolder;

TEST(PuzzlesScript, FromTheNatureSceneThroughBothPuzzlesAndBack) {
    TempFolder folder;
    const KeptScriptRun run = runKeptScript(
        folder, "puzzles_from_nature.script",
        {"--seed", "9", "--scene", "Phase2_NatureView", "--global", "Bunch_Level_Selected=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& trace = run.trace;

    // In, back out, in again and out by the back button: nothing left in the stack between.
    const size_t pieces = trace.find("scene push Phase2_PanelActivtiy");
    const size_t firstPop = trace.find("scene pop Phase2_NatureView", pieces);
    const size_t dots = trace.find("scene push Phase2_DottedActivity", firstPop);
    const size_t secondPop = trace.find("scene pop Phase2_NatureView", dots);
    ASSERT_NE(pieces, std::string::npos);
    ASSERT_NE(firstPop, std::string::npos);
    ASSERT_NE(dots, std::string::npos);
    ASSERT_NE(secondPop, std::string::npos);
    const std::string piecesPart = trace.substr(pieces, firstPop - pieces);
    EXPECT_EQ(count(piecesPart, "effect play \"TIME TO PLACE SOME JIGSAW PUZZLE .mp3\""), 1);
    EXPECT_EQ(count(piecesPart, "effect play \"picture card put.mp3\""), 4 + 6 + 9);
    EXPECT_EQ(count(piecesPart, "log Level Complete Particle Start"), 3);
    int wrong = 0;
    for (const char* line : {"A AW IT DOESN'T FIT HERE .mp3", "AWW THAT'S WRONG .mp3",
                             "KINDLY TRY AGAIN .mp3", "LOOK AT THE PICTURE CAREFULLY .mp3"})
        wrong += count(piecesPart, line);
    EXPECT_EQ(wrong, 1);  // the wrong outline; the drop on the column is silent
    const std::string dotsPart = trace.substr(dots, secondPop - dots);
    EXPECT_EQ(count(dotsPart, "effect play \"character & object put.mp3\""), 3);
    EXPECT_EQ(count(dotsPart, "effect play \"Other button.mp3\""), 1);  // the back button
    for (const char* picture : {"pieces-4.png", "pieces-6.png", "pieces-9-done.png",
                                "pieces-back.png", "dots-start.png", "dots-three.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / picture)) << picture;
}

}  // namespace
