// OutdoorPuzzle: what the two puzzles an outdoor scene pushes over itself share (the picture
// pieces, Phase2_PanelActivtiy, and the dot matching, Phase2_DottedActivity).
//
//   class Phase2_DottedActivity : public OutdoorPuzzleClass<Phase2_DottedActivity> {
//     public:
//       static constexpr const char* kClassName = "Phase2_DottedActivity";
//       bool init() override {
//           if (!OutdoorPuzzle::init()) return false;   // picture from Bunch_Level_Selected
//           ... the layout ...
//           addBackButton(BackPulse::Uniform);           // top left, pulsing; back_Clicked
//           registerSceneListeners();
//       }
//   };
//
// A puzzle works on the picture of the outdoor scene under it (1 nature, 2 beach, 3 farm,
// 4 snow). It ends by popping itself: the outdoor scene comes back as it was, and the ambient
// sounds the puzzle button's stop-all silenced start again as the scenes' global flags say
// (startPushViewSound). Spoken compliments and "wrong" lines never overlap: `voiceBusy` is set
// while one plays and cleared by startSound(), 5 s after a line. The back key does nothing.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "game/flow/Timers.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class OutdoorPuzzle : public SceneLayer {
  public:
    static constexpr int kSettingPanalZ = 500;
    static constexpr int kParticleZ = 50;
    static constexpr int kBackZ = 1000;
    /// The back button's menu: the tag the settings panel leaves out of a shared picture.
    static constexpr int kBackMenuTag = 555555555;
    static constexpr const char* kBackImage = "Previous_Back-button.png";
    static constexpr const char* kBackSound = "Other button.mp3";
    /// The tag of an icon while the finger carries it.
    static constexpr int kDragTag = 10;
    /// Where a sprite that is not in play waits.
    static constexpr float kParked = 100000;
    /// The drop column starts here (of fx): a miss left of it was over the picture.
    static constexpr float kColumnX = 675;
    /// After a line, no other line for this long.
    static constexpr float kVoiceRest = 5;

    /// The scene layer, and the picture from Bunch_Level_Selected (1 when out of 1..4).
    bool init() override;

    /// The back button: silences the effects, plays the button sound, restarts the outdoor
    /// scene's ambient sounds and pops at once.
    void back_Clicked();
    /// Restarts the ambient sounds and pops back to the outdoor scene.
    void navigateToLevel();
    /// The outdoor scenes' ambient sounds the flags say were playing, started again, each new
    /// id stored back into its global.
    static void startPushViewSound();
    /// A spoken compliment (`correct`) or a gentle "wrong", chosen at random.
    void appreciationSound(bool correct);
    /// Lines may be spoken again.
    void startSound() { voiceBusy = false; }

    /// A line may not start now (one plays, or the welcome is not over).
    bool voiceBusy = true;
    /// The outdoor picture: 1 nature, 2 beach, 3 farm, 4 snow.
    int picture = 1;

    engine::Menu* getBackMenu() const { return backMenu_; }
    engine::MenuItemImage* getBackButton() const { return backButton_; }

  protected:
    /// How the back button pulses on the wide screens: the picture puzzle's own fixed round, or
    /// the same growth on each axis as elsewhere.
    enum class BackPulse { WideFixed, Uniform };
    /// The back button in its own menu (tag kBackMenuTag) at (80·fx − I5_Width, 700·fy), z 1000,
    /// scale m; on the wide screens its X scale is `wideScaleX`.
    void addBackButton(float wideScaleX, BackPulse pulse);
    /// The line of `correct`, unless a line is busy; then no line for kVoiceRest seconds.
    void sayUnlessBusy(bool correct);
    /// Off screen, its actions stopped.
    static void park(engine::Node* node);

    float fx() const { return fit.fx; }
    float fy() const { return fit.fy; }
    float m() const { return fit.mean(); }
    float i5() const { return i5_; }

  private:
    engine::Menu* backMenu_ = nullptr;
    engine::MenuItemImage* backButton_ = nullptr;
    float i5_ = 0;
};

/// The base of one puzzle class T (see SceneClass).
template <class T>
using OutdoorPuzzleClass = SceneClass<T, OutdoorPuzzle>;

namespace puzzle {

inline constexpr flow::Timer<OutdoorPuzzle> kStartSound{"startSound", &OutdoorPuzzle::startSound};
inline constexpr flow::Timer<OutdoorPuzzle> kNavigateToLevel{"navigateToLevel",
                                                             &OutdoorPuzzle::navigateToLevel};
inline constexpr flow::Timer<OutdoorPuzzle> kSetTouchOn{"setTouchOn", &OutdoorPuzzle::setTouchOn};

/// The compliments, by draw mod 5, and the "wrong" lines, by draw mod 4.
inline constexpr const char* kRightLines[] = {"FABULOUS .mp3", "HEY YOU DID IT .mp3",
                                              "HMM YOU ARE SMART .mp3", "VERY INTELLIGENT .mp3",
                                              "WOW SO CLEVER OF YOU .mp3"};
inline constexpr const char* kWrongLines[] = {"A AW IT DOESN'T FIT HERE .mp3",
                                              "AWW THAT'S WRONG .mp3", "KINDLY TRY AGAIN .mp3",
                                              "LOOK AT THE PICTURE CAREFULLY .mp3"};

/// A file name with two numbers, the item's and the picture's, put in its two "%d" in turn
/// ("Dotted Lines %d Of %d.png", 3, 2 -> "Dotted Lines 3 Of 2.png").
std::string pictureFile(const char* format, int item, int picture);

/// The ambient sounds of the outdoor scenes a puzzle starts again: the flag that says it was
/// playing, the file, whether it loops, and the global its id goes into.
struct AmbientSound {
    bool* playing;
    const char* file;
    bool loop;
    unsigned* id;
};

}  // namespace puzzle
