// Phase2_mainJigShow: the entry of every outdoor scene of bunch 2.
//
// A black-and-white picture of the chosen outdoor scene, cut into nine tiles. Each tap on a grey
// tile colours it with a sound and a burst; when all nine are coloured the game waits 1 s and
// replaces this scene with the outdoor scene itself (navigateToLevel). The scene number is the
// global Bunch_Level_Selected (the level screen has already turned the tile into it):
//
//   1 Phase2_NatureView   2 Phase2_beachView   3 Phase2_FarmView   4 Phase4_SnowView
//
// and the same number picks the pictures ("Black-And-White-Parts%dOf%d.jpg", tile and scene).
// Tiles carry their state in their tags (10 grey, 20 coloured); `tapLock`'s opacity 254 means
// the picture is finished. Nothing is stored: coming back starts again with nine grey tiles.
// The back key does nothing here.
#pragma once

#include <array>

#include "game/toolkit/SceneLayer.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

class Phase2_mainJigShow : public SceneClass<Phase2_mainJigShow> {
  public:
    static constexpr const char* kClassName = "Phase2_mainJigShow";
    static constexpr int kTileCount = 9;
    static constexpr int kGreyTag = 10;
    static constexpr int kColouredTag = 20;
    /// tapLock's opacity once the picture is finished.
    static constexpr int kLockedOpacity = 254;
    /// tapCount once the hand-over is on its way.
    static constexpr int kHandedOver = 10;
    static constexpr int kSettingPanalZ = 500;

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Replaces the running scene with the outdoor scene of Bunch_Level_Selected through a
    /// 0.1 s fade. Another value does nothing; a scene not in this build logs one line and the
    /// entry stays.
    static void navigateToLevel();
    /// The class name of outdoor scene `number` (1..4), or null.
    static const char* outdoorSceneClass(int number);
    /// "particle 1.mp3", and `burst` moved to `position` and restarted.
    void resetParticle(engine::Vec2 position);
    void ScaleMyView_Init() {}
    void ScaleMyView() {}

    // ---- State (public for the tests) ----------------------------------------------------
    std::array<engine::Sprite*, kTileCount> tiles{};
    engine::Sprite* tapLock = nullptr;
    engine::ParticleSystem* burst = nullptr;
    SettingPanal* settings = nullptr;
    int tapCount = 0;

  private:
    void colourTile(int index);
};
