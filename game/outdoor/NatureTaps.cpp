// The nature scene's tap rules, tested in order on every release; the first that matches acts.
#include <array>

#include "engine/actions/Actions.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/outdoor/Phase2_NatureView.h"

using namespace engine;
using namespace nature;

namespace {

constexpr const char* kGrowSound = "plant tap to grow.mp3";
constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kWaterSound = "tap in water.mp3";
constexpr const char* kTurtleSound = "turtle.mp3";
constexpr const char* kCatSound = "cat.mp3";

constexpr float kStep = 0.2f;       // a grow or wiggle step
constexpr float kWiggleUp = 1.1f;   // flowers: of m
// A bush between 0.5 and 0.6 of m neither grows nor wiggles: tapBush() returns false and the tap
// goes on to the later rows.
constexpr float kBushSmall = 0.5f;  // bushes grow while at most this (of m)
constexpr float kBushGrown = 0.6f;  // ... to this, and wiggle from it
constexpr float kBushWiggleUp = 0.7f;
constexpr float kPlantGrown = 0.8f;  // plants: of m
constexpr float kPlantSquash = 0.6f;
constexpr float kSnowFade = 1;
constexpr float kIceWait = 0.5f, kIceFade = 1, kIceAway = 0.3f;
// So far off that the sheet's box no longer holds a touch, which leaves later taps to the rows
// after it.
constexpr Vec2 kIceGone{10000000, 100000};
constexpr float kTurtleWait = 0.8f, kTurtleJump = 0.2f;
// hop() passes this height as it stands, while kFloeDrop is multiplied by fy.
constexpr float kHopSeconds = 0.3f, kHopHeight = 30;
constexpr float kFloeSink = 0.4f, kFloeDrop = 10, kFloeFade = 0.5f;  // drop: of fy

// A prop with an action still running refuses the tap, which then goes on to the later rows. The
// test also keeps the flower and bush rows from reading a scale halfway through a step.
bool idle(const Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

// The scale is an absolute target, not a factor: grow(kStep, kBushGrown * m()) ends at 0.6 of m
// whatever the size before.
Ptr<ActionInterval> grow(float seconds, float scale) {
    return EaseBounceOut::create(ScaleTo::create(seconds, scale));
}

// Four bounce-out steps: up, back, up, back.
Ptr<ActionInterval> wiggle(float up, float rest) {
    // Takes 4 x 0.2 = 0.8 seconds. It has to end on `rest`, because the flower and bush rows
    // choose between growing and wiggling by the scale they find. With m = 0.5 a flower goes to
    // 0.55, 0.5, 0.55 and 0.5.
    return Sequence::create(grow(kStep, up), grow(kStep, rest), grow(kStep, up), grow(kStep, rest));
}

}  // namespace

// The rule's 49 rows, in the order they are tested: groups of rows of one kind, each row of a
// group testing the next prop of that kind.
struct NatureTapRows {
    // A new kind needs both a case in apply() and a group in kGroups; without the group its row is
    // not tested.
    enum class Kind {
        Tree,
        IceSheet,
        Turtle,
        Flower,
        Snow,
        Bush,
        Floe,
        Cat,
        Hole,
        Grown,
        Final,
        Mire,
        Pond
    };
    // `rows` is how many props of the kind are tested; `what` describes the group for the reader
    // and plays no part in choosing a row.
    struct Group {
        Kind kind;
        int rows;
        const char* what;
    };
    // clang-format off
    static constexpr Group kGroups[] = {
        {Kind::Tree,     kTreeCount,   "rows 1-7: trees 1, 3, 4, 5, 6, 8, 9 grow (spring)"},
        {Kind::IceSheet, 1,            "row 8: the ice sheet cracks and goes"},
        {Kind::Turtle,   1,            "row 9: the turtle hops (spring)"},
        {Kind::Flower,   kFlowerCount, "rows 10-12: flowers 1, 2, 3 grow, then wiggle (spring)"},
        {Kind::Snow,     kSnowCount,   "rows 13-24: snow pieces 1..12 fade away"},
        {Kind::Bush,     kBushCount,   "rows 25-26: bushes 1, 2 grow, then wiggle (spring)"},
        {Kind::Floe,     kFloeCount,   "rows 27-28: ice floes 1, 2 sink"},
        {Kind::Cat,      1,            "row 29: the cat hops (spring)"},
        {Kind::Hole,     kPlantCount,  "rows 30-35: plants A..F sprout from their holes (grass)"},
        {Kind::Grown,    kPlantCount,  "rows 36-41: plants A..F take their final picture"},
        {Kind::Final,    kPlantCount,  "rows 42-47: plants A..F squash and recover"},
        {Kind::Mire,     1,            "row 48: the mire grows grass (spring)"},
        {Kind::Pond,     1,            "row 49: the pond, a fish where the water shows (spring)"},
    };
    // clang-format on
    struct Row {
        Kind kind;
        // Counts from 0 within the group, so row 14 is {Snow, 1}. Kinds with a single row ignore
        // it.
        int index;
    };
    static constexpr int rowCount() {
        int n = 0;
        for (const Group& g : kGroups)
            n += g.rows;
        return n;
    }

