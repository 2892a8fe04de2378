// Phase1_View1: the garden lesson, first of bunch 1.
//
// The character digs a pit; the child picks one of three plant cards (lily, sunflower, orange
// tree), drops it on the pit, pushes the soil back, waters the seed and helps the plant grow,
// then delivers its flowers or fruit (or turns the sunflower to the sun). Every step has a
// spoken line with a caption; an idle child hears the line again; a tap on the character
// while nothing is said plays a thought; the character blinks, smiles and, after 35 s
// without a touch, turns sad. Finishing marks view 1 visited and makes the settings panel's
// menu control pulse.
//
// Layout and rules are tables in GardenScript.h; the narration runs through lessons::Narration
// (this class is its stage), the play through the scene-flow pieces (game/flow: the stage
// table, the drag, the lines, the completion). Callbacks keep the lesson's own names
// (Vocal_Text, Hide_Label, Idle_Mode, Thinking_Vocal, ...). The scene's nodes and state are
// public so that the lesson's tests can read what a child would see.
//
// The class is written in one file per concern: Phase1_View1.cpp (creation and the start of
// the lesson) and lessons/garden/: Scenery, Props, Captions, Character, Touches (the stage
// table and the touch handlers), then one file per part of the play: Dig, Planting, Growth,
// YoungPlant, Harvest.
#pragma once

#include <array>
#include <string>

#include "engine/base/Math.h"
#include "engine/input/Layer.h"
#include "game/flow/Completion.h"
#include "game/flow/Drag.h"
#include "game/flow/IdleMood.h"
#include "game/flow/Lines.h"
#include "game/flow/Picking.h"
#include "game/flow/StageMachine.h"
#include "game/lessons/GardenScript.h"
#include "game/lessons/Narration.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Scene;
class Sprite;
class Label;
class SkeletonNode;
class ParticleSystem;
class Menu;
class Touch;
class Event;
}  // namespace engine

