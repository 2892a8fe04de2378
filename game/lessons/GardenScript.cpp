/*
 * Answers the garden lesson's questions from the constant tables in its header and keeps no state,
 * so calls may come in any order. A line number and plant pick the spoken line's texts and
 * duration, and the same pair with the stage decides whether a reminder is armed. A draw or a
 * touch X picks an expression or a head frame. Input that fits no table entry gives an empty line,
 * false or null.
 */
#include "game/lessons/GardenScript.h"

#include "game/app/TextHelpers.h"

namespace garden {

namespace {

bool stageMatches(const ArmingCase& c, int stage) {
    switch (c.test) {
        case StageTest::Any:
            return true;
        case StageTest::Equals:
            return stage == c.stage;
        case StageTest::Differs:
            return stage != c.stage;
    }
    return false;
}

}  // namespace

lessons::SpokenLine gardenLine(int lineNumber, int chosenPlant) {
    lessons::SpokenLine line;
    gardenLine(lineNumber, chosenPlant, line);
    return line;
}

void gardenLine(int lineNumber, int chosenPlant, lessons::SpokenLine& line) {
    // Everything is reset first, so an early return leaves an empty line rather than the one
    // `line` held before.
    line.audio.clear();
    line.captionKey.clear();
    line.captionHigh = false;
    line.duration = 0;
    line.fontSize = 0;
    if (lineNumber < 1 || lineNumber > kLineCount) return;
    const bool common = lineNumber <= kCommonLines;
    if (!common && (chosenPlant < kLily || chosenPlant > kOrange)) return;
    const int column = common ? 0 : chosenPlant - 1;
    const LineFamily& family = common ? kCommonFamily : kPlantFamilies[column];
    getFormatedString(family.audioFormat, lineNumber, line.audio);
    getFormatedString(family.captionFormat, lineNumber, line.captionKey);
    line.captionHigh = lineNumber <= 5 || (lineNumber == 6 && chosenPlant == kSunflower);
    line.duration = kLineDurations[lineNumber - 1][column];
    if (chosenPlant == kOrange && lineNumber == kOrangeSmallCaptionLine)
        line.fontSize = kSmallCaptionFontSize;
}

bool armsReminder(int lineNumber, int chosenPlant, int stage) {
    for (const ArmingCase& c : kArmingCases) {
        if (c.line != lineNumber) continue;
        if (c.plant != kNoPlant && c.plant != chosenPlant) continue;
        if (stageMatches(c, stage)) return true;
    }
    return false;
}

const char* cheerfulExpression(uint32_t draw, int stage) {
    if (draw >= kCheerfulExpressions.size()) return nullptr;
    const Expression& e = kCheerfulExpressions[draw];
    return stage > kStageYoungPlant ? e.grown : e.young;
}

const HeadBand* headBandFor(float touchX) {
    for (const HeadBand& band : kHeadBands) {
        const bool aboveLow = band.lowIn ? touchX >= band.low : touchX > band.low;
        const bool belowHigh = band.highIn ? touchX <= band.high : touchX < band.high;
        // Exactly 512 fits just the first band, since its neighbours exclude it; 0 fits none.
        if (aboveLow && belowHigh) return &band;
    }
    return nullptr;
}

}  // namespace garden
