// Phase4_SnowView: the snow scene, outdoor scene 4 of bunch 2: a snowy park under falling snow.
//
// What answers taps (every rule is tested on every tap, in this order, so where boxes overlap
// more than one can answer):
//   1. the kennel: the dog comes out, hops and walks off; the kennel answers again once the
//      dog has gone back in (SetDog, 8 s later);
//   2. the cat slides down the purple slide, bigger and in front of everything at the bottom;
//   3. the penguin slides down the pink slide;
//   4. the snowman chain: three squirrel taps roll three snowballs, three snowball taps build
//      the snowman, and each tap on the snowman changes its look. 5 s after the last snowman
//      tap it melts (FadeTheSnow), views 5 and 6 are marked visited, and the chain starts again.
// Most answers hold touch back for a while (pauseFor: setViewEnabled brings it back).
//
// The files: the layout tables (SnowLayout.h), the building of the scene and its idle life
// (Phase4_SnowView.cpp), the first three tap rules (Phase4_SnowViewTaps.cpp) and the snowman
// chain with its melting (Phase4_SnowViewSnowman.cpp). The shared outdoor pieces (puzzle
// button, sound button, bursts) come from OutdoorScene. The back key does nothing here.
//
// The car hums from the start until something stops every effect (the puzzle button does, and
// coming back from the puzzle does not start it again), or until the scene is left.
#pragma once

#include <array>

#include "game/flow/StageMachine.h"
#include "game/flow/Timers.h"
#include "game/outdoor/OutdoorScene.h"
#include "game/outdoor/SnowLayout.h"

namespace engine {
class Node;
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase4_SnowView : public OutdoorSceneClass<Phase4_SnowView> {
  public:
    static constexpr const char* kClassName = "Phase4_SnowView";

    bool init() override;
    /// The scene leaves for good (not a puzzle pushed over it): the car stops humming.
    void cleanup() override;
    void ScaleMyView_Init() {}
    void ScaleMyView() {}

    /// The tap rules, on every touch that begins while touch is on; always takes the touch.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode, engine::Event*) override {}

    // ---- Timers ---------------------------------------------------------------------------
    /// The squirrel's idle life (the timer keeps its old name).
    void IdelAnimationCar();
    void CatIdelAnimation();
    /// The penguin's idle life.
    void TurtleIdelAnimation();
    /// The dog is back in: the kennel closes and answers again.
    void SetDog();
    /// The snowman melts, the snowballs go back to their place and views 5 and 6 are stored.
    void FadeTheSnow();
    /// Touch input on again, after a pause.
    void setViewEnabled();

    /// The four rules on touchPoint.
    void applyTap();

    // ---- Tap rules, each true when it acted ------------------------------------------------
    bool tapKennel();
    bool tapCat();
    bool tapPenguin();
    /// The current step of the snowman chain (at most one step a tap).
    bool tapSnowmanChain();
    bool rollFirst();
    bool rollSecond();
    bool rollThird();
    bool buildBall1();
    bool buildBall2();
    bool buildBall0();
    bool tapSnowman();

    /// Whether the squirrel may act now (its busy marker has no running action).
    bool squirrelReady() const;

    // ---- State (public for the tests) -----------------------------------------------------
    bool dogOut = false;
    flow::StageMachine<snow::Step> snowmanStep;
    int snowmanLook = 0;
    /// "THEY MUST BE ENJOYING" has been said in this visit.
    bool enjoyingSaid = false;

    // ---- Nodes (owned by the scene graph) -------------------------------------------------
    engine::Sprite* background = nullptr;
    engine::Sprite* house = nullptr;
    engine::Sprite* kennel = nullptr;
    engine::Sprite* pinkSlide = nullptr;
    engine::Sprite* purpleSlide = nullptr;
    std::array<engine::Sprite*, 3> floorSnow{};
    engine::SkeletonNode* dog = nullptr;
    engine::SkeletonNode* cat = nullptr;
    engine::SkeletonNode* penguin = nullptr;
    engine::SkeletonNode* squirrel = nullptr;
    std::array<engine::Sprite*, snow::kSnowballCount> snowballs{};
    engine::Sprite* groundSnowA = nullptr;
    engine::Sprite* groundSnowB = nullptr;
    engine::Sprite* snowman = nullptr;
    engine::Sprite* meltingSnowman = nullptr;
    engine::ParticleSystem* skyParticles = nullptr;
    engine::ParticleSystem* snowfall = nullptr;
    /// Runs a short wait each time the squirrel acts.
    engine::Node* squirrelBusy = nullptr;
    /// The looping car sound, kept only to stop it when the scene goes.
    unsigned carSound = 0;

    /// Where the snowballs wait: B + (553·fx, 131·fy − 50).
    engine::Vec2 snowballPlace() const;

  private:
    // Building (Phase4_SnowView.cpp)
    engine::Sprite* place(const snow::Prop& prop);
    engine::SkeletonNode* addCreature(const snow::Creature& creature);
    void buildLayout();
    void startEntry();

    /// Touch off now and setViewEnabled after `seconds`.
    void pauseFor(float seconds);
    /// A snow burst at `position` after `delay`.
    void snowBurst(engine::Vec2 position, float delay);
    /// The voice of a slide, by random mod 3 (one in three says nothing).
    void slideVoice();
    /// The squirrel rolls a snowball: its start animation and two 1 s legs.
    void squirrelRun();
    void startSquirrelBusy();
    /// A point of the squirrel's path: B + (x·fx, y·fy).
    engine::Vec2 onPath(snow::Point p) const;
    bool hit(const engine::Node* node) const;
};

namespace snow {

// The scene's timers, by the callback each runs.
inline constexpr flow::Timer<Phase4_SnowView> kIdelAnimationCar{"IdelAnimationCar",
                                                                &Phase4_SnowView::IdelAnimationCar};
inline constexpr flow::Timer<Phase4_SnowView> kCatIdelAnimation{"CatIdelAnimation",
                                                                &Phase4_SnowView::CatIdelAnimation};
inline constexpr flow::Timer<Phase4_SnowView> kTurtleIdelAnimation{
    "TurtleIdelAnimation", &Phase4_SnowView::TurtleIdelAnimation};
inline constexpr flow::Timer<Phase4_SnowView> kSetDog{"SetDog", &Phase4_SnowView::SetDog};
inline constexpr flow::Timer<Phase4_SnowView> kFadeTheSnow{"FadeTheSnow",
                                                           &Phase4_SnowView::FadeTheSnow};
inline constexpr flow::Timer<Phase4_SnowView> kSetViewEnabled{"setViewEnabled",
                                                              &Phase4_SnowView::setViewEnabled};

}  // namespace snow
