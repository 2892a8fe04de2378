// Water_Cycle_View: the water cycle, fourth lesson of bunch 1.
//
// A painter stands by a river in a park; a narrator walks the child through the water cycle in
// eleven spoken lines with a caption box. The child taps the sun (vapour rises, small clouds
// puff up), swipes up from the river three times (a bunch of clouds each), watches the storm,
// hands the painter the umbrella, wipes the rain away and taps the clouds off the sky; then
// the puddles dry, flowers grow and the last line ends the lesson with the level-complete
// burst. Nothing is stored: every visit starts from line 1.
//
// The scene keeps some of its state in opacities, as its play has always done: a formed
// bunch has its first white cloud at 250, cloud 0 goes to 251 once the storm is on its way,
// and the umbrella is 255 untouched, 254 picked up, 253 open (Water_Cycle_ViewLayout.h).
//
// Files: the tables in Water_Cycle_ViewLayout.h; the layout and ambient life here in
// Water_Cycle_View.cpp; the narration, thoughts, moods and frogs in
// Water_Cycle_ViewNarration.cpp; the step machine and the touches in Water_Cycle_ViewSteps.cpp.
// Callbacks keep the lesson's own names (Vocal_Text, Hide_Label, Unschedule_Vocal_Rpeat,
// twelveStep, ninteenStep, ...). Nodes and state are public so that the lesson's tests can
// read what a child would see.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "game/flow/Completion.h"
#include "game/flow/Drag.h"
#include "game/flow/IdleMood.h"
#include "game/flow/Lines.h"
#include "game/flow/StageMachine.h"
#include "game/lessons/Water_Cycle_ViewLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Sprite;
class Label;
class Layer;
class SkeletonNode;
class ParticleSystem;
class Touch;
class Event;
}  // namespace engine

class Water_Cycle_View : public SceneClass<Water_Cycle_View> {
  public:
    static constexpr const char* kClassName = "Water_Cycle_View";
    Water_Cycle_View();
    bool init() override;
    /// Every frame: the running scene's Y scale back to 1 and the banner ad hidden.
    void update(float dt) override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- Character ------------------------------------------------------------------------
    /// The painter, its sparkles and its mood timers.
    void createCharacter();
    void particle_reset();
    void random_Animation();
    void idle_Animation();
    void user_Did_Not_Touch_Since_Long_Time();
    void frog_Anim();
    /// Writes "popup call" to the log; nothing calls it.
    void Popup_action();

    // ---- Narration ------------------------------------------------------------------------
    void Vocal_Text();
    void Show_Label();
    void Hide_Label();
    void Idle_Mode();
    void Vocal_Repeat();
    void Hide_Label_Repeat();
    /// Closes the narration box at once and brings the music back.
    void Unschedule_Vocal_Rpeat();
    void Thinking_Vocal();
    void Thinking_Vocal_Stop();

    // ---- Steps ----------------------------------------------------------------------------
    void sunEnable();
    void bunch1Clouds();
    void bunch2Clouds();
    void bunch3Clouds();
    void twelveStep();
    void thirteenStepRepeat();
    void fifteenStepRepeat();
    void seventeenStep();
    void eighteenStep();
    void ninteenStep();
    void twentyStep();
    void twentyOneStep();
    void Set_Touch_On();
    void Reset_Rain_Drop_Sound();

    // ---- Touch rules, one per step that takes a touch (true: the rule took it) ---------------
    bool beganSun();
    bool beganUmbrella();
    bool beganWipe();
    bool beganCloud();

    // ---- Queries ----------------------------------------------------------------------------
    /// Cloud k (0..17) of the bunches: white cloud 8 + k and its dark twin.
    engine::Sprite* bunchWhite(int k) const;
    engine::Sprite* bunchDark(int k) const;
    /// The lesson has ended (line 11 closed).
    bool isComplete() const { return completion.finished(); }

