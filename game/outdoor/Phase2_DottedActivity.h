// Phase2_DottedActivity: the dot-matching puzzle an outdoor scene's puzzle button opens.
//
// The board shows the outdoor scene's picture with five dotted outlines in it; five item icons
// wait on the right. The child drags each icon (it rides 150 below the finger) onto its dotted
// outline: the outline goes and the item shows in the picture. A drop anywhere else sends the
// icon home. When all five are placed the celebration runs and the puzzle pops back to the
// outdoor scene 3 s later. The tables are in Phase2_DottedActivityLayout.h; nothing is stored.
#pragma once

#include <array>

#include "game/outdoor/OutdoorPuzzle.h"
#include "game/outdoor/Phase2_DottedActivityLayout.h"

namespace engine {
class Sprite;
}

class Phase2_DottedActivity : public OutdoorPuzzleClass<Phase2_DottedActivity> {
  public:
    static constexpr const char* kClassName = "Phase2_DottedActivity";

    bool init() override;
    void ScaleMyView_Init() {}
    void ScaleMyView() {}

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Where a place of the tables stands in this window.
    engine::Vec2 placed(const dotted::Place& p) const {
        return {p.x * fx() + p.dx, p.y * fy() + p.dy};
    }

    // ---- State (public for the tests) ----------------------------------------------------
    int placedCount = 0;
    std::array<engine::Sprite*, dotted::kItemCount> icons{};
    std::array<engine::Sprite*, dotted::kItemCount> pictureItems{};
    std::array<engine::Sprite*, dotted::kItemCount> outlines{};
    std::array<engine::Vec2, dotted::kItemCount> homes{};

  private:
    void addItems();
    /// Whether icon i covers the centre of its own outline (within half the match square).
    bool matches(int i) const;
    void place(int i);
    void sendHome(int i);
};
