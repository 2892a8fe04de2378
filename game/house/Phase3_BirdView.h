// Phase3_BirdView: bird feeding, the first house activity.
//
// Three birds fly into a garden and perch. The child drags the grain box from the table to the
// bird house hanging from the big tree; when the finger reaches the ring below the house the
// grain pours in, and one hungry bird, drawn at random, flies to the house, eats and flies away
// (bird 1 to the left, the others to the right). The box is ready again when the bird has gone.
// After the third bird a large burst celebrates, the settings panel comes back with a bounce and
// view 7 is marked visited (the level screen then opens bunch 3's second tile). A tap on the
// tree's crown shakes leaves from it; a tap on a bird plays its own call.
//
// Layout and timings are tables in BirdViewLayout.h. Phase3_BirdView.cpp builds the scene and
// holds the birds' idle life and the touches; Phase3_BirdViewFeeding.cpp holds the drop and the
// feeding cycle (call_Bird_To_Take_Food -> bird_Eating_Animation -> bird_Go_OutSide ->
// boxEnable). Nodes and state are public so that the activity's tests read what a child sees.
#pragma once

#include <array>

#include "game/flow/Completion.h"
#include "game/flow/Drag.h"
#include "game/house/BirdViewLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase3_BirdView : public SceneClass<Phase3_BirdView> {
  public:
    /// What the finger can hold: the grain box, which reads as isDragging 1.
    enum class Held { None, Box };
    static constexpr flow::DragCode<Held> kDragCodes[] = {{Held::Box, 1}};

    static constexpr const char* kClassName = "Phase3_BirdView";
    static constexpr int kOverlayZ = 1000;
    /// Tags of the repeating actions that are stopped by name.
    static constexpr int kBoxPulseTag = 701, kHouseSwingTag = 702;

    bool init() override;
    /// The back key has no effect here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- The birds' idle life ------------------------------------------------------------
    void bird_Idle_Animation();
    void random_Bird_Animation();

    // ---- The feeding cycle, in this order ----------------------------------------------------
    void call_Bird_To_Take_Food();
    void bird_Eating_Animation();
    void bird_Go_OutSide();
    void boxEnable();
    /// The big burst, 2 s after the last bird has left.
    void levelCompleteBurst();

    /// Ends the leaf burst's lock.
    void tree_Particle();

    /// Bird i (1..3).
    engine::SkeletonNode* bird(int i) const { return birds[static_cast<size_t>(i - 1)]; }
    bool fed(int i) const { return isFed[static_cast<size_t>(i - 1)] != 0; }
    bool allFed() const;

    // ---- Nodes (owned by the scene graph) ------------------------------------------------
    engine::Sprite* background = nullptr;
    engine::Sprite* wood = nullptr;
    engine::Sprite* bigTree = nullptr;
    std::array<engine::Sprite*, 4> flowers{};
    engine::Sprite* seedBox = nullptr;
    engine::Sprite* birdHouse = nullptr;
    engine::Sprite* houseFood = nullptr;
    engine::Sprite* pouringSeeds = nullptr;
    engine::Sprite* dropRing = nullptr;
    std::array<engine::SkeletonNode*, birdview::kBirdCount> birds{};
    engine::ParticleSystem* leafBurst = nullptr;
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

    // ---- State --------------------------------------------------------------------------
    /// The box in the finger: reads 1 while the child holds it, else 0.
    flow::Drag<Held> isDragging{kDragCodes};
    int dropCount = 0;
    std::array<unsigned char, birdview::kBirdCount> isFed{};
    unsigned char isBoxReady = 1;
    unsigned char isLeafBurstBusy = 0;
    int selectedBird = 1;
    /// How many leaf bursts a tap has started (tests and traces count them).
    int leafBursts = 0;

  private:
    // Building
    void adjustSettingPanal();
    void greet();
    void buildScenery();
    void buildHouse();
    void buildBirds();
    void buildRing();
    void fitWideScreen();
    void swayFlower(engine::Sprite* flower);

    // Touches
    void tapTree();
    void pickUpBox();
    void tapBirds();
    void dropGrain();
    void startBoxPulse();
    void swingHouse();

    // Feeding
    engine::Vec2 houseBurstPoint() const;
    /// The bird the grain calls: a random unfed one, or 0 when every bird has eaten.
    int drawHungryBird();
    void completeActivity();

    flow::Completion completion{*this};
    engine::Vec2 boxScale_{1, 1};
    float ringScale_ = 1;
};