    // ---- State -------------------------------------------------------------------------------
    int lineNumber = 0;
    std::string reminderAudio;  // the reminder's sound name, made again in the same memory
    flow::StageMachine<water::Step> step;
    bool isNarrating = false;
    bool isTalking = false;
    bool isThinkingVoice = false;
    flow::IdleMood idleSeconds{water::kReminderTicks};
    flow::IdleMood noTouchSeconds{water::kSadAfterSeconds};
    bool isSad = false;
    bool holdsUmbrella = false;
    int moodChoice = 0;
    int boatStage = 1;
    bool blockReminder = false;
    bool blockThinking = false;
    int thoughtNumber = 0;  ///< the thought playing or played last (1..4)

    float touchStartY = 0;
    bool riverTouched = false;
    int nextBunch = 1;
    int cleanedDrops = 0;
    bool dropSoundBusy = false;
    std::array<bool, water::kDropCount> isDropCleaned{};
    int tappedClouds = 0;
    unsigned rainSoundId = 0;
    unsigned thunderSoundId = 0;
    int pendingLine = 0;  ///< a line asked for while another spoke; it follows that one
    flow::Lines lines;    ///< each line on a timer of its own ("Vocal_Text_6")
    flow::Drag<water::Held> held;
    flow::Completion completion{*this};

    // ---- Nodes (owned by the scene graph) -------------------------------------------------
    engine::Sprite* sky = nullptr;
    engine::Sprite* stormShade = nullptr;
    std::array<engine::Sprite*, water::kPuddles.size()> puddles{};
    engine::Sprite* sunRays = nullptr;
    engine::Sprite* sun = nullptr;
    std::array<engine::Sprite*, water::kGroundFlowers.size()> groundFlowers{};
    engine::Sprite* fountain = nullptr;
    engine::Sprite* umbrellaTarget = nullptr;
    engine::Sprite* boat = nullptr;
    engine::Sprite* river = nullptr;
    engine::Sprite* ripples = nullptr;
    engine::Sprite* light = nullptr;
    std::array<engine::Sprite*, water::kCloudPairs> whiteClouds{};
    std::array<engine::Sprite*, water::kCloudPairs> darkClouds{};
    std::array<engine::Sprite*, water::kDropCount> drops{};
    std::array<engine::Sprite*, water::kDuckPaths.size()> ducks{};
    std::array<engine::Sprite*, water::kFrogs.size()> frogs{};
    engine::Sprite* bird = nullptr;
    engine::Sprite* fountainWater = nullptr;
    engine::Layer* thinkingLayer = nullptr;
    engine::Sprite* thinkingBubble = nullptr;
    engine::Label* thinkingLabel = nullptr;
    engine::Layer* narrationLayer = nullptr;
    engine::Sprite* dialogBox = nullptr;
    engine::Label* narrationLabel = nullptr;
    engine::Sprite* umbrella = nullptr;
    engine::SkeletonNode* painter = nullptr;
    std::array<engine::ParticleSystem*, water::kSparkles.size()> sparkles{};
    engine::ParticleSystem* evaporation = nullptr;
    engine::ParticleSystem* rain = nullptr;

  private:
    // Layout (Water_Cycle_View.cpp)
    void buildPark();
    void buildClouds();
    void buildCreatures();
    void buildNarration();
    void startAmbientLife();
    engine::Vec2 at(water::Point p) const { return fitted(p.x, p.y); }
    float mean() const { return fit.mean(); }

    // Narration helpers (Water_Cycle_ViewNarration.cpp)
    void placeBox(bool high);
    void closeBox();
    void startLineWork(int n);
    void endLineWork(int n);
    void completeLesson();
    void restartIdleMode();
    /// The child did what the waiting line asked: its reminder is dropped.
    void stopReminder();
    /// Line n starts now (when no other line speaks; else right after it).
    void speakLine(int n);
    void queueMood(const char* name, bool loop);
    void paintBoat();
    bool tapFrog();
    bool tapCharacter();
    void startMoodTimer();

    // Steps helpers (Water_Cycle_ViewSteps.cpp)
    void carryUmbrella();
    void letGoOfUmbrella();
    /// True when a drop was wiped.
    bool wipe(bool moved);
    void endWipe();
    void endSwipe();
    void endClouds();
    void flyBunch(int b);
    void pulseUmbrella();
    void runUmbrellaFrames(bool opening);
    /// The storm's opacities one wipe lighter.
    void lightenStorm();
};
