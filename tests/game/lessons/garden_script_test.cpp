/*
 * Checks the garden lesson's rules as plain functions, with no scene, sound or clock: each case is
 * arguments in and a value out. A line number and a plant give the recording, the caption and
 * their timing; adding the stage decides whether the end of that line arms the reminder. The last
 * two tests cover the character's cheerful expressions and the picture the sunflower's head takes
 * for a touch position. Most checks walk a table row by row, so a new rule is usually a new row.
 */
#include "game/lessons/GardenScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace garden;

// A duration of 0 is a real expected value, not a gap in the table: the narration sets no closing
// timer for such a line.
struct LineCase {
    int line;
    int plant;
    const char* audio;  // empty: no line
    const char* key;
    bool high;
    float duration;
    int fontSize;
};

TEST(GardenLines, FollowThePlantFromLineFive) {
    constexpr LineCase cases[] = {
        {1, kNoPlant, "Ph1_Common1.mp3", "P1_T1", true, 10.19f, 0},
        {4, kOrange, "Ph1_Common4.mp3", "P1_T4", true, 3.9f, 0},
        {5, kLily, "Ph1_Lily5.mp3", "P1_L5", true, 23.0f, 0},
        {5, kSunflower, "Ph1_SunFlower5.mp3", "P1_S5", true, 7.8f, 0},
        {6, kSunflower, "Ph1_SunFlower6.mp3", "P1_S6", true, 6.0f, 0},
        {6, kLily, "Ph1_Lily6.mp3", "P1_L6", false, 3.5f, 0},
        {6, kOrange, "Ph1_Orange6.mp3", "P1_T6", false, 6.4f, 0},
        {8, kOrange, "Ph1_Orange8.mp3", "P1_T8", false, 25.2f, 25},
        {9, kOrange, "Ph1_Orange9.mp3", "P1_T9", false, 5.45f, 0},
        {10, kSunflower, "Ph1_SunFlower10.mp3", "P1_S10", false, 6.8f, 0},
        {11, kLily, "Ph1_Lily11.mp3", "P1_L11", false, 0, 0},
        {12, kSunflower, "Ph1_SunFlower12.mp3", "P1_S12", false, 0, 0},
        {13, kOrange, "Ph1_Orange13.mp3", "P1_T13", false, 11.36f, 0},
        {5, kNoPlant, "", "", false, 0, 0},
        {0, kLily, "", "", false, 0, 0},
        {14, kOrange, "", "", false, 0, 0},
    };
    for (const LineCase& c : cases) {
        // Names the row in a failure message, since all the rows share the same EXPECT lines.
        SCOPED_TRACE(std::to_string(c.line) + " plant " + std::to_string(c.plant));
        const lessons::SpokenLine line = gardenLine(c.line, c.plant);
        EXPECT_EQ(line.audio, c.audio);
        EXPECT_EQ(line.captionKey, c.key);
        EXPECT_EQ(line.captionHigh, c.high);
        EXPECT_FLOAT_EQ(line.duration, c.duration);
        EXPECT_EQ(line.fontSize, c.fontSize);
    }
}

struct ArmCase {
    int line;
    int plant;
    int stage;
    bool arms;
};

TEST(GardenLines, ArmTheReminderWhereTheLessonWaitsForTheChild) {
    constexpr ArmCase cases[] = {
        {1, kNoPlant, kStageDig, true},         {1, kNoPlant, kStageChoose, false},
        {2, kNoPlant, kStageChoose, true},      {4, kLily, kStageWater, true},
        {5, kLily, kStageYoungPlant, false},    {6, kOrange, kStageYoungPlant, true},
        {6, kLily, kStageFlowers, true},        {6, kSunflower, kStageYoungPlant, true},
        {6, kSunflower, kStageFlowers, false},  {7, kLily, kStageHarvest, false},
        {8, kLily, kStageHarvest, true},        {8, kOrange, kStageFlowers, false},
        {9, kOrange, kStageFlowers, true},      {9, kOrange, kStageHarvest, false},
        {9, kLily, kStageFlowers, false},       {10, kLily, kStageFlowers, true},
        {10, kLily, kStageHarvest, false},      {10, kOrange, kStageHarvest, false},
        {11, kSunflower, kStageHarvest, false}, {12, kOrange, kStageOranges, true},
        {12, kSunflower, kStageHarvest, false}, {13, kOrange, kStageOranges, false},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " plant " + std::to_string(c.plant) + " stage " +
                     std::to_string(c.stage));
        EXPECT_EQ(armsReminder(c.line, c.plant, c.stage), c.arms);
    }
}

// The comparison heeds case, and the names for index 2 differ only in one capital letter between
// the two stages. Index 5 has no expression and gives null, so a caller has to check before using
// the name.
TEST(GardenCharacter, CheerfulExpressionsDependOnGrowth) {
    EXPECT_STREQ(cheerfulExpression(2, kStageFlowers), "idle_Happy_Looking_Right_EB");
    EXPECT_STREQ(cheerfulExpression(2, kStageYoungPlant), "idle_happy_Looking_Right_EB");
    EXPECT_STREQ(cheerfulExpression(4, kStageDig), "idle_happy_EB");
    EXPECT_STREQ(cheerfulExpression(4, kStageHarvest), "idle_happy");
    EXPECT_EQ(cheerfulExpression(5, kStageHarvest), nullptr);
}

TEST(SunflowerHead, FramesFollowTheTouchBands) {
    struct Case {
        float x;
        const char* frame;  // null: no band
    };
    constexpr Case cases[] = {
        {512, "Phase1_View1tree_leafAni1.png"},
        {511.9f, "Phase1_View1tree_leafAni2.png"},
        {256, "Phase1_View1tree_leafAni2.png"},
        {255.5f, "Phase1_View1tree_leafAni3.png"},
        {0.5f, "Phase1_View1tree_leafAni3.png"},
        {0, nullptr},
        {512.1f, "Phase1_View1tree_leafAni4.png"},
        {768, "Phase1_View1tree_leafAni4.png"},
        {768.5f, "Phase1_View1tree_leafAni5.png"},
        {1024, "Phase1_View1tree_leafAni5.png"},
        {1024.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const HeadBand* band = headBandFor(c.x);
        // Rows without a band stop here, because the checks below read through the pointer.
        if (!c.frame) {
            EXPECT_EQ(band, nullptr);
            continue;
        }
        ASSERT_NE(band, nullptr);
        EXPECT_STREQ(band->frame, c.frame);
        EXPECT_EQ(band->speaksLine10, c.frame == kHeadBands[1].frame);
    }
}

}  // namespace
