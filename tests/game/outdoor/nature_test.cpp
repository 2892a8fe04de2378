// The nature scene played as a child plays it, headless: the snow, spring, every prop that
// answers a tap, and the rules that keep a tap from doing the wrong thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/Menu.h"
#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/ParticleSetup.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

class NatureScene : public ::testing::Test {
  protected:
    NatureScene() {
        auto scene = Phase2_NatureView::scene();
        view = static_cast<Phase2_NatureView*>(scene->getChildren().front().get());
        game.runScene(scene);
    }

    /// A point of `node`'s box, on screen, that lies in none of the `blockers`' boxes.
    static Vec2 freePoint(const Node* node, std::initializer_list<const Node*> blockers = {}) {
        return freePoint(node, std::vector<const Node*>(blockers));
    }
    static Vec2 freePoint(const Node* node, const std::vector<const Node*>& blockers) {
        const Rect box = node->getBoundingBox();
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) {
                const Vec2 p{box.getMinX() + box.size.width * static_cast<float>(i) / 10,
                             box.getMinY() + box.size.height * static_cast<float>(j) / 10};
                if (p.x < 1 || p.x > 1023 || p.y < 1 || p.y > 767) continue;
                bool blocked = false;
                for (const Node* b : blockers)
                    if (b != node && b->getBoundingBox().contains(p)) blocked = true;
                if (!blocked) return p;
            }
        ADD_FAILURE() << "no free point on the node";
        return {};
    }
    void tapAt(Vec2 p) { game.tapAt(p); }

    // Winter's blockers of snow piece i: the ice sheet and the pieces before it still lying.
    std::vector<const Node*> snowBlockers(int i) const {
        std::vector<const Node*> out{view->iceSheet};
        for (int j = 0; j < i; ++j)
            if (!view->snowTapped[static_cast<size_t>(j)]) out.push_back(view->snow[j]);
        return out;
    }
    void clearSnow(int piece) {
        tapAt(freePoint(view->snow[piece], snowBlockers(piece)));
        ASSERT_EQ(view->snowTapped[static_cast<size_t>(piece)], 1) << "piece " << piece + 1;
        game.advance(1.1);  // faded and gone
    }
    void bringSpring() {
        for (int piece = 0; piece < nature::kSnowCount; ++piece)
            clearSnow(piece);
        ASSERT_EQ(view->springArrived, 1);
        game.advance(2.1);  // the idle cat sits down
    }
    // Every prop the rule tests before the plants, in spring.
    std::vector<const Node*> springBlockers() const {
        std::vector<const Node*> out;
        for (auto* n : view->trees)
            out.push_back(n);
        out.push_back(view->iceSheet);
        out.push_back(view->turtle);
        for (auto* n : view->flowers)
            out.push_back(n);
        for (auto* n : view->bushes)
            out.push_back(n);
        for (auto* n : view->floes)
            out.push_back(n);
        out.push_back(view->idleCat);
        return out;
    }
    std::string pose(SkeletonNode* creature) const {
        const TrackEntry* entry = creature->getCurrent(nature::kTrack);
        return entry ? entry->getAnimationName() : "";
    }
    float m() const { return 1.0f; }  // the window is the design size

    OutdoorFixture game;
    Phase2_NatureView* view = nullptr;
};

