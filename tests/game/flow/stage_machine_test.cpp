// The stage machine and its table: a touch reaches the rule of the current stage only.
#include "game/flow/StageMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The order matters, because stages are also compared with >=. A new machine stands at kDig.
enum Stage : int { kDig, kChoose, kGrow, kHarvest, kEnd };

// Stands in for a level: each rule writes down that it was asked. harvest refuses, so a rule that
// was asked can be told from a touch that was taken.
struct Lesson {
    bool dig() { return note("dig", takes); }
    bool choose() { return note("choose", takes); }
    bool harvest() { return note("harvest", false); }
    bool note(const char* what, bool result) {
        asked.emplace_back(what);
        return result;
    }
    std::vector<std::string> asked;
    bool takes = true;
    flow::StageMachine<Stage> stage;
};

// Each row holds a stage, a description, the rule for a touch and the stage that advance moves to.
// A stage without a row has no rule, and advance leaves it where it is.
constexpr flow::StageRow<Lesson, Stage> kStages[] = {
    {kDig, "a tap on the shovel", &Lesson::dig, kChoose},
    {kChoose, "a card on the pit", &Lesson::choose, kGrow},
    // kGrow has no row: the plant grows on its own
    {kHarvest, "the fruit into the basket", &Lesson::harvest, kEnd},
};

TEST(StageMachine, ATouchReachesTheRuleOfTheCurrentStageOnly) {
    struct Case {
        Stage stage;
        const char* asked;  // null: no rule
        bool taken;
    };
    for (Case c :
         {Case{kDig, "dig", true}, Case{kChoose, "choose", true}, Case{kGrow, nullptr, false},
          Case{kHarvest, "harvest", false}, Case{kEnd, nullptr, false}}) {
        // A new lesson for each case keeps the list of asked rules to this one touch.
        Lesson lesson;
        lesson.stage.enter(c.stage);
        // The answer is the rule's own: harvest is asked and still gives false, just as a stage
        // without a rule does.
        EXPECT_EQ(flow::beganInStage(lesson, lesson.stage, kStages), c.taken) << c.stage;
        const std::vector<std::string> want =
            c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{};
        EXPECT_EQ(lesson.asked, want) << c.stage;
    }
}

TEST(StageMachine, ReadsAsItsStageAndChangesOnlyThroughEnter) {
    Lesson lesson;
    std::vector<std::pair<Stage, Stage>> changes;
    // The observer hears of changes only. The starting stage is not reported, nor is an advance
    // that stays put, which leaves three pairs below.
    lesson.stage.observe([&](Stage from, Stage to) { changes.emplace_back(from, to); });
    EXPECT_EQ(lesson.stage, kDig);
    flow::advance(lesson.stage, kStages);  // the dig's row names kChoose next
    EXPECT_EQ(lesson.stage, kChoose);
    // enter may go to any stage and does not consult the table, so this jumps over kGrow.
    lesson.stage.enter(kHarvest);
    EXPECT_TRUE(lesson.stage >= kGrow);
    EXPECT_FALSE(lesson.stage == kGrow);
    flow::advance(lesson.stage, kStages);
    EXPECT_EQ(lesson.stage.current(), kEnd);
    flow::advance(lesson.stage, kStages);  // no row for kEnd: stays
    EXPECT_EQ(changes, (std::vector<std::pair<Stage, Stage>>{
                           {kDig, kChoose}, {kChoose, kHarvest}, {kHarvest, kEnd}}));
}

}  // namespace
