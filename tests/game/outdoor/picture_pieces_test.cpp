// The picture-piece puzzle: three cuts of the outdoor scene's picture solved in the round
// 4 -> 6 -> 9, the snap and the miss, the cut buttons, the voice lock, the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/outdoor/Phase2_PanelActivtiy.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/toolkit/ParticleSetup.h"
#include "tests/game/outdoor/PuzzleFixture.h"

namespace {

using namespace engine;
using namespace testing_support;
using Piece = Phase2_PanelActivtiy::Piece;

// A piece, icon or outline out of play stands at (kParked, kParked) instead of being removed, so
// the tests tell what is in play by its position.
constexpr float kParked = OutdoorPuzzle::kParked;

// Each TEST_F gets its own running puzzle from PanelPlay. The tests that walk a table use plain
// TEST and build a PanelPlay for each case, so nothing placed in one case carries over to the
// next.
class PicturePieces : public ::testing::Test, public PanelPlay {};

TEST(PicturePieceRules, TheShuffleSwapsFromTheLastPositionDownToTheSecond) {
    testing_support::Harness h;
    // j = 3: 1 mod 4 = 1; j = 2: 5 mod 3 = 2; j = 1: 7 mod 2 = 1.
    for (uint32_t r : {1u, 5u, 7u})
        Random::queue(r);
    // [0 1 2 3] -> swap 3,1 -> [0 3 2 1] -> swap 2,2 -> swap 1,1 -> plus one.
    EXPECT_EQ(panel::shuffledOrder(4), (std::vector<int>{1, 4, 3, 2}));
    // The queued draws are used up by now, so the order itself is unknown. Sorted, it must read 1
    // to n, which proves that no piece is missing or doubled.
    for (int n : {4, 6, 9}) {
        std::vector<int> order = panel::shuffledOrder(n);
        std::sort(order.begin(), order.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(order[static_cast<size_t>(i)], i + 1) << n;
    }
}

TEST(PicturePieceRules, BatchesAndTheRoundOfCuts) {
    // The batch ends are the numbers of placed pieces after which the column refills: every 2 in
    // the 4 cut, every 3 in the others. The last piece ends no batch, as nothing is left to bring
    // in, so the 9 cut has 3 and 6 but not 9.
    struct Case {
        int pieces;
        std::vector<int> batchEnds;
        int next;
    };
    for (const Case& c : {Case{4, {2}, 6}, Case{6, {3}, 9}, Case{9, {3, 6}, 4}}) {
        std::vector<int> ends;
        // The loop runs up to the full count, so a batch wrongly ended by the last piece would
        // show up in the list.
        for (int placed = 1; placed <= c.pieces; ++placed)
            if (panel::endsBatch(c.pieces, placed)) ends.push_back(placed);
        EXPECT_EQ(ends, c.batchEnds) << c.pieces;
        // The round closes on itself: after 9 comes 4 again, which lets a child start with
        // whichever cut they like.
        EXPECT_EQ(panel::nextCut(c.pieces), c.next);
    }
}

TEST_F(PicturePieces, BuildsTheBoardTheCutButtonsAndTheFirstBatch) {
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.sendScreen \"Florimo :: Phase2_PanelActivtiy\"");
    EXPECT_EQ(puzzle->getSettingPanal()->getLocalZOrder(), 500);
    EXPECT_EQ(puzzle->getParticleLayer()->getLocalZOrder(), 50);
    Menu* back = puzzle->getBackMenu();
    EXPECT_EQ(back->getTag(), 555555555);
    EXPECT_EQ(back->getLocalZOrder(), 1000);
    EXPECT_EQ(back->getPosition(), Vec2(80 - 44, 700));
    EXPECT_FLOAT_EQ(puzzle->getBackButton()->getScaleX(), 0.8f);

    const Vec2 buttons[] = {{240, 160}, {400, 160}, {550, 160}};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(puzzle->cutMenus[static_cast<size_t>(b)]->getPosition(), buttons[b]);
        // The arrays count from 0 but the tags from 1, and the tag matches the number that
        // buttonImage and pressCut take: 1 is the 4 cut, 2 the 6 cut, 3 the 9 cut.
        EXPECT_EQ(puzzle->cutButtons[static_cast<size_t>(b)]->getTag(), b + 1);
    }
    EXPECT_EQ(buttonImage(1), "Buttons of Panel ActivityButton_highlite_1.png");
    EXPECT_EQ(buttonImage(2), "Buttons of Panel ActivityButton_2.png");
    // The buttons start at nothing and grow in, so they are measured at full size only after the
    // second that follows.
    EXPECT_FLOAT_EQ(puzzle->cutButtons[2]->getScaleX(), 0);
    game.advance(1.0);
    for (MenuItemImage* button : puzzle->cutButtons) {
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
        EXPECT_EQ(button->getOpacity(), 255);
    }

