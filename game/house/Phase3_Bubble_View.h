// Phase3_Bubble_View: bubbles, the second house activity.
//
// A character peeks in from the bottom left. The child slides the bubble wand, held by a hand at
// the bottom of the screen, onto the small bubble that serves as soap: the character says "Oh"
// and three to six bubbles float out towards the top right (the wand rests 3 s between dips).
// A tap pops a bubble; twelve pops empty the counter row along the top and finish the activity
// (a large burst, view 8 marked visited, the settings panel's menu control pulses). Bubbles
// and the wand keep working afterwards. A pointing hand shows how to use the wand at the start,
// and again after 30 s without a touch, when the character also turns sad.
//
// Layout and timings are tables in BubbleViewLayout.h. Phase3_Bubble_View.cpp builds the scene
// and holds the touches and the bubbles; Phase3_Bubble_ViewFace.cpp holds the character's idle
// life and the quiet-time counter. Nodes and state are public so that the activity's tests read
// what a child sees.
#pragma once

#include <array>
#include <vector>

#include "game/flow/Completion.h"
#include "game/flow/IdleMood.h"
#include "game/house/BubbleViewLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase3_Bubble_View : public SceneClass<Phase3_Bubble_View> {
  public:
    static constexpr const char* kClassName = "Phase3_Bubble_View";

    bool init() override;
    /// The back key has no effect here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// Pops a bubble, or takes the wand.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Slides the wand along the bottom and dips it.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// Puts the wand back.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The bubbles of one dip.
    void createBubble();
    /// The wand makes bubbles again.
    void bubbleStickEnable();
    /// The pointing hand glides from the wand to the soap, for ever.
    void indication_For_Bubble_Stick();
    /// Spoken praise.
    void appreciation_Vocal();

    // ---- The character's idle life (Phase3_Bubble_ViewFace.cpp) ----------------------------
    void random_Animation();
    void idle_Animation();
    void user_Did_Not_Touch_Since_Long_Time();

    /// Bubble n (1..bubbleCount), or null.
    engine::Sprite* bubble(int n) const;
    /// The big burst, when its time comes (the particle layer keeps one pending burst).
    void levelCompleteBurst();

    // ---- Nodes (owned by the scene graph) ------------------------------------------------
    engine::SkeletonNode* face = nullptr;
    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, bubbleview::kCounterCount> counterBubbles{};
    engine::Sprite* dipBubble = nullptr;
    engine::Sprite* stick = nullptr;
    engine::Sprite* stickHand = nullptr;
    engine::ParticleSystem* blast = nullptr;
    engine::Sprite* stickHint = nullptr;
    engine::Sprite* popHint = nullptr;
    engine::Sprite* lastBubble = nullptr;
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

    // ---- State --------------------------------------------------------------------------
    int bubbleCount = 0;
    int poppedCount = 0;
    bool isStickHeld = false;
    bool isStickReady = true;
    /// The last idle expression drawn, plus 1; kDipMood while the face reacts to a dip.
    int moodChoice = 0;
    bool isSad = false;
    /// Seconds counted since the last touch ended.
    flow::IdleMood noTouchSeconds{bubbleview::kSadAfterSeconds};
    /// How many times the blast has been started (tests and traces count them).
    int blasts = 0;

  private:
    void buildScenery();
    void buildCounter();
    void buildFace();
    void buildWand();
    void addOverlays();

    /// The first unpopped bubble under the finger, in the order they were made; 0 for none.
    int bubbleUnderFinger() const;
    void pop(int n);
    void takeWand();
    void dipWand();
    void floatOut(engine::Sprite* bubble);
    void addPopHint(engine::Sprite* bubble);
    void completeActivity();
    bool wandOnSoap() const;
    engine::Vec2 stickHome() const;
    engine::Vec2 handHome() const;

    std::vector<engine::Sprite*> bubbles_;
    flow::Completion completion{*this};
};