TEST_F(NatureScene, OpensInWinterWithTheIntroLineAndTheSharedPieces) {
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.sendScreen \"Florimo :: Phase2_NatureView\"");
    game.advance(0.4);
    EXPECT_EQ(game.plays("TAP ON THE SNOW .mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(game.plays("TAP ON THE SNOW .mp3"), 1);
    EXPECT_EQ(view->springArrived, 0);
    EXPECT_EQ(view->getSettingPanal()->getLocalZOrder(), 1000);
    EXPECT_EQ(view->getPuzzleMenu()->getLocalZOrder(), 1000);
    EXPECT_EQ(view->getPuzzleMenu()->getPosition(), Vec2(880, 700));
    EXPECT_EQ(view->getParticleLayer()->getLocalZOrder(), 50);
    // Spring's creatures wait off screen.
    EXPECT_EQ(view->birds->getPositionX(), 100000);
    EXPECT_EQ(view->idleCat->getPositionX(), 100000);
    EXPECT_FLOAT_EQ(view->walkingCat->getPositionX(), -1171.387085f + 44);
    EXPECT_LT(view->walkingCat->getScaleX(), 0);  // mirrored
}

TEST_F(NatureScene, WinterAnswersOnlySnowIceAndFloes) {
    // A tree, a flower, a bush, the mire and the pond wait for spring.
    for (const Node* prop : std::initializer_list<const Node*>{view->trees[0], view->flowers[0],
                                                               view->bushes[0], view->mire}) {
        const float before = prop->getScaleX();
        view->touchPoint = freePoint(prop);
        // Only what lies on top could answer: skip if a snow piece is there.
        bool snowThere = false;
        for (auto* s : view->snow)
            if (s->getBoundingBox().contains(view->touchPoint)) snowThere = true;
        if (snowThere || view->iceSheet->getBoundingBox().contains(view->touchPoint)) continue;
        view->applyTap();
        EXPECT_EQ(prop->getScaleX(), before);
    }
    EXPECT_EQ(game.plays("plant tap to grow.mp3"), 0);
    EXPECT_EQ(view->grassShown, 0);
    EXPECT_EQ(view->fishCount, 0);
}

TEST_F(NatureScene, TwelveSnowPiecesBringSpringOnce) {
    for (int piece = 0; piece < nature::kSnowCount; ++piece) {
        EXPECT_EQ(view->springArrived, 0) << "before piece " << piece + 1;
        clearSnow(piece);
        EXPECT_EQ(view->snow[piece]->getScaleX(), 0);
        EXPECT_EQ(view->snow[piece]->getOpacity(), 0);
    }
    EXPECT_EQ(game.plays("tap button.mp3"), 12);
    EXPECT_EQ(view->springArrived, 1);
    // Birds on their round, butterflies coming in, the cat walking.
    EXPECT_EQ(view->birds->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(view->walkingCat->getNumberOfRunningActions(), 1u);
    game.advance(3.1);
    EXPECT_EQ(game.plays("bird fly.mp3"), 1);
    EXPECT_FALSE(view->walkingCat->isVisible());
    EXPECT_TRUE(view->idleCat->isVisible());
    EXPECT_FLOAT_EQ(view->idleCat->getPositionX(), 857 - 280);
    EXPECT_FLOAT_EQ(view->idleCat->getPositionY(), 308 + 15);
    // Butterfly 1 has landed by (900·fx − 280, ...) and hovers back towards (835·fx − 280, ...).
    EXPECT_GT(view->butterflies[0]->getPositionX(), 835 - 280);
    EXPECT_LT(view->butterflies[0]->getPositionX(), 900 - 280);
    EXPECT_EQ(view->butterflies[2]->getNumberOfRunningActions(), 1u);
    // Taps after spring never bring it again.
    tapAt(freePoint(view->mire));
    tapAt({512, 100});
    game.advance(1);
    EXPECT_EQ(view->birds->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(view->springArrived, 1);
}

TEST_F(NatureScene, TheLastTwoPiecesInEitherOrderBringSpringExactlyOnce) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        auto scene = Phase2_NatureView::scene();
        view = static_cast<Phase2_NatureView*>(scene->getChildren().front().get());
        game.runScene(scene);
        game.frames(1);
        for (int piece = 0; piece < 10; ++piece)
            clearSnow(piece);
        // Tapped at once, one after the other, while the first still fades.
        const Vec2 p10 = freePoint(view->snow[10], snowBlockers(10));
        const Vec2 p11 = freePoint(view->snow[11], snowBlockers(11));
        tapAt(reversed ? p11 : p10);
        EXPECT_EQ(view->springArrived, 0);
        tapAt(reversed ? p10 : p11);
        EXPECT_EQ(view->springArrived, 1);
        EXPECT_EQ(view->birds->getNumberOfRunningActions(), 1u);
        tapAt(p10);
        tapAt(p11);
        EXPECT_EQ(view->birds->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(NatureScene, AFadingSnowPiecePassesTheTapOn) {
    // Snow piece 4 lies over snow piece 8, and both over ice floe 1, right of the ice sheet.
    const Vec2 p{840, 500};
    ASSERT_TRUE(view->snow[3]->getBoundingBox().contains(p));
    ASSERT_TRUE(view->snow[7]->getBoundingBox().contains(p));
    ASSERT_TRUE(view->floes[0]->getBoundingBox().contains(p));
    ASSERT_FALSE(view->iceSheet->getBoundingBox().contains(p));
    tapAt(p);
    EXPECT_EQ(view->snowTapped[3], 1);
    EXPECT_EQ(view->snowTapped[7], 0);
    tapAt(p);  // piece 4 still fades: the tap goes on to piece 8
    EXPECT_EQ(view->snowTapped[7], 1);
    EXPECT_EQ(view->floeTapped[0], 0);
    tapAt(p);  // both fade: the floe under them sinks
    EXPECT_EQ(view->floeTapped[0], 1);
    EXPECT_EQ(game.plays("tap in water.mp3"), 1);
    tapAt(p);  // nothing more there
    game.advance(1.5);
    EXPECT_EQ(game.plays("tap button.mp3"), 2);
    EXPECT_EQ(game.plays("tap in water.mp3"), 1);
    EXPECT_EQ(view->floes[0]->getOpacity(), 0);
    EXPECT_FLOAT_EQ(view->floes[0]->getPositionY(), 499 - 10);
}

TEST_F(NatureScene, TheIceSheetTappedTwiceStartsItsExitAgain) {
    const Vec2 onIce = freePoint(view->iceSheet);
    const Vec2 turtleHome = view->turtle->getPosition();
    tapAt(onIce);
    EXPECT_EQ(view->iceSheet->getTexture()->getName(), "Ice_Crack.png");
    game.advance(0.5);
    tapAt(onIce);  // before the turtle's jump (0.8 s) and the fade
    EXPECT_EQ(game.plays("tap button.mp3"), 2);
    game.advance(0.5);  // 1.0 s after the first tap: the first jump would have landed
    EXPECT_EQ(view->turtle->getPosition(), turtleHome);
    game.advance(0.5);
    EXPECT_FLOAT_EQ(view->turtle->getPositionX(), 763);
    EXPECT_FLOAT_EQ(view->turtle->getPositionY(), 375);
    game.advance(1);  // 1.8 s after the second tap the sheet is gone
    EXPECT_EQ(view->iceSheet->getOpacity(), 0);
    EXPECT_FLOAT_EQ(view->iceSheet->getPositionX(), 10000000);
    EXPECT_FALSE(view->isScheduled("Appreciation"));
}

TEST_F(NatureScene, SpringPropsAnswerInTurn) {
    bringSpring();
    const auto blockers = springBlockers();

    // Trees grow once, to m; tree 5 is full size already.
    for (int t = 0; t < nature::kTreeCount; ++t) {
        Sprite* tree = view->trees[t];
        const float before = tree->getScaleX();
        tapAt(freePoint(tree, blockers));
        EXPECT_EQ(view->isScheduled("Appreciation"), before < m()) << "tree " << t;
        game.advance(1.1);
        EXPECT_FLOAT_EQ(tree->getScaleX(), m()) << "tree " << t;
    }
    EXPECT_EQ(game.plays("plant tap to grow.mp3"), 6);
    tapAt(freePoint(view->trees[0], blockers));
    EXPECT_EQ(game.plays("plant tap to grow.mp3"), 6);

    // Flowers grow, then wiggle back to m.
    for (int f = 0; f < nature::kFlowerCount; ++f) {
        Sprite* flower = view->flowers[f];
        tapAt(freePoint(flower, blockers));
        game.advance(0.3);
        EXPECT_EQ(flower->getScaleX(), m()) << "flower " << f;
        tapAt(freePoint(flower, blockers));
        EXPECT_GT(flower->getNumberOfRunningActions(), 0u);
        game.advance(0.9);
        EXPECT_EQ(flower->getScaleX(), m());
    }
    EXPECT_EQ(game.plays("plant tap to grow.mp3"), 12);

    // Bushes grow to 0.6, then wiggle back to 0.6; bush 2 stays mirrored.
    for (int b = 0; b < nature::kBushCount; ++b) {
        Sprite* bush = view->bushes[b];
        tapAt(freePoint(bush, blockers));
        game.advance(0.3);
        EXPECT_FLOAT_EQ(bush->getScaleX(), 0.6f);
        tapAt(freePoint(bush, blockers));
        EXPECT_GT(bush->getNumberOfRunningActions(), 0u);
        game.advance(0.9);
        EXPECT_FLOAT_EQ(bush->getScaleX(), 0.6f);
    }
    EXPECT_TRUE(view->bushes[1]->isFlippedX());
    EXPECT_EQ(game.plays("tap button.mp3"), 12 + 4);

    // The ice, then the turtle it covered.
    tapAt(freePoint(view->iceSheet, blockers));
    game.advance(2);
    tapAt(freePoint(view->turtle, blockers));
    EXPECT_EQ(game.plays("turtle.mp3"), 1);
    EXPECT_EQ(pose(view->turtle), "turtale_movement");

    // The cat hops and looks about.
    game.advance(1.1);
    tapAt(freePoint(view->idleCat, blockers));
    EXPECT_EQ(game.plays("cat.mp3"), 1);
    EXPECT_EQ(pose(view->idleCat), "cat_idle_movement");
    EXPECT_FALSE(view->isScheduled("Appreciation"));
}

TEST_F(NatureScene, PlantsWaitForTheMireThenGoThroughTheirStages) {
    bringSpring();
    auto blockers = springBlockers();
    // Before the mire: a plant's place does nothing.
    tapAt(freePoint(view->holes[0], blockers));
    EXPECT_EQ(view->plantStage[0], 0);
    EXPECT_EQ(game.plays("plant tap to grow.mp3"), 0);

    blockers.insert(blockers.end(), view->holes.begin(), view->holes.end());
    tapAt(freePoint(view->mire, blockers));
    EXPECT_EQ(view->grassShown, 1);
    EXPECT_TRUE(view->grass->isVisible());
    EXPECT_EQ(view->grass->getOpacity(), 255);
    blockers.resize(blockers.size() - view->holes.size());

    for (int p = 0; p < nature::kPlantCount; ++p) {
        SCOPED_TRACE(p);
        // The rows before a plant's own: the holes of plants still tiny, and (at stage 2) the
        // plants before it, which squash first.
        tapAt(freePoint(view->holes[p], blockers));
        EXPECT_EQ(view->plantStage[p], 1);
        EXPECT_FALSE(view->grass->isVisible());
        game.advance(0.3);
        EXPECT_FLOAT_EQ(view->plants[p]->getScaleX(), 0.8f);
        std::vector<const Node*> grown = blockers;
        for (int q = p + 1; q < nature::kPlantCount; ++q)
            grown.push_back(view->holes[q]);
        tapAt(freePoint(view->plants[p], grown));
        EXPECT_EQ(view->plantStage[p], 2);
        EXPECT_EQ(view->plants[p]->getTexture()->getName(), "Phase2_NatureView_Plant7.png");
        std::vector<const Node*> final = grown;
        for (int q = 0; q < p; ++q)
            final.push_back(view->plants[q]);
        tapAt(freePoint(view->plants[p], final));
        EXPECT_EQ(view->plantStage[p], 2);
        float least = 1;
        for (int frame = 0; frame < 30; ++frame) {
            game.frames(1);
            least = std::min(least, view->plants[p]->getScaleX());
        }
        EXPECT_FLOAT_EQ(least, 0.6f);                         // squashed
        EXPECT_FLOAT_EQ(view->plants[p]->getScaleX(), 0.8f);  // and back
    }
    // The grass never comes back: the mire is done.
    tapAt(freePoint(view->mire, blockers));
    EXPECT_FALSE(view->grass->isVisible());
}

TEST_F(NatureScene, APondTapShowsAFishOnlyWhereTheWaterShows) {
    bringSpring();
    const Vec2 water{560, 300}, bank{335, 232};
    ASSERT_TRUE(view->pond->getBoundingBox().contains(water));
    ASSERT_TRUE(view->pond->getBoundingBox().contains(bank));
    tapAt(bank);
    EXPECT_EQ(view->fishCount, 0);
    EXPECT_FALSE(view->isScheduled("Appreciation"));
    tapAt(water);
    EXPECT_EQ(view->fishCount, 1);
    EXPECT_TRUE(view->isScheduled("Appreciation"));
    EXPECT_EQ(game.plays("fish water in.mp3"), 1);
    tapAt(water + Vec2(20, 0));
    EXPECT_EQ(view->fishCount, 2);
    EXPECT_NE(view->getChildByTag(2), nullptr);
    game.advance(0.5);
    EXPECT_EQ(game.plays("fish water out tap.mp3"), 2);
}

TEST_F(NatureScene, ComplimentsFollowTheirSchedule) {
    // Snow: all but pieces 8 and 11.
    const bool snowCompliment[nature::kSnowCount] = {true, true,  true, true, true,  true,
                                                     true, false, true, true, false, true};
    for (int piece = 0; piece < nature::kSnowCount; ++piece) {
        tapAt(freePoint(view->snow[piece], snowBlockers(piece)));
        EXPECT_EQ(view->isScheduled("Appreciation"), snowCompliment[piece]) << piece + 1;
        game.advance(1.1);
    }
    // Floe 1 yes, floe 2 no.
    tapAt(freePoint(view->floes[0], {view->iceSheet}));
    EXPECT_TRUE(view->isScheduled("Appreciation"));
    game.advance(1.1);
    tapAt(freePoint(view->floes[1], {view->iceSheet}));
    EXPECT_FALSE(view->isScheduled("Appreciation"));
}

TEST_F(NatureScene, AppreciationSpeaksAboutHalfTheTime) {
    const char* expected[] = {
        "LOVELY .mp3", "THAT'S AMAZING .mp3", "YOU HAVE A GREAT SPEED .mp3", nullptr, nullptr,
        nullptr,       "LOVELY .mp3"};
    for (uint32_t r = 0; r < 7; ++r) {
        game.audio().clearCalls();
        Random::queue(r);
        view->Appreciation();
        const auto calls = game.audio().lines();
        if (expected[r])
            EXPECT_TRUE(game.audio().wasEffectPlayed(expected[r])) << r;
        else
            EXPECT_TRUE(calls.empty()) << r;
    }
}

TEST_F(NatureScene, IdleTimersBlinkTheTurtleAndFromSpringTheCatLooksAbout) {
    game.advance(3.05);
    EXPECT_EQ(pose(view->turtle), "Idle_EB");
    Random::queue(4);  // "Happy"
    game.advance(7);
    EXPECT_EQ(pose(view->turtle), "Happy");
    bringSpring();
    Random::queue(2);
    view->Cat_IdleExpression();
    EXPECT_EQ(pose(view->idleCat), "cat_idle_looking_right_side_normal_EB");
    // Cat_EyeBlink blinks the turtle, not the cat.
    view->idleCat->setAnimation(nature::kTrack, "cat_idle", true);
    view->Cat_EyeBlink();
    EXPECT_EQ(pose(view->turtle), "Idle_EB");
    EXPECT_EQ(pose(view->idleCat), "cat_idle");
    EXPECT_TRUE(view->isScheduled("Cat_EyeBlink"));
    EXPECT_TRUE(view->isScheduled("Cat_IdleExpression"));
}

TEST_F(NatureScene, TheBackKeyDoesNothing) {
    keyTap(KeyCode::Back);
    game.advance(1);
    keyTap(KeyCode::Back);
    game.frames(2);
    EXPECT_EQ(runningSceneClassName(), "Phase2_NatureView");
}

TEST_F(NatureScene, TheExitPopupFreezesTheSceneAndNoLetsItGoOn) {
    clearSnow(0);
    game.tapOn(view->getSettingPanal()->getExitButton());
    auto* popup =
        static_cast<YES_NO_Popup*>(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    // A tap on the next snow piece does not reach the scene under the popup.
    const Vec2 piece2 = freePoint(view->snow[1], snowBlockers(1));
    tapAt(piece2);
    EXPECT_EQ(view->snowTapped[1], 0);
    game.tapOn(popup->getNoButton());
    game.advance(0.5);
    EXPECT_EQ(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag), nullptr);
    tapAt(piece2);
    EXPECT_EQ(view->snowTapped[1], 1);
}

TEST_F(NatureScene, InTheBackgroundSpringWaitsAndComesBackOnReturn) {
    for (int piece = 0; piece < 11; ++piece)
        clearSnow(piece);
    tapAt(freePoint(view->snow[11], snowBlockers(11)));
    ASSERT_EQ(view->springArrived, 1);
    game.app().applicationDidEnterBackground();
    const Vec2 birdsAt = view->birds->getPosition();
    game.advance(2);
    EXPECT_EQ(view->birds->getPosition(), birdsAt);
    game.app().applicationWillEnterForeground();
    game.advance(1);
    EXPECT_NE(view->birds->getPosition(), birdsAt);
}

TEST_F(NatureScene, TheIceSheetAnswersBeforeTheSnowOverIt) {
    const Vec2 p{760, 420};
    ASSERT_TRUE(view->iceSheet->getBoundingBox().contains(p));
    ASSERT_TRUE(view->snow[1]->getBoundingBox().contains(p));
    tapAt(p);
    EXPECT_EQ(view->iceSheet->getTexture()->getName(), "Ice_Crack.png");
    EXPECT_EQ(view->snowTapped[1], 0);
    game.advance(2);  // the sheet has gone: the snow piece answers now
    tapAt(p);
    EXPECT_EQ(view->snowTapped[1], 1);
}

TEST_F(NatureScene, ATouchThePlatformTakesAwayIsNoTap) {
    const Vec2 p = freePoint(view->iceSheet);
    touchDown(p.x, p.y);
    game.frames(1);
    touchCancel();
    game.frames(1);
    EXPECT_EQ(view->iceSheet->getTexture()->getName(), "Ice_Full.png");
    EXPECT_EQ(game.plays("tap button.mp3"), 0);
}

TEST(NatureSceneAssets, BrokenOrMissingFilesGivePlaceholdersAndTheSceneStillPlays) {
    OutdoorFixture game;
    game.addAsset("Turtle.json", "{ \"skeleton\": ");                 // cut short
    game.addAsset("Phase2_Natureview_BgI-Pad.png", "not a picture");  // unreadable
    auto scene = Phase2_NatureView::scene();
    auto* view = static_cast<Phase2_NatureView*>(scene->getChildren().front().get());
    game.runScene(scene);
    EXPECT_TRUE(game.log().contains("Turtle.json"));
    EXPECT_TRUE(game.log().contains("Phase2_Natureview_BgI-Pad.png"));
    game.tapOn(view->iceSheet);  // the turtle, empty, still jumps out
    game.advance(3.5);           // and blinks and looks about on its timers
    for (int piece = 0; piece < nature::kSnowCount; ++piece) {
        view->touchPoint = view->snow[piece]->getPosition();
        view->applyTap();
        game.advance(1.1);
    }
    EXPECT_EQ(view->springArrived, 1);
    view->touchPoint = view->turtle->getPosition();
    view->applyTap();
    view->touchPoint = {560, 300};  // the pond, behind a background that is all placeholder
    view->applyTap();
    game.advance(2);
    EXPECT_EQ(runningSceneClassName(), "Phase2_NatureView");
}

}  // namespace
