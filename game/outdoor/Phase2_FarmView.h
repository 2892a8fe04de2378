// Phase2_FarmView: the farm scene, outdoor scene 3 of bunch 2.
//
// A field of 22 ripe crops waits to be harvested. The child drags the tractor along the lower
// rows (it drives left) and then the upper rows (mirrored, it drives right); every crop under
// its cutter falls. When the field is bare a cloud comes; the child drags it over the field and
// the rain makes the crops grow again. When the 22nd has grown the view is marked visited and
// the tractor drives in for another harvest. A scarecrow, a cart wheel and a bale answer taps;
// a bird flies over every 10 s.
//
// The files: the layout tables (FarmLayout.h), the building of the scene, the taps and the bird
// (Phase2_FarmView.cpp), the tractor and the harvest (Phase2_FarmViewTractor.cpp), the cloud and
// the rain (Phase2_FarmViewRain.cpp).
//
// A crop's tag is its state (10 grown, 20 cut, 0 gone). The tractor's tag is 10 while a finger
// holds it; the cloud's is 1 while it waits, 10 while it rains under the finger. The touch
// listener is off for the first 5 s and from the moment a half is harvested or the field has
// regrown until startTouch or setTouchOn: a touch under way then gets no further moves or end.
// The back key does nothing.
#pragma once

#include <array>

#include "game/flow/Timers.h"
#include "game/outdoor/FarmLayout.h"
#include "game/outdoor/OutdoorScene.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase2_FarmView : public OutdoorSceneClass<Phase2_FarmView> {
  public:
    static constexpr const char* kClassName = "Phase2_FarmView";

    bool init() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode, engine::Event*) override {}

    /// Stops the pending intro lines, then the shared puzzle steps.
    void jigsaw_Clicked() override;

    // ---- Timers -----------------------------------------------------------------------------
    /// The tractor waits, idling, with its sound looping.
    void stopAnimation();
    void startTractorSound();
    /// Both switch the touch listener on again.
    void startTouch();
    void setTouchOn();
    void moveBird();
    /// "WOW.mp3" or "VERY GOOD .mp3", by a random bit.
    void appritiotion();
    /// Clears the appreciation-busy flag.
    void appritionSound();

    // ---- Every frame ------------------------------------------------------------------------
    /// The tractor's drive and the harvest.
    void update(float dt) override;
    /// One frame of the tractor's drive toward `target`: row switch, bare field, stop, step.
    void moveTractor(engine::Vec2 target);

    // ---- State (public for the tests) --------------------------------------------------------
    /// 1 drives left (lower rows), 2 drives right (upper rows).
    int tractorDirection = 1;
    bool upperRows = false;
    bool tractorMoving = false;
    bool tractorStarted = true;
    bool lowerHalfDone = false;  ///< crops 12-22
    bool upperHalfDone = false;  ///< crops 1-11
    bool appreciationBusy = false;
    int grownCount = 0;

    // ---- Nodes (owned by the scene graph) ---------------------------------------------------
    std::array<engine::Sprite*, farm::kCropCount> crops{};
    std::array<engine::Sprite*, farm::kTrees.size()> trees{};
    engine::Sprite* bale = nullptr;
    engine::Sprite* cartWheel = nullptr;
    engine::Sprite* scarecrow = nullptr;
    engine::Sprite* pond = nullptr;
    engine::SkeletonNode* tractor = nullptr;
    engine::Sprite* cutter = nullptr;
    engine::Sprite* tractorHint = nullptr;
    engine::Sprite* cloud = nullptr;
    engine::Sprite* rainMarker = nullptr;
    engine::Sprite* cloudHint = nullptr;
    engine::ParticleSystem* rain = nullptr;
    engine::SkeletonNode* bird = nullptr;
    /// The tag of the intro lines' sequence on the layer, kept so the puzzle button can stop it.
    static constexpr int kIntroTag = 4401;

    /// The cutter's and the rain's rectangles, in the layer's space.
    engine::Rect cutterRect() const;
    engine::Rect rainRect() const;

  private:
    // Building (Phase2_FarmView.cpp)
    engine::Sprite* place(const farm::Prop& prop);
    void buildScenery();
    void buildField();
    void buildTractor();
    void buildSky();

    // Touches
    bool hit(const engine::Node* node) const;
    void tapScarecrow();
    void tapTractor();
    void touchListener(bool on);

    // The harvest (Phase2_FarmViewTractor.cpp)
    bool halfCut(int from, int to) const;
    void finishHalf(bool& done);
    void cutCrops();
    void switchToUpperRows();
    void bareField();
    void stopTractor();
    void stopTractorSound();
    void loopTractor(const char* animation);

    // The rain (Phase2_FarmViewRain.cpp)
    void tapCloud();
    void dragStep();
    void rainOnCrops();
    void fieldRegrown();
};

namespace farm {

inline constexpr flow::Timer<Phase2_FarmView> kStopAnimation{"stopAnimation",
                                                             &Phase2_FarmView::stopAnimation};
inline constexpr flow::Timer<Phase2_FarmView> kStartTouch{"startTouch",
                                                          &Phase2_FarmView::startTouch};
inline constexpr flow::Timer<Phase2_FarmView> kSetTouchOn{"setTouchOn",
                                                          &Phase2_FarmView::setTouchOn};
inline constexpr flow::Timer<Phase2_FarmView> kMoveBird{"moveBird", &Phase2_FarmView::moveBird};
inline constexpr flow::Timer<Phase2_FarmView> kAppritionSound{"appritionSound",
                                                              &Phase2_FarmView::appritionSound};

}  // namespace farm
