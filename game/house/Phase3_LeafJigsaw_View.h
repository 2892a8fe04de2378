// Phase3_LeafJigsaw_View: the leaf-shadow jigsaw, the third house activity.
//
// Six leaves pop into a tray along the bottom and the right of the screen; six dark shadows are
// printed on the picture. The child drags each leaf onto its own shadow: there it snaps into
// place with praise and a sparkle, and touch rests for 0.5 s. A leaf let go anywhere else goes
// back to the tray, with a try-again line when it was let go over the picture. When the sixth
// leaf is placed, view 9 is marked visited, a large burst plays and the settings panel's menu
// control pulses. Every 3 s a leaf still in the tray wiggles.
//
// A leaf is placed when its shadow is hidden. Layout and timings are tables in
// LeafJigsawLayout.h. Nodes and state are public so that the activity's tests read what a child
// sees.
#pragma once

#include <array>

#include "game/flow/Completion.h"
#include "game/house/LeafJigsawLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Sprite;
}

class Phase3_LeafJigsaw_View : public SceneClass<Phase3_LeafJigsaw_View> {
  public:
    static constexpr const char* kClassName = "Phase3_LeafJigsaw_View";

    bool init() override;
    /// The back key has no effect here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Touch on again, and the completion once all six leaves are placed. (It stands in for
    /// SceneLayer::setTouchOn, which it calls.)
    void setTouchOn();
    /// The idle wiggle, every 3 s.
    void leaf_Random_Effect();
    /// Praise (right) or a try-again line.
    void appreciation_Vocal(bool right);

    /// Leaf i, shadow i and tray place i, i = 1..6.
    engine::Sprite* leaf(int i) const { return leaves[static_cast<size_t>(i - 1)]; }
    engine::Sprite* shadow(int i) const { return shadows[static_cast<size_t>(i - 1)]; }
    engine::Vec2 trayPosition(int i) const { return trayPositions[static_cast<size_t>(i - 1)]; }
    /// Whether leaf i sits on its shadow (the shadow is hidden).
    bool placed(int i) const;

    // ---- Nodes (owned by the scene graph) ------------------------------------------------
    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, leafjigsaw::kLeafCount> leaves{};
    std::array<engine::Sprite*, leafjigsaw::kLeafCount> shadows{};
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

    // ---- State --------------------------------------------------------------------------
    std::array<engine::Vec2, leafjigsaw::kLeafCount> trayPositions{};
    int selectedLeaf = 0;
    /// Leaves placed; kCompleted once the completion has run.
    int placedCount = 0;
    int wiggleCursor = 0;

  private:
    void buildLeaves();
    void fitWideScreen();
    void place(int i);
    void sendBack(int i);

    flow::Completion completion{*this};
};