    // The 4 cut's outlines on the board, the first two of its order in the column.
    const Vec2 outlines[] = {{278, 503}, {301, 350}, {491, 525}, {514, 371}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(piece(k).outline->getPosition(), outlines[k - 1]) << k;
        EXPECT_EQ(piece(k).outline->getLocalZOrder(), 5);
        EXPECT_EQ(piece(k).colour->getPosition(), Vec2(kParked, kParked));
    }
    // The order holds piece numbers counted from 1, the same numbers that piece() takes. Its first
    // two entries fill the two slots of the column and the third waits parked for the next batch.
    const auto& order = puzzle->current().order;
    EXPECT_EQ(piece(order[0]).icon->getPosition(), Vec2(865, 540));
    EXPECT_EQ(piece(order[1]).icon->getPosition(), Vec2(865, 305));
    EXPECT_FLOAT_EQ(piece(order[0]).icon->getScaleX(), 1.0f);  // the jelly has settled
    EXPECT_EQ(piece(order[2]).icon->getPosition(), Vec2(kParked, kParked));
    // The 6 and 9 cuts already exist at this point, and their outlines must stay away from the
    // board until their turn.
    for (int c : {1, 2})
        for (const Piece& p : puzzle->cuts[static_cast<size_t>(c)].pieces)
            EXPECT_EQ(p.outline->getPosition(), Vec2(kParked, kParked));
}

TEST(PicturePieceLayout, TheNaturePictureWidensThreeOutlinesOfTheNineCut) {
    for (int picture : {1, 2}) {
        PanelPlay play(picture);
        const auto& nine = play.puzzle->cuts[2].pieces;
        for (int k = 1; k <= 9; ++k) {
            // The widening is across only: the height stays 0.99 for every piece of both pictures.
            const float expected = (picture == 1 && k <= 3) ? 1.01f : 0.99f;
            EXPECT_FLOAT_EQ(nine[static_cast<size_t>(k - 1)].outline->getScaleX(), expected)
                << picture << " " << k;
            EXPECT_FLOAT_EQ(nine[static_cast<size_t>(k - 1)].outline->getScaleY(), 0.99f);
        }
        // Index 4 is piece 5, and the file name carries both piece and picture: for picture 2 it
        // is "Panel Activtiy_color9Part_5Of2.png".
        EXPECT_EQ(static_cast<Sprite*>(nine[4].colour)->getTexture()->getName(),
                  "Panel Activtiy_color9Part_5Of" + std::to_string(picture) + ".png");
    }
}

