// The dot-matching puzzle: five items per picture dragged onto their dotted outlines, the
// drop loop that sends every item tested before a match home, the voice lock and the end.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "game/outdoor/Phase2_DottedActivity.h"
#include "game/overlays/SettingPanal.h"
#include "tests/game/outdoor/PuzzleFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

constexpr float kParked = OutdoorPuzzle::kParked;

class DotMatching : public ::testing::Test, public DotPlay {};

TEST(DotMatchingLayout, EveryPictureHasItsFiveItemsInTheirPlaces) {
    struct Case {
        int picture;
        int i;
        Vec2 home, item, outline;
    };
    const Case cases[] = {
        {1, 1, {786, 441}, {342, 510}, {342, 510}},
        {2, 1, {786, 441}, {592, 423}, {592, 433}},
        {2, 4, {915, 345}, {308, 475}, {312, 486}},
        // the farm's item 3 shows where its picture image sits, not on its outline
        {3, 3, {801, 420}, {390, 380}, {289, 409}},
        {3, 5, {790, 168}, {430, 367}, {428, 358}},
        {4, 2, {771, 653}, {330, 460}, {330, 460}},
    };
    for (const Case& c : cases) {
        DotPlay play(c.picture);
        EXPECT_EQ(play.home(c.i), c.home) << c.picture << " " << c.i;
        EXPECT_EQ(play.icon(c.i)->getPosition(), c.home);
        EXPECT_EQ(play.item(c.i)->getPosition(), c.item);
        EXPECT_EQ(play.outline(c.i)->getPosition(), c.outline);
        EXPECT_FLOAT_EQ(play.outline(c.i)->getScaleX(), 0.9f);
        EXPECT_FLOAT_EQ(play.item(c.i)->getScaleX(), 0);
        EXPECT_EQ(play.icon(c.i)->getLocalZOrder(), 5);
        EXPECT_EQ(play.item(c.i)->getLocalZOrder(), 3);
        EXPECT_EQ(play.outline(c.i)->getLocalZOrder(), 4);
        // The snow picture shows the icon's own image once placed.
        const std::string n = std::to_string(c.i) + " of " + std::to_string(c.picture);
        const std::string shown = c.picture == 4 ? "Dotted Item_Icon(Outside Panel)" + n + ".png"
                                                 : "Dotted Item_in Bg (Panel)" + n + ".png";
        EXPECT_EQ(play.item(c.i)->getTexture()->getName(), shown);
    }
}

