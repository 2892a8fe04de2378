// What the two puzzles' tests share: an outdoor scene to push a puzzle over (a stand-in with a
// sprite on the move, so a frozen and resumed state shows), the child's drag in three steps,
// and the spoken lines and ambient sounds heard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEvent.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "game/app/Globals.h"
#include "game/outdoor/OutdoorPuzzle.h"
#include "game/outdoor/Phase2_DottedActivity.h"
#include "game/outdoor/Phase2_PanelActivtiy.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace testing_support {

class PuzzleFixture : public OutdoorFixture {
  public:
    /// The outdoor scenes by picture: their class names, for the stand-ins.
    static constexpr const char* kOutdoorScenes[] = {"Phase2_NatureView", "Phase2_beachView",
                                                     "Phase2_FarmView", "Phase4_SnowView"};

    /// A stand-in outdoor scene of `picture` on stage, then the puzzle P pushed over it.
    template <class P>
    P* pushOverStandIn(int picture, const std::function<void(PuzzleFixture&)>& prepare = nullptr) {
        if (prepare) prepare(*this);
        Bunch_Level_Selected = picture;
        outdoor = runTestScene(kOutdoorScenes[std::clamp(picture, 1, 4) - 1]);
        advance(0.5);
        director().pushScene(P::scene());
        frames(1);  // the scene's last frame before the puzzle
        moverAtPush = outdoor->mover->getPositionX();
        audio().clearCalls();
        return runningLayer<P>();
    }

    /// The finger goes down at `from`, moves to `to` and comes up there, a frame each.
    void carry(engine::Vec2 from, engine::Vec2 to) {
        touchDown(from.x, from.y);
        frames(1);
        touchMove(to.x, to.y);
        frames(1);
        touchUp(to.x, to.y);
        frames(1);
    }

    /// How many of `lines` were played since the calls were last cleared.
    int played(std::initializer_list<const char*> lines) {
        int n = 0;
        for (const char* line : lines)
            n += plays(line);
        return n;
    }
    template <size_t N>
    int played(const char* const (&lines)[N]) {
        int n = 0;
        for (const char* line : lines)
            n += plays(line);
        return n;
    }
    int compliments() { return played(puzzle::kRightLines); }
    int wrongLines() { return played(puzzle::kWrongLines); }

    /// Every effect started since the calls were last cleared: file and loop flag.
    std::vector<std::pair<std::string, bool>> effectsStarted() {
        std::vector<std::pair<std::string, bool>> out;
        for (const engine::AudioEvent& e : audio().calls())
            if (e.call == engine::AudioCall::EffectPlay) out.emplace_back(e.file, e.loop);
        return out;
    }

    TestScene* outdoor = nullptr;
    float moverAtPush = 0;
};

using Prepare = std::function<void(PuzzleFixture&)>;

// One visit of the puzzle over a stand-in outdoor scene, and the child's moves in it.
class PanelPlay {
  public:
    /// `prepare` runs first (broken files put in place, ...).
    explicit PanelPlay(int picture = 1, const Prepare& prepare = nullptr)
        : puzzle(game.pushOverStandIn<Phase2_PanelActivtiy>(picture, prepare)) {}

    /// An icon of the cut in play that a finger can take now (in its slot, settled).
    int readyPiece() const {
        auto& pieces = puzzle->current().pieces;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const engine::Sprite* icon = pieces[k].icon;
            if (icon->isVisible() && icon->getPositionX() < OutdoorPuzzle::kParked &&
                icon->getNumberOfRunningActions() == 0)
                return static_cast<int>(k) + 1;
        }
        return 0;
    }
    Phase2_PanelActivtiy::Piece& piece(int k) {
        return puzzle->current().pieces[static_cast<size_t>(k - 1)];
    }
    /// Takes piece k's icon and lets go with the finger at `finger`.
    void dropAt(int k, engine::Vec2 finger) { game.carry(piece(k).icon->getPosition(), finger); }
    /// Where the finger must let go for piece k to land `off` from its outline.
    engine::Vec2 fingerFor(int k, engine::Vec2 off = {}) const {
        return puzzle->outlinePlace(puzzle->mode, k) + engine::Vec2(0, 150) + off;
    }
    /// Waits for an icon to settle, then puts it in place; false when none came.
    bool placeOne() {
        for (int wait = 0; wait < 40; ++wait) {
            if (const int k = readyPiece()) {
                dropAt(k, fingerFor(k));
                return true;
            }
            game.advance(0.1);
        }
        return false;
    }
    /// Every piece of the cut in play, then the 2 s until the next cut (or the end) is set up.
    void solveCut() {
        const int pieces = puzzle->mode;
        for (int placed = 0; placed < pieces; ++placed)
            ASSERT_TRUE(placeOne()) << "cut " << pieces << ", piece " << placed + 1;
        EXPECT_EQ(puzzle->placedCount, pieces);
        game.advance(2.1);
    }
    /// The three cuts in the round, from the first.
    void solve() {
        for (int cut = 0; cut < 3; ++cut)
            solveCut();
    }
    void pressCut(int number) { game.tapOn(puzzle->cutButtons[static_cast<size_t>(number - 1)]); }
    std::string buttonImage(int number) const {
        auto* image = static_cast<engine::Sprite*>(
            puzzle->cutButtons[static_cast<size_t>(number - 1)]->getNormalImage());
        return image->getTexture()->getName();
    }

    PuzzleFixture game;
    Phase2_PanelActivtiy* puzzle;
};

/// One visit of the dot-matching puzzle over a stand-in outdoor scene.
class DotPlay {
  public:
    explicit DotPlay(int picture = 1, const Prepare& prepare = nullptr)
        : puzzle(game.pushOverStandIn<Phase2_DottedActivity>(picture, prepare)) {}

    engine::Sprite* icon(int i) const { return puzzle->icons[static_cast<size_t>(i - 1)]; }
    engine::Sprite* outline(int i) const { return puzzle->outlines[static_cast<size_t>(i - 1)]; }
    engine::Sprite* item(int i) const { return puzzle->pictureItems[static_cast<size_t>(i - 1)]; }
    engine::Vec2 home(int i) const { return puzzle->homes[static_cast<size_t>(i - 1)]; }
    /// Where the finger lets go for icon i to cover the centre of `target`'s outline.
    engine::Vec2 onto(int target, engine::Vec2 off = {}) const {
        return outline(target)->getPosition() + engine::Vec2(0, 150) + off;
    }
    void drag(int i, engine::Vec2 finger) { game.carry(icon(i)->getPosition(), finger); }
    /// The five items in turn, once the icons have grown in.
    void solve() {
        game.advance(1.0);
        for (int i = 1; i <= 5; ++i) {
            drag(i, onto(i));
            game.advance(0.4);  // the touch is off 0.3 s after a drop that sent items home
        }
    }

    PuzzleFixture game;
    Phase2_DottedActivity* puzzle;
};

}  // namespace testing_support
