// Phase2_beachView: the beach scene, outdoor scene 2 of bunch 2.
//
// A cat spends the day on a beach: it sits on a chair under an umbrella, eats the melon and
// drinks the juice the child drags to it, goes for a swim in a tub, and runs from the rain.
// White clouds pushed together make rain, then a rainbow; the umbrella changes, a crab runs
// off when touched, a tap on the coconut tree drops a coconut on a monkey, a bird flies by.
//
// The files: the layout tables (BeachLayout.h) and the building of the scene
// (Phase2_beachView.cpp), the tap rules in their order (Phase2_beachViewTaps.cpp), the drags,
// the drops, the rain and the food (Phase2_beachViewDrags.cpp), and the cat's life between its
// three places with the crab, the bird and the hint (Phase2_beachViewCat.cpp).
//
// Most of the state rides on tags (see BeachLayout.h): the foods 10 carried / 20 unavailable,
// the clouds 10 carried, the rain cloud 10 when it may rain, the coconut 10 when it can fall,
// the chair 10 / 20 and the tub 10 (cat seated) / 20 (swim over) / 30 (cat in front). The cat
// shows in exactly one place; the walking cat shows only between places. Nothing is stored.
// The back key does nothing here.
#pragma once

#include <array>

#include "game/flow/Timers.h"
#include "game/outdoor/BeachLayout.h"
#include "game/outdoor/OutdoorScene.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase2_beachView : public OutdoorSceneClass<Phase2_beachView> {
  public:
    static constexpr const char* kClassName = "Phase2_beachView";

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode, engine::Event*) override {}

    // ---- Timers and call-backs (by their names) -------------------------------------------
    void moveIndication();
    void moveBird();
    void carbMoveAnimation();
    void carbIdealExpration();
    void catIdealAnimation();
    void catSwimgIdealAnimation();
    void catFrountAnimation();
    void catSadAnimation();
    void checkForIdeal();
    void StatCatSound();
    void resateFood();
    void showPopUp1();
    void showPopUp2();
    void siteCat();
    void setCatInChair();
    void catSwimingAnimation();
    void catMoveToChair();
    void catMoveToChair2();
    void catMoveToCloude();
    void resetCloud();

    // ---- State (public for the tests) ----------------------------------------------------
    int umbrellaIndex = 0;
    int crabIndex = 0;
    int idleCounter = 0;
    bool idleSad = false;
    bool rainLineSaid = false;
    bool catSoundBusy = false;

    // ---- Nodes (owned by the scene graph) -------------------------------------------------
    engine::Sprite* background = nullptr;
    engine::Sprite* sea = nullptr;
    engine::ParticleSystem* skyParticles = nullptr;
    engine::ProgressTimer* rainbow = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
    std::array<engine::Sprite*, beach::kCloudCount> clouds{};
    engine::Sprite* rainCloud = nullptr;
    std::array<engine::Sprite*, beach::kLightningCount> lightning{};
    engine::ParticleSystem* rain = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* sunRays = nullptr;
    engine::Sprite* sun = nullptr;
    engine::Sprite* umbrella = nullptr;
    engine::Sprite* chair = nullptr;
    engine::Sprite* melon = nullptr;
    engine::Sprite* juice = nullptr;
    engine::ParticleSystem* crumbs = nullptr;
    engine::Sprite* tub = nullptr;
    engine::Sprite* bubble1 = nullptr;
    engine::Sprite* bubble2 = nullptr;
    engine::Sprite* trunk = nullptr;
    engine::Sprite* hangingCoconut = nullptr;
    std::array<engine::Sprite*, 4> leaves{};
    engine::Sprite* coconut = nullptr;
    engine::SkeletonNode* crab = nullptr;
    engine::SkeletonNode* seatedCat = nullptr;
    engine::SkeletonNode* walkingCat = nullptr;
    engine::SkeletonNode* frontCat = nullptr;
    engine::SkeletonNode* monkey = nullptr;
    engine::SkeletonNode* swimmingCat = nullptr;
    engine::SkeletonNode* bird = nullptr;
    engine::Sprite* seatedRain = nullptr;
    engine::Sprite* frontRain = nullptr;
    engine::Sprite* swimRain = nullptr;
    std::array<engine::Sprite*, beach::kDropCount> drops{};

    /// A design spot fitted, its screen offset added.
    engine::Vec2 spot(const beach::Spot& s) const { return {s.x * fx() + s.dx, s.y * fy() + s.dy}; }

  private:
    // Building (Phase2_beachView.cpp)
    engine::Sprite* place(const beach::Prop& prop, engine::Node* parent = nullptr);
    void buildSkyAndSea();
    void buildBeach();
    void buildTree();
    void buildCreatures();
    void startCloudDrift();
    void startLeafSway();
    void startDrops();

    // Tap rules (Phase2_beachViewTaps.cpp); each returns true when it acted.
    bool tapWakeUp();
    bool tapCloud(int i);
    bool tapUmbrella();
    bool tapCrab();
    bool tapFood(engine::Sprite* food);
    bool tapGoSwim();
    bool tapSwimOver();
    bool tapFrontToSwim();
    bool tapGoToChair();
    bool tapOutOfWater();
    bool tapTree();

    // Drags and drops (Phase2_beachViewDrags.cpp)
    void dragMelon();
    void dragJuice();
    bool atMouth(const engine::Sprite* food) const;
    void mergeClouds();
    void startRain();
    void sendFoodHome(engine::Sprite* food, const beach::Prop& home);

    // Cat life (Phase2_beachViewCat.cpp)
    void restartCatIdle();
    void climbOut();
    void takeOverFrom(engine::SkeletonNode* cat);
    void setWalkerFacing(float sign);
    void showDrops(bool shown);
    void flashRain(engine::Sprite* rainSprite);

    bool hit(const engine::Node* node) const;
    bool walkerIdle() const;
};