TEST_F(DotMatching, TheIconsGrowInOneAfterAnother) {
    EXPECT_EQ(puzzle->getSettingPanal()->getLocalZOrder(), 500);
    EXPECT_EQ(puzzle->getBackMenu()->getTag(), 555555555);
    EXPECT_FLOAT_EQ(puzzle->getBackButton()->getScaleX(), 0.8f);
    game.advance(0.15);
    EXPECT_GT(icon(1)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(icon(3)->getScaleX(), 0.0f);
    game.advance(0.6);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FLOAT_EQ(icon(i)->getScaleX(), 1.0f) << i;
}

TEST_F(DotMatching, TheIconRidesUnderTheFingerAndShowsTheItemOnItsOutline) {
    game.advance(1.0);
    const Vec2 from = icon(2)->getPosition();
    touchDown(from.x, from.y);
    game.frames(1);
    EXPECT_EQ(icon(2)->getTag(), 10);
    EXPECT_EQ(icon(2)->getLocalZOrder(), 100);
    EXPECT_EQ(game.plays("tap button.mp3"), 1);
    touchMove(300, 400);
    game.frames(1);
    EXPECT_EQ(icon(2)->getPosition(), Vec2(300, 250));
    EXPECT_EQ(puzzle->getSettingPanal()->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
    const Vec2 to = onto(2);
    touchMove(to.x, to.y);
    touchUp(to.x, to.y);
    game.frames(1);
    EXPECT_EQ(game.plays("character & object put.mp3"), 1);
    EXPECT_FALSE(icon(2)->isVisible());
    EXPECT_EQ(outline(2)->getPosition(), Vec2(kParked, kParked));
    EXPECT_EQ(puzzle->placedCount, 1);
    game.advance(1.2);
    EXPECT_FLOAT_EQ(item(2)->getScaleX(), 1.0f);  // the jelly brings it into view
    // Item 1, tested first, went home (it was there already) and the touch was off for 0.3 s.
    EXPECT_EQ(icon(1)->getPosition(), home(1));
}

TEST(DotMatchingDrops, AnIconOnAnotherItemsOutlineGoesHome) {
    struct Case {
        const char* name;
        int target;  // the outline it is dropped on (0: the icon column)
        int wrongLines;
    };
    for (const Case& c : {Case{"another outline", 3, 1}, Case{"over the column", 0, 0}}) {
        DotPlay play;
        play.game.advance(4.5);  // the welcome is over
        const Vec2 finger = c.target ? play.onto(c.target) : Vec2(700, 400);
        ASSERT_EQ(finger.x < 675, c.target != 0);
        play.drag(1, finger);
        EXPECT_EQ(play.game.wrongLines(), c.wrongLines) << c.name;
        EXPECT_EQ(play.puzzle->placedCount, 0) << c.name;
        EXPECT_EQ(play.icon(1)->getTag(), 0);
        EXPECT_FALSE(play.puzzle->isTouchOn());
        play.game.advance(0.35);
        EXPECT_TRUE(play.puzzle->isTouchOn());
        EXPECT_EQ(play.icon(1)->getPosition(), play.home(1)) << c.name;
        EXPECT_NE(play.outline(3)->getPositionX(), kParked);
    }
}

TEST_F(DotMatching, TheMatchSquareIsTenUnitsAboutTheOutlinesCentre) {
    game.advance(4.5);
    // The icon is 96 wide once its jelly has settled: its edge reaches 48 from its anchor, the
    // square 5 more.
    auto dropSettled = [this](Vec2 finger) {
        const Vec2 from = icon(4)->getPosition();
        touchDown(from.x, from.y);
        game.advance(0.6);
        touchMove(finger.x, finger.y);
        touchUp(finger.x, finger.y);
        game.frames(1);
    };
    dropSettled(onto(4, {54, 0}));
    game.advance(0.4);
    EXPECT_EQ(puzzle->placedCount, 0);
    EXPECT_EQ(icon(4)->getPosition(), home(4));
    dropSettled(onto(4, {52, 0}));
    EXPECT_EQ(puzzle->placedCount, 1);
}

TEST_F(DotMatching, NoLineBeforeTheWelcomeIsOverAndNoneOverAnother) {
    game.advance(1.0);
    EXPECT_EQ(game.plays("MATCH THE IMAGES WITH THE DOTS IN THE PICTURES.mp3"), 1);
    drag(1, onto(1));
    game.advance(0.4);
    drag(2, onto(3));
    game.advance(4.35 - 1.5);
    EXPECT_EQ(game.compliments() + game.wrongLines(), 0);
    EXPECT_TRUE(puzzle->voiceBusy);
    game.advance(0.1);
    EXPECT_FALSE(puzzle->voiceBusy);
    drag(2, onto(2));
    EXPECT_EQ(game.compliments(), 1);
    game.advance(0.4);
    drag(3, {300, 300});  // a miss over the picture, but the line is busy
    EXPECT_EQ(game.wrongLines(), 0);
}

TEST_F(DotMatching, TheFifthItemEndsThePuzzleThreeSecondsLater) {
    solve();
    EXPECT_EQ(puzzle->placedCount, 0);
    EXPECT_EQ(puzzle->getSettingPanal()->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
    game.advance(3.0 - 0.4 - 0.1);
    EXPECT_TRUE(game.log().contains("Level Complete Particle Start"));
    EXPECT_EQ(runningSceneClassName(), "Phase2_DottedActivity");
    game.advance(0.2);
    EXPECT_EQ(game.director().getSceneStackSize(), 1u);
    EXPECT_EQ(game.runningLayer<TestScene>(), game.outdoor);
}

}  // namespace