    /// The first row that acts, in order; false when none does.
    static bool applyFirst(Phase2_NatureView& s) {
        // The order of the groups is the priority between overlapping props: a row that returns
        // true ends the tap, so one tap sets off at most one row.
        for (const Group& group : kGroups)
            for (int i = 0; i < group.rows; ++i)
                if (apply(s, {group.kind, i})) return true;
        return false;
    }

    static bool apply(Phase2_NatureView& s, Row row) {
        switch (row.kind) {
            case Kind::Tree:
                return s.tapTree(row.index);
            case Kind::IceSheet:
                return s.tapIceSheet();
            case Kind::Turtle:
                return s.tapTurtle();
            case Kind::Flower:
                return s.tapFlower(row.index);
            case Kind::Snow:
                return s.tapSnow(row.index);
            case Kind::Bush:
                return s.tapBush(row.index);
            case Kind::Floe:
                return s.tapFloe(row.index);
            case Kind::Cat:
                return s.tapCat();
            case Kind::Hole:
                return s.tapHole(row.index);
            case Kind::Grown:
                return s.tapGrownPlant(row.index);
            case Kind::Final:
                return s.tapFinalPlant(row.index);
            case Kind::Mire:
                return s.tapMire();
            case Kind::Pond:
                return s.tapPond();
        }
        return false;
    }
};

// 7+1+1+3+12+2+2+1+6+6+6+1+1 = 49. A changed prop count stops the build here, since it shifts the
// row numbers given in kGroups; swapping two groups does not.
static_assert(NatureTapRows::rowCount() == 49);

// The arguments go unused: the rows read touchPoint, which must already hold the position of this
// touch.
void Phase2_NatureView::onTouchesEnded(Touch*, Event*) {
    applyTap();
}

// The spring test runs after the rows, even when none acted, so it sees the snowTapped entry set
// by this same tap. Rows that need spring were tested before it and open with the next tap.
void Phase2_NatureView::applyTap() {
    NatureTapRows::applyFirst(*this);
    springTest();
}

// Spring comes once, on the tap that takes the last untouched snow piece, while that piece is
// still fading. Raising the flag before EntryEffect() makes later calls return at once.
void Phase2_NatureView::springTest() {
    if (springArrived != 0) return;
    for (int tapped : snowTapped)
        if (!tapped) return;
    springArrived = 1;
    EntryEffect();
}

// Tests the whole box, transparent corners included, and ignores visibility, so the floe and cat
// rows ask isVisible() themselves. touchPoint must be in the coordinates of the node's parent.
bool Phase2_NatureView::hit(const Node* node) const {
    return node->getBoundingBox().contains(touchPoint);
}

void Phase2_NatureView::scheduleAppreciation() {
    flow::once(*this, kAppreciation, 1);
}

// The jump has no sideways travel, so the creature lands where it started. `once` replaces what
// the track was playing, and `loop` is queued behind it, so the creature settles back into its
// idle movement by itself.
void Phase2_NatureView::hop(SkeletonNode* creature, const char* once, const char* loop) {
    creature->runAction(JumpBy::create(kHopSeconds, {0, 0}, kHopHeight, 1));
    creature->clearTracks();
    creature->setAnimation(kTrack, once, false);
    creature->addAnimation(kTrack, loop, true);
}

// ---- The rows -------------------------------------------------------------------------------

bool Phase2_NatureView::tapTree(int i) {
    Sprite* tree = trees[i];
    // A full-size tree fails the scale test, so taps on it pass to the later rows.
    if (!(hit(tree) && tree->getScale() < m() && idle(tree) && springArrived == 1)) return false;
    playSound(kGrowSound);
    propBurst(tree->getPosition());
    tree->runAction(grow(kTreeGrowSeconds[i], m()));
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapIceSheet() {
    // Spring is not needed here. The sheet keeps taking taps while it fades, until the move
    // carries it away 1.5 to 1.8 seconds after the last one.
    if (!hit(iceSheet)) return false;
    playSound(kTapSound);
    iceSheet->setTexture(kIceCrack);
    // A second tap while it goes starts its exit and the turtle's jump again.
    iceSheet->stopAllActions();
    iceSheet->runAction(Sequence::create(DelayTime::create(kIceWait), FadeOut::create(kIceFade),
                                         MoveTo::create(kIceAway, kIceGone)));
    // The turtle lands at 0.8 + 0.2 = 1.0 second, when the sheet is halfway through its fade.
    // Stopping its actions first keeps an earlier jump from competing for its position.
    turtle->stopAllActions();
    turtle->runAction(
        Sequence::create(DelayTime::create(kTurtleWait),
                         JumpTo::create(kTurtleJump, at(kTurtleFreeX, kTurtleFreeY), 0, 1)));
    return true;
}

bool Phase2_NatureView::tapTurtle() {
    // There is no idle test, so a tap during a hop starts another one.
    if (!(hit(turtle) && springArrived == 1)) return false;
    playSound(kTurtleSound);
    hop(turtle, "turtale_movement", "turtale_idle_normal");
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapFlower(int i) {
    Sprite* flower = flowers[i];
    if (!(hit(flower) && idle(flower) && springArrived == 1)) return false;
    const float scale = flower->getScale();
    if (scale < m()) {
        playSound(kGrowSound);
        propBurst(flower->getPosition());
        flower->runAction(grow(kStep, m()));
    } else if (scale == m()) {
        playSound(kGrowSound);
        propBurst(flower->getPosition());
        flower->runAction(wiggle(kWiggleUp * m(), m()));
    } else {
        // Larger than m: neither case fits, and the tap is left to the later rows.
        return false;
    }
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapSnow(int i) {
    Sprite* piece = snow[i];
    if (!(hit(piece) && idle(piece) && !snowTapped[i])) return false;
    playSound(kTapSound);
    // Marked at the tap rather than after the fade: springTest() counts the piece at once, and a
    // second tap on it passes through.
    snowTapped[i] = 1;
    propBurst(piece->getPosition());
    piece->runAction(Sequence::create(FadeOut::create(kSnowFade), ScaleTo::create(0, 0)));
    if (snowCompliments(i)) scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapBush(int i) {
    Sprite* bush = bushes[i];
    if (!(hit(bush) && idle(bush) && springArrived == 1)) return false;
    const float scale = bush->getScale();
    if (scale <= kBushSmall * m()) {
        playSound(kTapSound);
        propBurst(bush->getPosition());
        bush->runAction(grow(kStep, kBushGrown * m()));
    } else if (scale >= kBushGrown * m()) {
        playSound(kTapSound);
        propBurst(bush->getPosition());
        bush->runAction(wiggle(kBushWiggleUp * m(), kBushGrown * m()));
    } else {
        return false;
    }
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapFloe(int i) {
    Sprite* floe = floes[i];
    // floeTapped makes sinking a one-time event; after the fade the floe is transparent but still
    // counts as visible.
    if (!(hit(floe) && floe->isVisible() && idle(floe) && !floeTapped[i])) return false;
    playSound(kWaterSound);
    floeTapped[i] = 1;
    propBurst(floe->getPosition());
    const Vec2 sunk = floe->getPosition() - Vec2(0, kFloeDrop * fy());
    floe->runAction(Sequence::create(EaseBounceOut::create(MoveTo::create(kFloeSink, sunk)),
                                     FadeOut::create(kFloeFade)));
    if (i == 0) scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapCat() {
    if (!(hit(idleCat) && idleCat->isVisible() && springArrived == 1)) return false;
    playSound(kCatSound);
    hop(idleCat, "cat_idle_movement", "cat_idle");
    return true;
}

bool Phase2_NatureView::tapHole(int i) {
    Sprite* plant = plants[i];
    // The touch is tested on the hole, but the plant is what grows. Stages run 0 (in the hole), 1
    // (grown), 2 (final picture), and each tap moves a plant by one stage at most.
    if (!(hit(holes[i]) && idle(plant) && springArrived == 1 && grassShown == 1 &&
          plantStage[i] == 0))
        return false;
    playSound(kGrowSound);
    // Only the picture goes; grassShown stays 1, so the other holes keep working and the mire row
    // stays closed.
    grass->setVisible(false);
    plantStage[i] = 1;
    propBurst(plant->getPosition());
    plant->runAction(grow(kStep, kPlantGrown * m()));
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapGrownPlant(int i) {
    Sprite* plant = plants[i];
    if (!(hit(plant) && idle(plant) && springArrived == 1 && grassShown == 1 && plantStage[i] == 1))
        return false;
    playSound(kTapSound);
    plantStage[i] = 2;
    propBurst(plant->getPosition());
    // No action is started, so the plant stays idle and the next tap can already squash it.
    plant->setTexture(kFinalPlant);
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapFinalPlant(int i) {
    Sprite* plant = plants[i];
    // The stage stays at 2, so the squash can be repeated once its 0.4 seconds are over.
    if (!(hit(plant) && idle(plant) && springArrived == 1 && grassShown == 1 && plantStage[i] == 2))
        return false;
    playSound(kTapSound);
    propBurst(plant->getPosition());
    plant->runAction(Sequence::create(ScaleTo::create(kStep, kPlantSquash * m()),
                                      ScaleTo::create(kStep, kPlantGrown * m())));
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapMire() {
    if (!(hit(mire) && !grass->isVisible() && idle(mire) && springArrived == 1 && grassShown == 0))
        return false;
    playSound(kTapSound);
    // Opens the plant rows, which all require this flag.
    grassShown = 1;
    grass->setVisible(true);
    grass->setOpacity(255);
    propBurst(mire->getPosition());
    scheduleAppreciation();
    return true;
}

bool Phase2_NatureView::tapPond() {
    // Tested last, so props lying over the pond get the tap first.
    if (!(hit(pond) && springArrived == 1)) return false;
    probe->setPosition(touchPoint);
    // The probe has to be moved to the touch before the pixel test; the fish moves only when it
    // meets no background pixel there.
    if (!isCollisionBetweenSpriteA(probe, background, true)) FishMoving();
    return true;
}
