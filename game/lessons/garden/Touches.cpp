// The garden's stages as a table, and where a touch goes: every touch first resets the
// character; a touch that begins reaches the rule of the current stage; a held item's moves
// and release reach the rules of its kind.
#include "game/flow/StageMachine.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"

using namespace garden;

namespace {

using Row = flow::StageRow<Phase1_View1, Stage>;
// The growing plant (stage 4) takes no touch.
constexpr Row kStages[] = {
    {kStageDig, "a tap on the shovel", &Phase1_View1::beganDig, kStageChoose},
    {kStageChoose, "a card dropped on the pit", &Phase1_View1::beganCard, kStageSoil},
    {kStageSoil, "the soil pile pushed onto the pit", &Phase1_View1::beganSoil, kStageWater},
    {kStageWater, "the can poured over the seed", &Phase1_View1::beganCan, kStageGrowing},
    {kStageYoungPlant, "sunflower leaves, the orange trunk, lily leaves",
     &Phase1_View1::beganYoungPlant, kStageFlowers},
    {kStageFlowers, "lily buds, the orange crown", &Phase1_View1::beganFlowers, kStageHarvest},
    {kStageHarvest, "lilies into the basket, the sun dragged, orange blossoms",
     &Phase1_View1::beganHarvest, kStageOranges},
    {kStageOranges, "oranges into the basket", &Phase1_View1::beganOranges, kStageOranges},
};

// What the finger holds, and the rules for its moves and its release.
struct HeldRules {
    Held held;
    void (Phase1_View1::*moved)();
    void (Phase1_View1::*ended)();
};
constexpr HeldRules kHeldRules[] = {
    {Held::Card, &Phase1_View1::movedCard, &Phase1_View1::endedCard},
    {Held::Soil, &Phase1_View1::movedSoil, &Phase1_View1::endedSoil},
    {Held::Can, &Phase1_View1::movedCan, &Phase1_View1::endedCan},
    {Held::Sun, &Phase1_View1::movedSun, &Phase1_View1::endedSun},
    {Held::Flower, &Phase1_View1::movedFlower, &Phase1_View1::endedFlower},
    {Held::Orange, &Phase1_View1::movedOrange, &Phase1_View1::endedOrange},
};

const HeldRules* rulesFor(Held held) {
    for (const HeldRules& rules : kHeldRules)
        if (rules.held == held) return &rules;
    return nullptr;
}

}  // namespace

bool Phase1_View1::onTouchesBegan(engine::Touch*, engine::Event*) {
    resetCharacterOnTouch();
    flow::beganInStage(*this, stage, kStages);
    return true;
}

void Phase1_View1::onTouchesMoved(engine::Touch*, engine::Event*) {
    if (const HeldRules* rules = rulesFor(dragItem.kind())) (this->*rules->moved)();
}

void Phase1_View1::onTouchesEnded(engine::Touch*, engine::Event*) {
    if (const HeldRules* rules = rulesFor(dragItem.kind())) (this->*rules->ended)();
    sadTicks.reset();
    flow::every(*this, timers::kSad, timers::kSadTickEvery);
}