TEST_F(PicturePieces, ThePieceRidesUnderTheFingerAndTheColumnRefillsAfterABatch) {
    game.advance(1.0);
    const int k = readyPiece();
    const Vec2 icon = piece(k).icon->getPosition();
    touchDown(icon.x, icon.y);
    game.frames(1);
    // Tag 10 marks the icon whose piece is in the hand; a miss sets it back to 0. The icon is
    // hidden, not parked, so its slot is kept for the way back.
    EXPECT_EQ(piece(k).icon->getTag(), 10);
    EXPECT_FALSE(piece(k).icon->isVisible());
    // The coloured piece hangs 150 units below the finger, so a finger at (400, 500) holds it at
    // (400, 350).
    EXPECT_EQ(piece(k).colour->getPosition(), icon - Vec2(0, 150));
    EXPECT_EQ(puzzle->getSettingPanal()->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
    touchMove(400, 500);
    game.frames(1);
    EXPECT_EQ(piece(k).colour->getPosition(), Vec2(400, 350));
    // Held pieces are drawn at 50, above the outlines at 5.
    EXPECT_EQ(piece(k).colour->getLocalZOrder(), 50);
    const Vec2 target = fingerFor(k);
    touchMove(target.x, target.y);
    touchUp(target.x, target.y);
    game.advance(0.3);
    // The drop sets the piece exactly on its outline's place, and the outline it covers is parked.
    EXPECT_EQ(piece(k).colour->getPosition(), puzzle->outlinePlace(4, k));
    EXPECT_EQ(piece(k).outline->getPosition(), Vec2(kParked, kParked));
    EXPECT_EQ(game.plays("picture card put.mp3"), 1);
    EXPECT_EQ(puzzle->placedCount, 1);

    ASSERT_TRUE(placeOne());
    // The second piece ends the batch of the 4 cut, but the refill runs on a timer. It is seen
    // pending first, then the 0.6 s lets it happen.
    EXPECT_TRUE(flow::pending(*puzzle, panel::kCreateNext));
    game.advance(0.6);
    const auto& order = puzzle->current().order;
    EXPECT_EQ(piece(order[2]).icon->getPosition(), Vec2(865, 540));
    EXPECT_EQ(piece(order[3]).icon->getPosition(), Vec2(865, 305));
}

TEST(PicturePieceDrops, ASnapNeedsTheAnchorWithinFortyUnitsOnBothAxes) {
    struct Case {
        Vec2 off;
        bool snaps;
    };
    // The limit counts for each axis by itself and includes 40. So (-40, 40) snaps although it is
    // about 57 units away in a straight line, while (0, 40.5) is already a miss.
    const Case cases[] = {{{0, 0}, true},     {{40, 0}, true},  {{0, -40}, true},
                          {{-40, 40}, true},  {{41, 0}, false}, {{0, 40.5f}, false},
                          {{-41, -41}, false}};
    for (const Case& c : cases) {
        PanelPlay play;
        play.game.advance(1.0);
        const int k = play.readyPiece();
        // With no offset, fingerFor gives the finger's point that lands the piece on its place,
        // with the piece's hang below the finger already counted in. The offset then shifts the
        // drop by a known amount.
        play.dropAt(k, play.fingerFor(k, c.off));
        EXPECT_EQ(play.puzzle->placedCount, c.snaps ? 1 : 0) << c.off.x << "," << c.off.y;
        EXPECT_EQ(play.game.plays("picture card put.mp3"), c.snaps ? 1 : 0);
    }
}

TEST(PicturePieceDrops, AMissOverTheBoardSaysSoAndOneOverTheColumnIsSilent) {
    struct Case {
        float fingerX;
        int wrongLines;
    };
    // 675 and beyond is the icon column.
    for (const Case& c : {Case{600, 1}, Case{674, 1}, Case{675, 0}, Case{700, 0}}) {
        PanelPlay play;
        play.game.advance(3.6);  // the welcome is over
        const int k = play.readyPiece();
        const Vec2 icon = play.piece(k).icon->getPosition();
        // A finger at height 200 holds the piece at 50, far below the 4 cut's lowest outline at
        // 350, so no drop in this table can snap.
        play.dropAt(k, {c.fingerX, 200});
        EXPECT_EQ(play.game.wrongLines(), c.wrongLines) << c.fingerX;
        EXPECT_EQ(play.game.compliments(), 0);
        EXPECT_EQ(play.puzzle->placedCount, 0);
        EXPECT_EQ(play.piece(k).icon->getTag(), 0);
        // The touch is off for 0.5 s while the piece glides back under its icon.
        EXPECT_FALSE(play.puzzle->isTouchOn());
        EXPECT_FALSE(play.piece(k).icon->isVisible());
        // Just over the 0.5 s of the glide: touch comes back on, the icon shows again in its old
        // slot, and the coloured piece is parked.
        play.game.advance(0.55);
        EXPECT_TRUE(play.puzzle->isTouchOn());
        EXPECT_TRUE(play.piece(k).icon->isVisible());
        EXPECT_EQ(play.piece(k).icon->getPosition(), icon);
        EXPECT_EQ(play.piece(k).colour->getPosition(), Vec2(kParked, kParked));
    }
}

TEST_F(PicturePieces, NoLineBeforeTheWelcomeIsOverAndNoneOverAnother) {
    // The welcome line at 1 s, lasting 2.53 s; lines are free from 3.53 s.
    game.advance(1.0);
    EXPECT_EQ(game.plays("TIME TO PLACE SOME JIGSAW PUZZLE .mp3"), 1);
    int k = readyPiece();
    dropAt(k, {600, 200});  // a miss at about 1 s
    game.advance(0.6);
    ASSERT_TRUE(placeOne());  // a snap before 3.53 s
    EXPECT_EQ(game.compliments() + game.wrongLines(), 0);
    // The steps so far add up to about 1.7 s, touches included. This brings the clock to about
    // 3.50, just short of 3.53, and the next 0.1 s carries it past the end of the welcome.
    game.advance(3.50 - 1.7);
    ASSERT_TRUE(puzzle->voiceBusy);
    game.advance(0.1);
    EXPECT_FALSE(puzzle->voiceBusy);
    // This is the second piece placed, so it earns the first compliment and also ends the batch,
    // which is why the column must refill before the next drop.
    ASSERT_TRUE(placeOne());
    EXPECT_EQ(game.compliments(), 1);
    // A line keeps the others away for 5 s; the effects still happen.
    game.advance(1.2);  // the next batch comes in
    k = readyPiece();
    // readyPiece gives 0 when no icon can be picked up, and 0 is no piece number.
    ASSERT_NE(k, 0);
    dropAt(k, {600, 200});
    EXPECT_EQ(game.wrongLines(), 0);
    // With the 1.2 s before it this makes about 5.7 s since the compliment, so the 5 s lock is
    // over and the same miss is now spoken.
    game.advance(4.5);
    k = readyPiece();
    dropAt(k, {600, 200});
    EXPECT_EQ(game.wrongLines(), 1);
}

TEST_F(PicturePieces, PressingTheCutInPlayStartsItOver) {
    game.advance(1.0);
    ASSERT_TRUE(placeOne());
    // Finds the placed piece by its coloured part, the one that has left the parking place. It has
    // to be looked up before the restart, which parks it again.
    const int placed = [&] {
        for (int k = 1; k <= 4; ++k)
            if (piece(k).colour->getPositionX() < kParked) return k;
        return 0;
    }();
    ASSERT_NE(placed, 0);
    game.advance(0.5);
    pressCut(1);
    EXPECT_EQ(game.plays("tap button.mp3"), 2);  // the icon's, then the button's
    EXPECT_EQ(puzzle->mode, 4);
    EXPECT_EQ(puzzle->placedCount, 0);
    EXPECT_EQ(buttonImage(1), "Buttons of Panel ActivityButton_highlite_1.png");
    EXPECT_EQ(piece(placed).colour->getPosition(), Vec2(kParked, kParked));
    // All four outlines must be back, including the one parked when its piece snapped in.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(piece(k).outline->getPosition(), puzzle->outlinePlace(4, k)) << k;
    // The order is read after the press, so the slots are checked against the order now in play.
    const auto& order = puzzle->current().order;
    EXPECT_EQ(piece(order[0]).icon->getPosition(), Vec2(865, 540));
    EXPECT_EQ(piece(order[1]).icon->getPosition(), Vec2(865, 305));
    EXPECT_TRUE(piece(order[0]).icon->isVisible());
    EXPECT_EQ(piece(order[2]).icon->getPosition(), Vec2(kParked, kParked));
    // Starting over is not finishing: the cut must not count as done.
    EXPECT_FALSE(puzzle->done4);
}

TEST_F(PicturePieces, AnotherCutButtonBringsThatCutWithItsColumn) {
    game.advance(1.0);
    ASSERT_TRUE(placeOne());
    // The cut changes while that refill is still waiting, and the second after the press runs past
    // its due time. If it still fired, icons of the 4 cut would turn up in the new column, so all
    // of them are checked as parked below.
    ASSERT_TRUE(placeOne());  // the next batch is due in 0.5 s: it belongs to the 4 cut
    pressCut(2);
    game.advance(1.0);
    EXPECT_EQ(puzzle->mode, 6);
    EXPECT_EQ(puzzle->placedCount, 0);
    const auto& order = puzzle->current().order;
    const Vec2 slots[] = {{845, 650}, {865, 410}, {825, 206}};
    // Earlier slots are drawn over later ones.
    const int z[] = {5, 4, 3};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(piece(order[static_cast<size_t>(s)]).icon->getPosition(), slots[s]) << s;
        EXPECT_EQ(piece(order[static_cast<size_t>(s)]).icon->getLocalZOrder(), z[s]);
    }
    for (const Piece& p : puzzle->cuts[0].pieces) {
        EXPECT_EQ(p.icon->getPosition(), Vec2(kParked, kParked));
        EXPECT_EQ(p.outline->getPosition(), Vec2(kParked, kParked));
        EXPECT_EQ(p.colour->getPosition(), Vec2(kParked, kParked));
    }
    EXPECT_EQ(buttonImage(1), "Buttons of Panel ActivityButton_1.png");
    EXPECT_EQ(buttonImage(2), "Buttons of Panel ActivityButton_highlite_2.png");
}

