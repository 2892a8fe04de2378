// OutdoorScene: what the four outdoor scenes of bunch 2 (nature, beach, farm, snow) share.
//
//   class Phase2_beachView : public OutdoorSceneClass<Phase2_beachView> {
//     public:
//       static constexpr const char* kClassName = "Phase2_beachView";
//       bool init() override {
//           if (!OutdoorScene::init()) return false;
//           addOutdoorOverlays();          // analytics, black strip z 10000, panel z 1000
//           ... the layout; addParticleLayer(z) ...
//           addPuzzleButton();             // top right, pulsing; pressing it: jigsaw_Clicked
//           scheduleSoundButtonRefresh();  // changeSoundButtonImage every frame
//           registerSceneListeners();
//           return true;
//       }
//   };
//
// The puzzle button pushes one of the two puzzles at random over the scene through a 1.5 s
// round-fade; the scene stays underneath, paused, and goes on unchanged when the puzzle pops
// itself. A puzzle that is not in this build is replaced by the other one; with neither, the
// press logs one line and the scene carries on.
//
// Notation of the outdoor layouts: a design point (X, Y) is placed at (X·fx, Y·fy) (at()), "+ I5"
// adds the global I5_Width after fitting (at(x, y, true)), m is the uniform scale.
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class OutdoorScene : public SceneLayer {
  public:
    static constexpr int kSettingPanalZ = 1000;
    static constexpr int kPuzzleButtonZ = 1000;
    static constexpr const char* kPuzzleButtonImage = "Puzzle_Butoon.png";
    static constexpr const char* kButtonSound = "Other button.mp3";
    /// The two puzzles the button opens: odd draws the picture-piece puzzle.
    static constexpr const char* kPicturePuzzle = "Phase2_PanelActivtiy";
    static constexpr const char* kDotPuzzle = "Phase2_DottedActivity";
    static constexpr float kPuzzleFade = 1.5f;
    /// The delay of a prop's particle burst.
    static constexpr float kPropBurstDelay = 0.2f;

    /// Initialises the scene layer and reads the wide-screen offset.
    bool init() override;

    /// The puzzle button's press: silences the effects, plays the button sound and pushes a
    /// puzzle chosen at random.
    virtual void jigsaw_Clicked();
    /// The settings panel's sound button shows "SETTING_sound-on.png" while `Music` is 1 and
    /// "SETTING_sound-off.png" otherwise (a new sprite each call).
    void changeSoundButtonImage();

    engine::Menu* getPuzzleMenu() const { return puzzleMenu_; }
    engine::MenuItemImage* getPuzzleButton() const { return puzzleButton_; }

    /// The class name of the puzzle a draw `r` picks: odd the picture-piece puzzle, even the
    /// dot-matching one.
    static const char* puzzleForDraw(unsigned r) { return (r % 2) ? kPicturePuzzle : kDotPuzzle; }

  protected:
    /// Analytics "Florimo :: " + class name, the black strip at z 10000 and the settings panel
    /// at z 1000.
    void addOutdoorOverlays();
    /// The pulsing puzzle button in its own menu at design (880, 700), z 1000.
    void addPuzzleButton();
    /// changeSoundButtonImage every frame.
    void scheduleSoundButtonRefresh();
    /// A prop answered a tap: the shared particle layer's event burst at `position`, 0.2 s on.
    void propBurst(engine::Vec2 position);

    /// Plays `file` once (pitch 1, pan 0, gain 1).
    static unsigned playSound(const char* file);

    float fx() const { return fit.fx; }
    float fy() const { return fit.fy; }
    float m() const { return fit.mean(); }
    /// The global wide-screen offset, read in init().
    float i5() const { return i5_; }
    /// Design point (x, y) fitted, plus I5 on X when `plusI5`.
    engine::Vec2 at(float x, float y, bool plusI5 = false) const {
        return {x * fit.fx + (plusI5 ? i5_ : 0.0f), y * fit.fy};
    }

  private:
    engine::Menu* puzzleMenu_ = nullptr;
    engine::MenuItemImage* puzzleButton_ = nullptr;
    float i5_ = 0;
};

/// The base of one outdoor scene class T (see SceneClass).
template <class T>
using OutdoorSceneClass = SceneClass<T, OutdoorScene>;

/// A new scene of the class `name` (from the scene catalogue), or null, with one log line under
/// `who`, when the class is not in this build.
engine::Ptr<engine::Scene> makeRegisteredScene(std::string_view who, std::string_view name);