class Phase1_View1 : public SceneClass<Phase1_View1>, public lessons::NarrationStage {
  public:
    static constexpr const char* kClassName = "Phase1_View1";
    Phase1_View1();
    ~Phase1_View1() override;
    bool init() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- Narration (the lesson's own names) ----------------------------------------------
    void Vocal_Text();
    void Vocal_Text_Repeat();
    void Show_Label();
    void Hide_Label();
    void Idle_Mode();
    void Thinking_Vocal();
    void Thinking_Vocal_Stop();

    // ---- Character ----------------------------------------------------------------------
    void Character_Normal_EyeBlink();
    void Idle_Mode_Expression();
    void Sad_Expressopn();
    void Sad_Mode_Expressopn();
    void particle_reset();
    void Touch_Enable();
    void Cloud_Create();

    // ---- Play ---------------------------------------------------------------------------
    void Digging_Pit();
    void Scale_Effect_Pot();
    void Random_Scale();
    void GroundHole_Effect();
    void WaterJugEffect();
    void Pinkflower_Tree();
    void Sunflower_Tree();
    void Orange_Tree();
    void PinkFlower_ArrowMoving();
    void SunFlowerLeaf_Effect();
    void Sunflower_ImageChange();
    void SunEffect();
    void Orange_Tree1_Moving();
    void Orange_plant_Growing_Vocal1();
    void Flower_Efffect();
    void Orange_Effect();
    void GirlWithBasket();
    /// The plant starts to grow, 1 s after the watering.
    void growthStart();

    // ---- State --------------------------------------------------------------------------
    lessons::Narration narration;  ///< lineNumber, isNarrating, isLabelShown, isThinking, idleTicks
    flow::StageMachine<garden::Stage> stage;
    int chosenPlant = 0;
    /// What the finger holds; reads as the lesson's number for it (0 nothing, 1..3 a card,
    /// 4 the soil, 5 the can, 50 the sun, 101..106 a lily, 201..205 an orange).
    flow::Drag<garden::Held> dragItem{garden::kDragCodes};
    flow::IdleMood sadTicks{garden::kSadAfterTicks};
    bool pouring = false;  ///< the pour sound is playing
    unsigned pourSound = 0;
    unsigned digSound = 0;
    bool digStarted = false;      ///< the shovel was tapped: one dig per lesson
    flow::Lines lines;            ///< line n now or later (lineNumber = n, then Vocal_Text)
    flow::Completion completion;  ///< the end of the lesson, once
    flow::DoneSet<3> leafDone;
    flow::DoneSet<6> budDone;
    flow::DoneSet<6> flowerDone;
    flow::DoneSet<5> blossomDone;
    flow::DoneSet<5> orangeDone;

    // ---- Nodes (owned by the scene graph) -----------------------------------------------
    engine::Sprite* sun = nullptr;
    std::array<engine::Sprite*, 3> cards{};  ///< by plant: lily, sunflower, orange
    engine::Sprite* cardCopy = nullptr;
    engine::SkeletonNode* character = nullptr;
    engine::ParticleSystem* shovelSparkle = nullptr;
    std::array<engine::ParticleSystem*, garden::kSparkles.size()> sparkles{};
    std::array<engine::Sprite*, 4> cloudsA{}, cloudsB{};
    HintAnimation* hint = nullptr;
    ParticleSetup* particles = nullptr;
    engine::Layer* thinkingLayer = nullptr;
    engine::Sprite* thoughtBubble = nullptr;
    engine::Label* thoughtCaption = nullptr;
    engine::Layer* narrationLayer = nullptr;
    engine::Sprite* captionBox = nullptr;
    engine::Label* caption = nullptr;
    SettingPanal* settingPanel = nullptr;

    engine::Sprite* soilPile = nullptr;
    engine::Sprite* pit = nullptr;
    engine::Sprite* soilHintSpot = nullptr;
    engine::Sprite* shovelArea = nullptr;
    engine::Sprite* flyingSoil = nullptr;
    engine::Sprite* seed = nullptr;
    engine::Sprite* cardTarget = nullptr;
    engine::Sprite* can = nullptr;
    engine::Sprite* waterTarget = nullptr;
    engine::Sprite* wetSoil = nullptr;
    engine::ParticleSystem* water = nullptr;
    engine::Sprite* roots = nullptr;
    engine::Sprite* lilyStem = nullptr;
    std::array<engine::Sprite*, 6> lilyLeaves{};
    std::array<engine::Sprite*, 6> lilyBuds{};
    std::array<engine::Sprite*, 6> lilyFlowers{};
    engine::Sprite* orangeTrunk = nullptr;
    engine::Sprite* orangeCrown = nullptr;
    std::array<engine::Sprite*, 24> orangeLeaves{};
    std::array<engine::Sprite*, 5> blossoms{};
    std::array<engine::Sprite*, 5> oranges{};
    engine::Sprite* crownArea = nullptr;
    engine::Sprite* sunflowerStem = nullptr;
    std::array<engine::Sprite*, 3> sunflowerLeaves{};
    std::array<engine::Sprite*, 3> leafAreas{};
    engine::Sprite* bud = nullptr;
    engine::Sprite* head = nullptr;
    engine::Sprite* headFrames = nullptr;
    engine::SkeletonNode* sunflower = nullptr;
    std::array<engine::Sprite*, 30> arrows{};
    std::array<engine::Sprite*, 20> pinkArrows{};
    engine::Sprite* basketBack = nullptr;
    engine::Sprite* basketFront = nullptr;
    std::array<engine::Sprite*, 6> basketLilies{};
    std::array<engine::Sprite*, 5> basketOranges{};
    std::array<engine::Sprite*, 6> basketSpots{};

    // ---- lessons::NarrationStage ---------------------------------------------------------
    lessons::SpokenLine lineFor(int lineNumber) const override;
    void repeatInto(int lineNumber, lessons::SpokenLine& line) const override;
    bool armsReminder(int lineNumber) const override;
    void clearCaption() override;
    void speakingPose() override;
    void setCaption(const std::string& key, int fontSize) override;
    void openCaption(bool high) override;
    void closeCaption() override;
    void thinkingPose() override;
    void openThought(const std::string& key, int fontSize) override;
    void endThought() override;

  private:
    // Layout
    void buildSky();
    void buildCharacter();
    void buildNarration();
    void buildProps();
    void buildPlants();
    void buildBasket();
    void startTimers();
    /// Design point (x, y) fitted, with this scene's wide-screen offset on X when `shifted`.
    engine::Vec2 at(float x, float y, bool shifted = true) const;
    float avg() const;
    void restPose(const char* loop);
    void queueOnce(const char* expression, const char* then);
    void tapSound();
    void eventBurst(engine::Vec2 where, float delay);
    engine::Vec2 basketSpotWorld(int k) const;
    engine::Rect basketBox(int k) const;

  public:
    // Play, by stage: the touch rules the stage table (garden/Touches.cpp) names. A `began`
    // rule is asked only in its own stage and returns true when it took the touch; `moved`
    // and `ended` rules run while the finger holds their kind of item.
    void resetCharacterOnTouch();
    bool beganDig();
    bool beganCard();
    bool beganSoil();
    bool beganCan();
    bool beganYoungPlant();
    bool beganFlowers();
    bool beganHarvest();
    bool beganOranges();
    void movedCard();
    void movedSoil();
    void movedCan();
    void movedFlower();
    void movedSun();
    void movedOrange();
    void endedCard();
    void endedSoil();
    void endedCan();
    void endedFlower();
    void endedSun();
    void endedOrange();

  private:
    void pulseCard(engine::Sprite* card, float delay, bool thenRandom);
    void deliverLily(int k);
    void deliverOrange(int k);

    float fx_ = 1, fy_ = 1;
    float i5_ = 0;  ///< this scene's wide-screen offset (the garden lays out without one)
};