TEST_F(PicturePieces, FinishingTheNineCutFirstLeadsToFourThenSixThenTheEnd) {
    game.advance(1.0);
    pressCut(3);
    game.advance(1.0);
    ASSERT_EQ(puzzle->mode, 9);
    solveCut();
    EXPECT_TRUE(puzzle->done9);
    // After 9 the round goes to 4 and then to 6. The cut after 6 would be 9, which is already
    // done, so the puzzle ends when all three flags are set and not at a particular cut.
    EXPECT_EQ(puzzle->mode, 4);
    EXPECT_EQ(buttonImage(1), "Buttons of Panel ActivityButton_highlite_1.png");
    solveCut();
    EXPECT_EQ(puzzle->mode, 6);
    // Two cuts are done and the puzzle is still on top of the outdoor scene, so it has not left
    // early.
    EXPECT_EQ(game.director().getSceneStackSize(), 2u);
    solveCut();
    EXPECT_TRUE(puzzle->done4 && puzzle->done6 && puzzle->done9);
    // The last cut leaves the puzzle on screen for a while; the scene is popped within the 2 s
    // that follow.
    EXPECT_EQ(runningSceneClassName(), "Phase2_PanelActivtiy");
    game.advance(2.0);
    EXPECT_EQ(game.director().getSceneStackSize(), 1u);
}

TEST_F(PicturePieces, ACutEndsWithTheButtonsOffAndTheBurstThenTheNextCut) {
    game.advance(1.0);
    for (int placed = 0; placed < 4; ++placed)
        ASSERT_TRUE(placeOne());
    // The buttons are off from the last snap until the next cut stands, so no press can change the
    // cut in between.
    for (Menu* menu : puzzle->cutMenus)
        EXPECT_FALSE(menu->isEnabled());
    game.advance(0.6);
    EXPECT_TRUE(game.log().contains("Level Complete Particle Start"));
    // Together with the 0.6 s before, 2.05 s have passed since the last piece, enough for the
    // change to the 6 cut. The old pieces are then parked and the new outlines are on the board.
    game.advance(1.45);
    EXPECT_TRUE(puzzle->done4);
    EXPECT_EQ(puzzle->mode, 6);
    for (Menu* menu : puzzle->cutMenus)
        EXPECT_TRUE(menu->isEnabled());
    for (const Piece& p : puzzle->cuts[0].pieces)
        EXPECT_EQ(p.colour->getPosition(), Vec2(kParked, kParked));
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(piece(k).outline->getPosition(), puzzle->outlinePlace(6, k));
}

}  // namespace