namespace beach {

using Scene = Phase2_beachView;
// The scene's timers, by the callback each runs.
inline constexpr flow::Timer<Scene> kMoveIndication{"moveIndication", &Scene::moveIndication};
inline constexpr flow::Timer<Scene> kMoveBird{"moveBird", &Scene::moveBird};
inline constexpr flow::Timer<Scene> kCarbMoveAnimation{"carbMoveAnimation",
                                                       &Scene::carbMoveAnimation};
inline constexpr flow::Timer<Scene> kCarbIdealExpration{"carbIdealExpration",
                                                        &Scene::carbIdealExpration};
inline constexpr flow::Timer<Scene> kCatIdealAnimation{"catIdealAnimation",
                                                       &Scene::catIdealAnimation};
inline constexpr flow::Timer<Scene> kCatSwimgIdealAnimation{"catSwimgIdealAnimation",
                                                            &Scene::catSwimgIdealAnimation};
inline constexpr flow::Timer<Scene> kCheckForIdeal{"checkForIdeal", &Scene::checkForIdeal};
inline constexpr flow::Timer<Scene> kStatCatSound{"StatCatSound", &Scene::StatCatSound};
inline constexpr flow::Timer<Scene> kResateFood{"resateFood", &Scene::resateFood};
inline constexpr flow::Timer<Scene> kShowPopUp1{"showPopUp1", &Scene::showPopUp1};
inline constexpr flow::Timer<Scene> kShowPopUp2{"showPopUp2", &Scene::showPopUp2};
inline constexpr flow::Timer<Scene> kSiteCat{"siteCat", &Scene::siteCat};
inline constexpr flow::Timer<Scene> kSetCatInChair{"setCatInChair", &Scene::setCatInChair};
inline constexpr flow::Timer<Scene> kCatSwimingAnimation{"catSwimingAnimation",
                                                         &Scene::catSwimingAnimation};
inline constexpr flow::Timer<Scene> kCatMoveToChair{"catMoveToChair", &Scene::catMoveToChair};
inline constexpr flow::Timer<Scene> kCatMoveToChair2{"catMoveToChair2", &Scene::catMoveToChair2};
inline constexpr flow::Timer<Scene> kCatMoveToCloude{"catMoveToCloude", &Scene::catMoveToCloude};
inline constexpr flow::Timer<Scene> kResetCloud{"resetCloud", &Scene::resetCloud};

}  // namespace beach
