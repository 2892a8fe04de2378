// Phase2_PanelActivtiy: the picture-piece puzzle an outdoor scene's puzzle button opens.
//
// The child puts the outdoor scene's picture together three times, cut into 4, 6 and 9 pieces.
// The board shows the cut's outlines; the column on the right offers two or three icons at a
// time (a batch, in an order shuffled once per visit); a touch on an icon takes its full-size
// coloured piece, which rides 150 below the finger, and a drop within 40 units of its outline
// snaps it in. The cut buttons under the board switch cuts at any time (the cut left starts
// over). After each finished cut the next in the round 4 -> 6 -> 9 -> 4 follows; once all three
// are done the puzzle pops back to the outdoor scene.
//
// The files: the tables and scene-free rules (Phase2_PanelActivtiyLayout.h), the building and
// the cut buttons (Phase2_PanelActivtiy.cpp), the drag and the cuts' progress
// (Phase2_PanelActivtiyPlay.cpp). Nothing is stored.
#pragma once

#include <array>
#include <vector>

#include "game/flow/Timers.h"
#include "game/outdoor/OutdoorPuzzle.h"
#include "game/outdoor/Phase2_PanelActivtiyLayout.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class Phase2_PanelActivtiy : public OutdoorPuzzleClass<Phase2_PanelActivtiy> {
  public:
    static constexpr const char* kClassName = "Phase2_PanelActivtiy";

    bool init() override;
    void ScaleMyView_Init() {}
    void ScaleMyView() {}

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// A cut button was pressed: that cut starts from its first batch.
    void buttonShap(engine::MenuItem* sender);
    /// The next batch of the cut in play.
    void createNext();
    /// The cut just finished is done; the next one in the round follows, or the puzzle ends.
    void compliteSingleLevel();
    /// No piece placed; every icon of every cut visible and off screen.
    void resetAllIcon();
    void disableButton();
    void EnableButton();

    /// One piece of one cut: its outline, its coloured piece and its icon.
    struct Piece {
        engine::Sprite* outline = nullptr;
        engine::Sprite* colour = nullptr;
        engine::Sprite* icon = nullptr;
    };
    /// A cut's pieces (index k − 1 for piece k) and its shuffled order (pieces 1..N).
    struct CutPieces {
        std::vector<Piece> pieces;
        std::vector<int> order;
    };

    // ---- State (public for the tests) ----------------------------------------------------
    int mode = 4;
    bool done4 = false, done6 = false, done9 = false;
    int placedCount = 0;
    std::array<CutPieces, panel::kCutCount> cuts;
    std::array<engine::MenuItemImage*, panel::kCutCount> cutButtons{};
    std::array<engine::Menu*, panel::kCutCount> cutMenus{};

    /// The pieces of the cut in play.
    CutPieces& current() { return cuts[static_cast<size_t>(panel::cutIndex(mode))]; }
    /// Where piece k (1..N) of the cut with `pieces` pieces has its outline.
    engine::Vec2 outlinePlace(int pieces, int k) const;
    /// Where slot s (0..) of that cut stands.
    engine::Vec2 slotPlace(int pieces, int s) const;

  private:
    // Building (Phase2_PanelActivtiy.cpp)
    void addFixedLayout();
    void addCutButtons();
    void createPieces(int cut, bool outlinesInPlace);
    void showButtonImages(int lit);
    void bounceButton(int cut);

    // Play (Phase2_PanelActivtiyPlay.cpp)
    void offerBatch(int firstPosition);
    void placeOutlines(int cut);
    void parkCut(int cut);
    void snap(Piece& piece);
    void miss(Piece& piece);
    void completeCut();
    bool& doneFlag(int pieces);
};

namespace panel {

inline constexpr flow::Timer<Phase2_PanelActivtiy> kCreateNext{"createNext",
                                                               &Phase2_PanelActivtiy::createNext};
inline constexpr flow::Timer<Phase2_PanelActivtiy> kCompliteSingleLevel{
    "compliteSingleLevel", &Phase2_PanelActivtiy::compliteSingleLevel};

}  // namespace panel
